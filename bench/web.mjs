// Web benchmark: each drill page's size gzipped (gzip -9), part by part, with its program's
// largest functions; in Chromium, Firefox and WebKitGTK, from file:// and from a loopback web
// server, its load to the first presented frame and how much longer that takes than an empty
// page's script in the same engine and place, in a new window and in a warm one (a window that
// has shown the pages before), with where the time goes, stage by stage; then, in Chromium,
// the script callbacks that fire while a page waits for a key or a line, and the time from a
// key to the presented change. Each figure against its target.
//   node bench/web.mjs        (after ./drill web; ./drill bench runs it)
//   DRILLS_ENGINES=firefox node bench/web.mjs     (a comma-separated few of the engines)
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchBrowser, pageUrl, pressKeys, settle, site, siteDrills } from '../tests/web/browser.mjs';
import { engineNames, launchEngine } from '../tests/web/engines.mjs';
import { sizeReport } from '../tools/web/size_report.mjs';

const loads = Number(process.env.DRILLS_BENCH_LOADS) || 7; // DRILLS_BENCH_LOADS: fewer for a quick look
const idleSeconds = 3;
const startTarget = 30; // ms beyond an empty page's script, in the same engine
const sizeTarget = 80 * 1024; // bytes of a page, gzipped
const drills = siteDrills();
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const verdict = (value, target) => (value < target ? 'ok' : 'MISSED');
const median = values => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const failures = [];
const print = (line, value, target) => {
    const result = verdict(value, target);
    if (result !== 'ok') failures.push(line.trim());
    console.log(`${line}   ${result}`);
};

// Put first in each page's head (a copy of it): marks the stages of its start on
// window.startStages (ms from navigation): its script begins (Module is set), the page is
// parsed, the program is unpacked (its compile called), compiled, instantiated, and the
// runtime starts the drill.
const markStages = `<script>(() => {
    const stages = (window.startStages = {});
    const mark = (name) => (stages[name] ??= performance.now());
    document.addEventListener('DOMContentLoaded', () => mark('parsed'));
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
            mark('script');
            if (value && !value.onRuntimeInitialized) value.onRuntimeInitialized = () => mark('running');
            module = value;
        },
    });
    for (const [name, done] of [['compile', 'compiled'], ['compileStreaming', 'compiled'], ['instantiate', 'instantiated']]) {
        const original = WebAssembly[name];
        if (!original) continue;
        WebAssembly[name] = (...values) => {
            if (name !== 'instantiate') mark('unpacking');
            const result = original.apply(WebAssembly, values);
            result.then(() => mark(done), () => {});
            return result;
        };
    }
})();</script>`;
const withMarks = html => html.replace(/<meta charset[^>]*>/i, meta => meta + markStages);
const emptyPage =
    '<!doctype html><meta charset="utf-8"><title>empty</title><script>window.started = performance.now()</script>';

// The pages with their marks and an empty page, in a scratch folder for file:// and from a
// loopback server (the site as it is, the drill pages marked, the empty page beside them).
const scratch = mkdtempSync(join(tmpdir(), 'drills-bench-'));
writeFileSync(join(scratch, 'empty.html'), emptyPage);
for (const drill of drills)
    writeFileSync(
        join(scratch, `${drill}.html`),
        withMarks(readFileSync(join(site, `${drill}.html`), 'utf8')),
    );
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};
const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://host').pathname)).replace(
        /^(\.\.[/\\])+/,
        '',
    );
    const name = path.slice(1);
    const file =
        name === 'empty.html' || drills.some(drill => name === `${drill}.html`)
            ? join(scratch, name)
            : join(site, name);
    try {
        const body = readFileSync(file);
        response.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' });
        response.end(body);
    } catch {
        response.writeHead(404);
        response.end();
    }
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const places = {
    'file://': name => pathToFileURL(join(scratch, name)).href,
    http: name => `http://127.0.0.1:${server.address().port}/${name}`,
};

console.log(`web benchmark of ${drills.length} drill pages in ${site}`);
// The programs with their function names, which the link keeps beside the programs it builds.
const programs = fileURLToPath(new URL('../build/emscripten/tools/web/', import.meta.url));
for (const { text, value } of sizeReport(site, programs, drills, sizeTarget)) {
    if (value === undefined) console.log(text);
    else print(text, value, sizeTarget + 1);
}

