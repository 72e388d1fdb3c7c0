// The drill's program: gzipped WebAssembly, base64 in the page's inert #program element,
// which comes after the page's script (the page gzips smaller so); unpacked and compiled as
// soon as the page is parsed, while the runtime sets up, and handed to the Emscripten runtime
// when it asks (Module.instantiateWasm). A browser
// that cannot run it gets the end line with the reason (end.js, loaded later; it asks only
// after every script has run).
(() => {
    const program = new Promise(resolve => {
        if (document.getElementById('program')) resolve();
        else document.addEventListener('DOMContentLoaded', resolve, { once: true });
    }).then(() => unpack(document.getElementById('program').textContent));
    function unpack(base64) {
        let bytes;
        if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(base64);
        else {
            const text = atob(base64);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        }
        // Through streams of the page's own, in and out: a Blob's or a Response's body is read
        // by tasks of the browser's (in Firefox they wait behind the page's parsing and
        // layout), while these run as soon as the script has, and the compile starts then.
        const packed = new ReadableStream({
            start(controller) {
                controller.enqueue(bytes);
                controller.close();
            },
        });
        const reader = packed.pipeThrough(new DecompressionStream('gzip')).getReader();
        const chunks = [];
        const read = () =>
            reader.read().then(({ done, value }) => {
                if (!done) {
                    chunks.push(value);
                    return read();
                }
                const wasm = new Uint8Array(chunks.reduce((length, chunk) => length + chunk.length, 0));
                let offset = 0;
                for (const chunk of chunks) {
                    wasm.set(chunk, offset);
                    offset += chunk.length;
                }
                return WebAssembly.compile(wasm);
            });
        return read();
    }

    Module.instantiateWasm = (imports, receive) => {
        program
            .then(module => WebAssembly.instantiate(module, imports))
            .then(instance => receive(instance, null))
            .catch(error => {
                console.error(error);
                Module.drillEnd.show(`This browser cannot run the drill (${error.message || error}).`);
            });
        return {};
    };
})();
