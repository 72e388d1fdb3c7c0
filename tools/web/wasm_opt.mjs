// Binaryen's wasm-opt as the pages' link runs it, with ASYNCIFY's remove list checked. Emscripten
// finds this script as its wasm-opt (link.in puts it in binaryen's place); every run but the
// one that instruments for ASYNCIFY goes to the real wasm-opt unchanged. That one is first
// optimised as Emscripten asks, up to where ASYNCIFY starts (the module ASYNCIFY instruments),
// and then:
//   - no function the list leaves uninstrumented may reach a wait (an unsafe entry fails the
//     link), along direct calls and along indirect ones of every function the list does not
//     name (each such call reaching every function of the table with its type); a function of
//     the list is taken at its word that its own indirect calls never wait, as its comment in
//     the list says;
//   - the list goes to ASYNCIFY as the exact names it matches there, so that a function inlined
//     away before ASYNCIFY starts is no warning;
//   - which patterns match a function of the linked program is written to NAME.asyncify.txt,
//     for the check that none matches in no page (a stale entry: `--unmatched` below, after
//     every page's link);
//   - a copy of the program with its function names is kept beside it, NAME.names.wasm, for
//     the size report (bench/web.mjs).
//   DRILLS_WASM_OPT=/usr/bin/wasm-opt DRILLS_ASYNCIFY_REMOVE=asyncify_remove.txt node wasm_opt.mjs ARGS...
//   node wasm_opt.mjs --unmatched asyncify_remove.txt NAME.asyncify.txt...
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { namePattern, pathToWait, reachingWaits, readWasm } from './wasm_module.mjs';

const args = process.argv.slice(2);

// The list's patterns with their line numbers.
const readList = file =>
    readFileSync(file, 'utf8')
        .split('\n')
        .map((text, i) => ({ text: text.trim(), line: i + 1 }))
        .filter(({ text }) => text && !text.startsWith('#'))
        .map(entry => ({ ...entry, pattern: namePattern(entry.text) }));
const where = (file, { line, text }) => `${file}:${line}: '${text}'`;

if (args[0] === '--unmatched') {
    const [file, ...matchFiles] = args.slice(1);
    const matched = new Set(
        matchFiles.flatMap(matches => readFileSync(matches, 'utf8').split('\n').filter(Boolean)),
    );
    const stale = readList(file).filter(({ line }) => !matched.has(String(line)));
    for (const entry of stale)
        console.error(`asyncify: ${where(file, entry)} matches no function of any page: remove it`);
    process.exit(stale.length ? 1 : 0);
}

const realWasmOpt = process.env.DRILLS_WASM_OPT;
const listFile = process.env.DRILLS_ASYNCIFY_REMOVE;

function run(runArgs) {
    const result = spawnSync(realWasmOpt, runArgs, { stdio: 'inherit' });
    if (result.error) throw result.error;
    return result.status ?? 1;
}

const asyncify = args.indexOf('--asyncify');
if (asyncify < 0) process.exit(run(args));

const output = args[args.indexOf('-o') + 1];
const input = args.find((arg, i) => !arg.startsWith('-') && args[i - 1] !== '-o');
const argument = name =>
    args.find(arg => arg.startsWith(`--pass-arg=${name}@`))?.slice(`--pass-arg=${name}@`.length);
// Options that hold for the whole run (features, what memory holds) rather than being passes.
const global = args.filter(arg =>
    /^--(enable-|disable-|mvp-features|all-features|low-memory-unused|zero-filled-memory)/.test(arg),
);
const before = args.slice(0, asyncify).filter(arg => arg.startsWith('-') && !global.includes(arg));

const patterns = readList(listFile);
const waitPatterns = (argument('asyncify-imports') ?? '').split(',').filter(Boolean).map(namePattern);
const program = basename(output);
const problems = [];

const linked = readWasm(readFileSync(input));
const matchedLines = patterns
    .filter(({ pattern }) =>
        linked.functions.some(function_ => !function_.imported && pattern.test(function_.name)),
    )
    .map(({ line }) => `${line}\n`);
writeFileSync(output.replace(/\.wasm$/, '.asyncify.txt'), matchedLines.join(''));

const scratch = mkdtempSync(join(tmpdir(), 'drills-asyncify-'));
try {
    const optimised = join(scratch, 'optimised.wasm');
    const status = run([...before, ...global, input, '-g', '-o', optimised]);
    if (status !== 0) process.exit(status);
    const module = readWasm(readFileSync(optimised));
    const listed = new Map();
    for (const function_ of module.functions) {
        const entry = !function_.imported && patterns.find(({ pattern }) => pattern.test(function_.name));
        if (entry) listed.set(function_, entry);
    }
    const waits = module.functions.filter(
        function_ => function_.imported && waitPatterns.some(pattern => pattern.test(function_.importName)),
    );
    const reaching = reachingWaits(module, waits, function_ => listed.has(function_));
    for (const [function_, entry] of listed)
        if (reaching.has(function_))
            problems.push(
                `${where(listFile, entry)} leaves ${function_.name} uninstrumented, which can wait: ${pathToWait(reaching, function_)}`,
            );
    if (problems.length) {
        for (const problem of problems) console.error(`asyncify: ${problem}`);
        console.error(
            `asyncify: ${problems.length} problem${problems.length > 1 ? 's' : ''} in the remove list; ${program} not built`,
        );
        process.exit(1);
    }
    const names = join(scratch, 'remove.txt');
    writeFileSync(names, [...listed.keys()].map(function_ => function_.name).join(','));
    const final = args.map(arg =>
        arg.startsWith('--pass-arg=asyncify-removelist@') ? `--pass-arg=asyncify-removelist@@${names}` : arg,
    );
    if (!args.some(arg => arg.startsWith('--pass-arg=asyncify-removelist@')))
        final.splice(asyncify + 1, 0, `--pass-arg=asyncify-removelist@@${names}`);
    // The names' copy is the same run with the names kept; the program is the copy without them.
    const named = output.replace(/\.wasm$/, '.names.wasm');
    const keptNames = final.includes('-g');
    const namedRun = final
        .map((arg, i) => (final[i - 1] === '-o' ? named : arg))
        .filter(arg => arg !== '--strip-debug');
    let result = run(keptNames ? namedRun : [...namedRun, '-g']);
    if (result === 0)
        result = run([
            ...global,
            named,
            ...(keptNames ? [] : ['--strip-debug']),
            '--strip-producers',
            '-o',
            output,
        ]);
    process.exit(result);
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