// The first frame: each engine, each place, each drill, against an empty page's script there,
// in a new window for each load and in one warm window for all of them.
const steps = ['parsed', 'unpacking', 'compiled', 'instantiated', 'running', 'presented'];
const emptyReady = () => window.started !== undefined;
const emptyStart = () => window.started;
const drillReady = () => window.drillStatus && window.drillStatus.firstPresent !== null;
const drillStart = () => ({ first: window.drillStatus.firstPresent, marks: window.startStages });
for (const engineName of engines) {
    const engine = await launchEngine(engineName);
    console.log(
        `  ${engineName} ${engine.version}: the first frame, median of ${loads} loads each after an empty page's; ` +
            `target within ${startTarget} ms of its script`,
    );
    // Each drill's load follows an empty page's in the same engine, place and kind of window,
    // and the two are compared pair by pair: a busy machine slows both alike.
    const load = async (page, address, ready, time) => {
        await page.goto(address);
        await page.waitForFunction(ready, null, { timeout: 30000, polling: 10 });
        return page.evaluate(time);
    };
    const windows = {
        'a new window': async (address, ready, time) => {
            const page = await engine.newPage();
            const found = await load(page, address, ready, time);
            await page.close();
            return found;
        },
        'a warm window': null, // one page for the place, made below
    };
    for (const place of Object.keys(places)) {
        console.log(`    from ${place}:`);
        const warmPage = await engine.newPage();
        windows['a warm window'] = (address, ready, time) => load(warmPage, address, ready, time);
        // The warm window has shown every page once before it is timed.
        for (const drill of drills)
            await load(warmPage, places[place](`${drill}.html`), drillReady, drillStart);
        const emptyTimes = [];
        for (const drill of drills) {
            for (const [kind, open] of Object.entries(windows)) {
                const times = [];
                const beyond = [];
                const stages = [];
                for (let i = 0; i < loads; i++) {
                    const empty = await open(places[place]('empty.html'), emptyReady, emptyStart);
                    const { first, marks } = await open(
                        places[place](`${drill}.html`),
                        drillReady,
                        drillStart,
                    );
                    emptyTimes.push(empty);
                    times.push(first);
                    beyond.push(first - empty);
                    stages.push({ ...marks, presented: first });
                }
                const first = median(times);
                print(
                    `      ${drill.padEnd(9)} in ${kind.padEnd(13)} ${first.toFixed(1).padStart(6)} ms (${Math.min(...times).toFixed(0)}-` +
                        `${Math.max(...times).toFixed(0)}), ${median(beyond).toFixed(1).padStart(5)} ms more than an empty page's script`,
                    median(beyond),
                    startTarget,
                );
                // Where the time goes: each stage's median in ms after the page's script began.
                const after = step => median(stages.map(marks => marks[step] - marks.script));
                console.log(
                    `          script at ${median(stages.map(marks => marks.script)).toFixed(1)} ms, then ` +
                        steps.map(step => `${step} +${after(step).toFixed(1)}`).join(', '),
                );
            }
        }
        await warmPage.close();
        console.log(
            `      (an empty page's script ran ${median(emptyTimes).toFixed(1)} ms from navigation, ` +
                `${Math.min(...emptyTimes).toFixed(0)}-${Math.max(...emptyTimes).toFixed(0)})`,
        );
    }
    await engine.close();
}
server.close();
rmSync(scratch, { recursive: true, force: true });

// Counts the timer and animation-frame callbacks the page's own script gets.
const countCallbacks = () => {
    window.callbacksFired = 0;
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
        const original = window[name].bind(window);
        window[name] = (callback, ...rest) =>
            original(
                (...values) => {
                    window.callbacksFired++;
                    return callback(...values);
                },
                ...rest,
            );
    }
};

// Idle and key latency in Chromium, on the colour-code drill where there is one: a key wait,
// then a line.
const browser = await launchBrowser();
const drill = drills.includes('pellatch') ? 'pellatch' : drills[0];
const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
await context.addInitScript(countCallbacks);
const page = await context.newPage();
await page.goto(pageUrl(`${drill}.html`));
await settle(page);
const idle = async () => {
    await page.waitForTimeout(1500); // a beep's sound device lets go after a second
    const before = await page.evaluate(() => window.callbacksFired);
    await page.waitForTimeout(idleSeconds * 1000);
    return (await page.evaluate(() => window.callbacksFired)) - before;
};
console.log(`  ${drill} in chromium, waiting`);
const keyIdle = await idle();
print(`    for a key:    ${String(keyIdle).padStart(6)} callbacks in ${idleSeconds} s; target 0`, keyIdle, 1);
const lineKeys = drill === 'pellatch' ? ['1'] : [' '];
await pressKeys(page, lineKeys);
const lineIdle = await idle();
print(
    `    for a line:   ${String(lineIdle).padStart(6)} callbacks in ${idleSeconds} s (the caret blinks in CSS); target 0`,
    lineIdle,
    1,
);

// A key to its presented change: the keydown's time to the present, and whether the present
// came before the next animation frame.
const latencies = [];
let late = 0;
for (const key of [
    '4',
    '7',
    '0',
    'Backspace',
    'Backspace',
    'Backspace',
    '1',
    '2',
    'Backspace',
    'Backspace',
]) {
    await page.evaluate(() => {
        window.keyTiming = { presentsBefore: window.drillStatus.presents };
        window.addEventListener(
            'keydown',
            event => {
                window.keyTiming.down = event.timeStamp;
                requestAnimationFrame(() => {
                    window.keyTiming.frame = performance.now();
                    window.keyTiming.presentedByFrame =
                        window.drillStatus.presents > window.keyTiming.presentsBefore;
                });
            },
            { once: true, capture: true },
        );
    });
    await page.keyboard.press(key);
    await settle(page);
    await page.waitForFunction(() => window.keyTiming.frame !== undefined);
    const timing = await page.evaluate(() => ({
        ...window.keyTiming,
        present: window.drillStatus.lastPresent,
    }));
    latencies.push(timing.present - timing.down);
    if (!timing.presentedByFrame) late++;
}
print(
    `    key to frame: ${median(latencies).toFixed(1).padStart(6)} ms median of ${latencies.length} keys ` +
        `(at most ${Math.max(...latencies).toFixed(1)} ms), ${late} after the next animation frame; target within one frame`,
    late,
    1,
);
await browser.close();
if (failures.length) console.log(`missed: ${failures.length}`);
