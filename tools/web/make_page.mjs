// Assembles one drill's self-contained page: the HTML shell with the program's script inline
// and its WebAssembly gzipped and base64-encoded in an inert script element, which page.js
// unpacks with DecompressionStream. Half the bytes of a plain base64 copy, so the browser
// reads the page and starts the drill sooner; and it still opens from file://.
//   node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const [shellFile, scriptFile, wasmFile, pageFile] = process.argv.slice(2);
if (!pageFile) {
    console.error('usage: node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html');
    process.exit(2);
}
const shell = readFileSync(shellFile, 'utf8');
const script = readFileSync(scriptFile, 'utf8');
if (!shell.includes('{{{ SCRIPT }}}')) throw new Error(`${shellFile} has no {{{ SCRIPT }}} place`);
if (script.includes('</script')) throw new Error(`${scriptFile} would end its script element early`);
const program = gzipSync(readFileSync(wasmFile), { level: 9 }).toString('base64');
const scripts = `<script id="program" type="application/octet-stream">${program}</script>\n<script>${script}</script>`;
writeFileSync(pageFile, shell.replace('{{{ SCRIPT }}}', () => scripts));
