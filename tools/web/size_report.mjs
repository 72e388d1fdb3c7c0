// What a drill page is made of, gzipped as `gzip -9` does: the program (its base64 element),
// the scripts, the styles and the rest of the page, and the page as a whole; and, from the copy
// of the program with its function names that the link keeps (NAME.names.wasm), its sections
// and its largest functions. bench/web.mjs prints it; on its own:
//   node tools/web/size_report.mjs [SITE [PROGRAMS]]   (default build/web, build/emscripten/tools/web)
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readWasm } from './wasm_module.mjs';

export const gzipped = bytes =>
    execFileSync('gzip', ['-9', '-c'], { input: bytes, maxBuffer: 1 << 26 }).length;

// The page's parts, each gzipped on its own (their sum is near the whole, not equal to it).
export function pageParts(html) {
    const take = pattern => {
        const parts = [];
        html = html.replace(pattern, whole => {
            parts.push(whole);
            return '';
        });
        return parts.join('\n');
    };
    const whole = html;
    const program = take(/<script id="program"[^>]*>[^<]*<\/script>/g);
    const scripts = take(/<script\b[^>]*>[\s\S]*?<\/script>/g);
    const styles = take(/<style>[\s\S]*?<\/style>/g);
    return {
        page: gzipped(whole),
        program: gzipped(program),
        scripts: gzipped(scripts),
        styles: gzipped(styles),
        rest: gzipped(html),
    };
}

// The program's sections and its largest functions (body bytes, and gzipped on its own).
export function programReport(namesFile, count = 12) {
    if (!existsSync(namesFile)) return null;
    const bytes = readFileSync(namesFile);
    const module = readWasm(bytes);
    const section = name => module.sections.find(found => found.name === name);
    const part = ({ start, size }) => bytes.subarray(start, start + size);
    const functions = module.functions
        .filter(function_ => !function_.imported)
        .sort((a, b) => b.size - a.size)
        .slice(0, count)
        .map(function_ => ({
            name: function_.name,
            size: function_.size,
            gzipped: gzipped(bytes.subarray(...function_.body)),
        }));
    return {
        code: { size: section('code').size, gzipped: gzipped(part(section('code'))) },
        data: {
            size: section('data')?.size ?? 0,
            gzipped: section('data') ? gzipped(part(section('data'))) : 0,
        },
        functions,
    };
}

const kb = bytes => `${(bytes / 1024).toFixed(1)} KB`;

// The report's lines for the drills of the site, each page against the target (bytes).
export function sizeReport(site, programs, drills, target) {
    const lines = [];
    for (const drill of drills) {
        const parts = pageParts(readFileSync(join(site, `${drill}.html`), 'utf8'));
        lines.push({
            text:
                `  ${drill.padEnd(9)} ${kb(parts.page).padStart(8)} gzipped: program ${kb(parts.program)}, ` +
                `scripts ${kb(parts.scripts)}, styles ${kb(parts.styles)}, the rest ${kb(parts.rest)}; ` +
                `target at most ${kb(target)}`,
            value: parts.page,
        });
        const program = programReport(join(programs, `${drill}.names.wasm`));
        if (!program) continue;
        lines.push({
            text: `    its program: code ${kb(program.code.gzipped)} (${kb(program.code.size)}), data ${kb(program.data.gzipped)} (${kb(program.data.size)}); the largest functions:`,
        });
        for (const { name, size, gzipped: packed } of program.functions)
            lines.push({
                text: `      ${String(size).padStart(6)} B (${String(packed).padStart(5)} gzipped)  ${name.slice(0, 100)}`,
            });
    }
    return lines;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const root = fileURLToPath(new URL('../../', import.meta.url));
    const site = process.argv[2] ?? join(root, 'build/web');
    const programs = process.argv[3] ?? join(root, 'build/emscripten/tools/web');
    const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
    for (const { text } of sizeReport(site, programs, drills, 80 * 1024)) console.log(text);
}
