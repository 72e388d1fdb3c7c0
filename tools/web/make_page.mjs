// Assembles one drill's self-contained page: the HTML shell with the program's script inline
// and its WebAssembly gzipped and base64-encoded in an inert script element, which page.js
// unpacks with DecompressionStream. Half the bytes of a plain base64 copy, so the browser
// reads the page and starts the drill sooner; and it still opens from file://. The shell's
// {{{ APP }}} place takes the installable app's head block (app.mjs).
//   node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { appHead } from './app.mjs';

const [shellFile, scriptFile, wasmFile, pageFile] = process.argv.slice(2);
if (!pageFile) {
    console.error('usage: node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html');
    process.exit(2);
}
const shell = readFileSync(shellFile, 'utf8');
const script = readFileSync(scriptFile, 'utf8');
for (const place of ['{{{ SCRIPT }}}', '{{{ APP }}}'])
    if (!shell.includes(place)) throw new Error(`${shellFile} has no ${place} place`);
if (script.includes('</script')) throw new Error(`${scriptFile} would end its script element early`);
const program = gzipSync(readFileSync(wasmFile), { level: 9 }).toString('base64');
const scripts = `<script id="program" type="application/octet-stream">${program}</script>\n<script>${script}</script>`;
writeFileSync(
    pageFile,
    shell.replace('{{{ APP }}}', appHead).replace('{{{ SCRIPT }}}', () => scripts),
);
