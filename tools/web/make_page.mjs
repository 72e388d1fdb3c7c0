// Assembles one drill's self-contained page: the HTML shell (its styles minified) with the
// program's script inline (minified with terser), then its WebAssembly gzipped (by zopfli,
// some 7 % smaller than zlib's best) and base64-encoded in an inert script element, which
// page.js unpacks with DecompressionStream. Half the bytes of a plain base64 copy, so the
// browser reads the page and starts the drill sooner; and it still opens from file://. The
// shell's {{{ APP }}} place takes the installable app's head block (app.mjs). Both packages
// are pinned in this folder's package-lock.json (./drill web installs them).
//   node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipAsync } from '@gfx/zopfli';
import { minify } from 'terser';
import { appHead } from './app.mjs';

const [shellFile, scriptFile, wasmFile, pageFile] = process.argv.slice(2);
if (!pageFile) {
    console.error('usage: node make_page.mjs SHELL.html PROGRAM.js PROGRAM.wasm PAGE.html');
    process.exit(2);
}
const shell = readFileSync(shellFile, 'utf8');
for (const place of ['{{{ SCRIPT }}}', '{{{ APP }}}'])
    if (!shell.includes(place)) throw new Error(`${shellFile} has no ${place} place`);
// Names are shortened within the script, its top-level ones too (the page's other scripts use
// none of them), never its global Module, which the pages' tests and the benchmark reach;
// properties keep theirs.
const { code: script } = await minify(readFileSync(scriptFile, 'utf8'), {
    compress: { passes: 2, toplevel: true },
    mangle: { reserved: ['Module'], toplevel: true },
    format: { comments: false },
});
if (script.includes('</script')) throw new Error(`${scriptFile} would end its script element early`);
const program = Buffer.from(await gzipAsync(readFileSync(wasmFile), { numiterations: 50 })).toString(
    'base64',
);
// The script first: gzip finds more in the script when the program's base64 comes after it.
const scripts = `<script>${script}</script>\n<script id="program" type="application/octet-stream">${program}</script>`;
// The styles without their comments and spaces; quoted text is left as it is.
const minifyStyles = html =>
    html.replace(/<style>([\s\S]*?)<\/style>/g, (_, css) => {
        const parts = css.replace(/\/\*[\s\S]*?\*\//g, '').split(/("[^"]*"|'[^']*')/);
        const squeezed = parts.map((part, i) =>
            i % 2
                ? part
                : part
                      .replace(/\s+/g, ' ')
                      .replace(/\s*([{};,>])\s*/g, '$1')
                      .replace(/;}/g, '}'),
        );
        return `<style>${squeezed.join('').trim()}</style>`;
    });
writeFileSync(
    pageFile,
    minifyStyles(shell.replace('{{{ APP }}}', appHead)).replace('{{{ SCRIPT }}}', () => scripts),
);
