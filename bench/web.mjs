// Web benchmark, in headless chromium: each drill page's size gzipped, its load to the first
// presented frame (and how much longer it takes than an empty page's script, stage by stage),
// the script callbacks that fire while it waits for a key or a line, and the time from a key
// to the presented change, each against its target.
//   node bench/web.mjs        (after ./drill web; ./drill bench runs it)
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchBrowser, pageUrl, pressKeys, settle, site, siteDrills } from '../tests/web/browser.mjs';

const loads = 7;
const idleSeconds = 3;
const drills = siteDrills();
const verdict = (value, target) => (value < target ? 'ok' : 'MISSED');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// Marks the stages of a page's start on window.startStages (ms from navigation): its script
// begins (Module is set), the page is parsed (its script has run), the program is unpacked (its
// compile called), compiled, instantiated, and the runtime starts the drill.
const markStages = () => {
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
    for (const [name, done] of [['compile', 'compiled'], ['instantiate', 'instantiated']]) {
        const original = WebAssembly[name];
        WebAssembly[name] = (...values) => {
            if (name === 'compile') mark('unpacked');
            const result = original.apply(WebAssembly, values);
            result.then(() => mark(done), () => {});
            return result;
        };
    }
};

// Counts the timer and animation-frame callbacks the page's own script gets.
const countCallbacks = () => {
    window.callbacksFired = 0;
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
        const original = window[name].bind(window);
        window[name] = (callback, ...rest) =>
            original((...values) => {
                window.callbacksFired++;
                return callback(...values);
            }, ...rest);
    }
};

const browser = await launchBrowser();
const failures = [];
const print = (line, value, target) => {
    const result = verdict(value, target);
    if (result !== 'ok') failures.push(line.trim());
    console.log(`${line}   ${result}`);
};

console.log(`web benchmark of ${drills.length} drill pages in ${site} (headless chromium)`);
// What the browser alone takes to start a page and run its first script, for comparison.
const scratch = mkdtempSync(join(tmpdir(), 'drills-bench-'));
writeFileSync(join(scratch, 'empty.html'), '<!doctype html><title>empty</title><script>window.started = performance.now()</script>');
const emptyTimes = [];
for (let i = 0; i < loads; i++) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(join(scratch, 'empty.html')).href);
    emptyTimes.push(await page.evaluate(() => window.started));
    await page.close();
}
rmSync(scratch, { recursive: true, force: true });
console.log(`  an empty page runs its script ${median(emptyTimes).toFixed(1)} ms from navigation here (median of ${loads})`);
for (const drill of drills) {
    const bytes = readFileSync(join(site, `${drill}.html`));
    const gzipped = gzipSync(bytes, { level: 9 }).length;
    const times = [];
    const stages = [];
    for (let i = 0; i < loads; i++) {
        const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
        await context.addInitScript(markStages);
        const page = await context.newPage();
        await page.goto(pageUrl(`${drill}.html`));
        await settle(page);
        const { first, marks } = await page.evaluate(() => ({ first: window.drillStatus.firstPresent,
                                                                   marks: window.startStages }));
        times.push(first);
        stages.push({ ...marks, presented: first });
        await context.close();
    }
    console.log(`  ${drill}`);
    print(`    size:         ${(gzipped / 1024).toFixed(1).padStart(6)} KB gzipped (${(bytes.length / 1024).toFixed(0)} KB); ` +
          'target under 100 KB', gzipped, 100 * 1024);
    print(`    first frame:  ${median(times).toFixed(1).padStart(6)} ms from navigation, median of ${loads} loads ` +
          `(${Math.min(...times).toFixed(1)}-${Math.max(...times).toFixed(1)} ms); target under 60 ms`, median(times), 60);
    // Where the time goes: each stage's median in ms after the page's script began.
    const steps = ['parsed', 'unpacked', 'compiled', 'instantiated', 'running', 'presented'];
    const after = (step) => median(stages.map((marks) => marks[step] - marks.script));
    const split = steps.map((step) => `${step} +${after(step).toFixed(1)}`).join(', ');
    console.log(`    its own start: ${(median(times) - median(emptyTimes)).toFixed(1).padStart(6)} ms more than an empty ` +
                `page's script; its script at ${median(stages.map((marks) => marks.script)).toFixed(1)} ms, then ${split}`);
}

// Idle and key latency on the colour-code drill where there is one: a key wait, then a line.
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
console.log(`  ${drill}, waiting`);
const keyIdle = await idle();
print(`    for a key:    ${String(keyIdle).padStart(6)} callbacks in ${idleSeconds} s; target 0`, keyIdle, 1);
const lineKeys = drill === 'pellatch' ? ['1'] : [' '];
await pressKeys(page, lineKeys);
const lineIdle = await idle();
print(`    for a line:   ${String(lineIdle).padStart(6)} callbacks in ${idleSeconds} s (the caret blinks in CSS); target 0`,
      lineIdle, 1);

// A key to its presented change: the keydown's time to the present, and whether the present
// came before the next animation frame.
const latencies = [];
let late = 0;
for (const key of ['4', '7', '0', 'Backspace', 'Backspace', 'Backspace', '1', '2', 'Backspace', 'Backspace']) {
    await page.evaluate(() => {
        window.keyTiming = { presentsBefore: window.drillStatus.presents };
        window.addEventListener('keydown', (event) => {
            window.keyTiming.down = event.timeStamp;
            requestAnimationFrame(() => {
                window.keyTiming.frame = performance.now();
                window.keyTiming.presentedByFrame = window.drillStatus.presents > window.keyTiming.presentsBefore;
            });
        }, { once: true, capture: true });
    });
    await page.keyboard.press(key);
    await settle(page);
    await page.waitForFunction(() => window.keyTiming.frame !== undefined);
    const timing = await page.evaluate(() => ({ ...window.keyTiming, present: window.drillStatus.lastPresent }));
    latencies.push(timing.present - timing.down);
    if (!timing.presentedByFrame) late++;
}
print(`    key to frame: ${median(latencies).toFixed(1).padStart(6)} ms median of ${latencies.length} keys ` +
      `(at most ${Math.max(...latencies).toFixed(1)} ms), ${late} after the next animation frame; target within one frame`,
      late, 1);
await browser.close();
if (failures.length) console.log(`missed: ${failures.length}`);
