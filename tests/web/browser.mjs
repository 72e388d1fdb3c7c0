// What the browser tests and the web benchmark share: the site and the replay tool, pages
// opened from file://, keys pressed the way the replay tool presses them, the picture a page
// shows, PNG files read back to pixels, and a loopback server for host pages. The helpers that take a page work with a page of
// engines.mjs (any engine) and with a Playwright page alike.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';
import { catalogue } from '../../tools/web/catalogue.mjs';
import { launchEngine } from './engines.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.DRILLS_WEB_SITE || join(root, 'build/web');
export const replayTool = process.env.DRILLS_REPLAY || join(root, 'build/bin/drill-replay');

// The drills the site was built with, one name a line in drills.txt.
export function siteDrills() {
    const list = join(site, 'drills.txt');
    if (!existsSync(list)) throw new Error(`no web site in ${site} (build it first: ./drill web)`);
    return readFileSync(list, 'utf8').split('\n').filter(Boolean);
}

// The menu name of each drill (the topic its page's title names first), from the catalogue.
export const topics = Object.fromEntries(
    Object.entries(catalogue).map(([drill, { menuName }]) => [drill, menuName]),
);

export function pageUrl(name, query = '') {
    return pathToFileURL(join(site, name)).href + query;
}

// Headless chromium through Playwright (the engine of engines.mjs), for the tests that use
// Playwright's own pages: touch emulation, locators, browser contexts.
export async function launchBrowser() {
    return (await launchEngine('chromium')).browser;
}

// A Playwright page whose console errors and uncaught exceptions are collected in
// page.problems; the options are a browser context's (a touch screen: hasTouch, isMobile).
export async function openPage(browser, url, viewport = { width: 960, height: 720 }, options = {}) {
    const page = await browser.newPage({ viewport, ...options });
    page.problems = [];
    page.on('console', message => {
        if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', error => page.problems.push(`page error: ${error.message}`));
    await page.goto(url);
    await settle(page);
    return page;
}

// How many pages a table of cases has open at once. A page mostly waits: its drill's pauses
// and tunes take their time on the clock, whatever the machine's speed.
export const pagesAtOnce = 4;

// each(item, index) for every item, atOnce of them at a time; their results in the items'
// order.
export async function eachAtOnce(items, each, atOnce = pagesAtOnce) {
    const results = [];
    let next = 0;
    const worker = async () => {
        while (next < items.length) {
            const i = next++;
            results[i] = await each(items[i], i);
        }
    };
    await Promise.all(Array.from({ length: Math.min(atOnce, items.length) }, worker));
    return results;
}

// Until the drill waits for a key or a line (or has ended).
export async function settle(page) {
    await page.waitForFunction(
        () => window.drillStatus && (window.drillStatus.waiting || window.drillStatus.ended),
        null,
        { timeout: 20000, polling: 10 },
    );
}

// Keys as names: one character, or Enter, Backspace, Escape, Tab, F1. Each is pressed only
// once the drill waits for input, as the replay tool presses a key script.
export async function pressKeys(page, keys) {
    for (const key of keys) {
        await page.keyboard.press(key);
        await settle(page);
    }
}

const scriptNames = { Enter: '{Enter}', Backspace: '{Backspace}', Escape: '{Esc}', Tab: '{Tab}', F1: '{F1}' };
export function keyScript(keys) {
    return keys.map(key => scriptNames[key] ?? (key === '{' ? '{{' : key)).join('');
}

// The drill after a key script in the replay tool, with the browser tests' fixed clock: its
// picture, its tones (each with its start, and whether the drill waited for a key or a line
// before it) and whether it ended.
export const clock = 43200;
let scratch = null;
const replays = new Map(); // the same run asked again (in another engine) is read once
export function replay(drill, keys, options = []) {
    const run = JSON.stringify([drill, keys, options]);
    if (!replays.has(run)) replays.set(run, runReplay(drill, keys, options));
    return replays.get(run);
}
function runReplay(drill, keys, options) {
    if (!scratch) {
        scratch = mkdtempSync(join(tmpdir(), 'drills-web-'));
        process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
    }
    const png = join(scratch, 'screen.png');
    const events = join(scratch, 'events.jsonl');
    const ending = execFileSync(
        replayTool,
        [
            drill,
            ...options,
            '--clock',
            String(clock),
            '--keys',
            keyScript(keys),
            '--png',
            png,
            '--events',
            events,
        ],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] },
    );
    const tones = [];
    let waited = false;
    for (const event of readFileSync(events, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map(line => JSON.parse(line))) {
        if ('wait' in event) waited = true;
        if (!('hz' in event)) continue;
        tones.push({ hz: event.hz, seconds: event.s, kind: event.kind, start: event.t, afterInput: waited });
        waited = false;
    }
    return { picture: readPng(readFileSync(png)), tones, ended: ending.startsWith('ended') };
}

// Where two 640 x 350 RGBA pictures first differ, or null.
export function firstDifference(expected, found) {
    for (let i = 0; i < expected.length; i += 4)
        for (let c = 0; c < 4; c++)
            if (expected[i + c] !== found[i + c]) {
                const pixel = i / 4;
                return (
                    `first at (${pixel % 640}, ${Math.floor(pixel / 640)}): expected rgb(${expected.subarray(i, i + 3)}), ` +
                    `found rgb(${found.subarray(i, i + 3)})`
                );
            }
    return null;
}

// The tones the page logged are the replay's: the replay log gives pitches and seconds to
// six decimals.
export function assertSameTones(found, expected) {
    const rounded = tones =>
        tones.map(({ hz, seconds, kind }) => ({
            hz: Math.round(hz * 1e6),
            kind,
            seconds: Math.round(seconds * 1e6),
        }));
    assert.deepEqual(rounded(found), rounded(expected));
}

// The 640 x 350 RGBA picture the page shows: its canvas holds the screen scaled by whole
// factors, so one pixel of each block.
export async function pagePicture(page) {
    const base64 = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const [width, height] = [640, 350];
        const [across, down] = [canvas.width / width, canvas.height / height];
        const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const data = new Uint8Array(width * height * 4);
        for (let y = 0; y < height; y++)
            for (let x = 0; x < width; x++) {
                const from = (y * down * canvas.width + x * across) * 4;
                data.set(shown.subarray(from, from + 4), (y * width + x) * 4);
            }
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000)
            text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return btoa(text);
    });
    return new Uint8Array(Buffer.from(base64, 'base64'));
}

// Reads an 8-bit RGB or RGBA PNG (not interlaced) to { width, height, rgba }.
export function readPng(bytes) {
    let offset = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString('latin1', offset + 4, offset + 8);
        const body = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const colourType = body[9];
            if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
                throw new Error('only 8-bit RGB or RGBA PNG files without interlacing are read here');
            channels = colourType === 6 ? 4 : 3;
        } else if (type === 'IDAT') data.push(body);
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = new Uint8Array(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? rows[y * stride + x - channels] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
            let predictor = 0;
            if (filter === 1) predictor = left;
            else if (filter === 2) predictor = up;
            else if (filter === 3) predictor = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                predictor = a <= b && a <= c ? left : b <= c ? up : upLeft;
            }
            rows[y * stride + x] = (line[x] + predictor) & 0xff;
        }
    }
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; i++) {
        rgba.set(rows.subarray(i * channels, i * channels + 3), i * 4);
        rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
    }
    return { width, height, rgba };
}

// axe-core's script, put into each page it checks (read when first asked for).
let axeSource = null;

// The rules axe-core's run breaks on the page now, each with the elements it found.
export async function axeViolations(page) {
    axeSource ??= readFileSync(join(root, 'tests/web/node_modules/axe-core/axe.min.js'), 'utf8');
    await page.evaluate(source => {
        // biome-ignore lint/complexity/noCommaOperator: an indirect eval runs in the page's global scope
        // biome-ignore lint/security/noGlobalEval: axe-core's own pinned source, as its docs load it
        if (!window.axe) (0, eval)(source);
    }, axeSource);
    return page.evaluate(async () => {
        const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
        return violations.map(
            ({ id, nodes }) => `${id}: ${nodes.map(node => node.target.join(' ')).join(', ')}`,
        );
    });
}

// A loopback web server for the tests that frame a page in a host page of their own (a
// learning platform's side): each of `pages` (a path, and the page's text from the request's
// URL) made when asked for, each of `mounts` (a path's start, and a folder) served as files.
const servedTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript' };
export async function startLoopbackServer({ pages = {}, mounts = {} }) {
    const server = createServer((request, response) => {
        const url = new URL(request.url, 'http://host');
        const path = decodeURIComponent(url.pathname);
        if (pages[path]) {
            response.writeHead(200, { 'content-type': servedTypes[extname(path)] || servedTypes['.html'] });
            response.end(pages[path](url));
            return;
        }
        for (const [prefix, folder] of Object.entries(mounts)) {
            if (!path.startsWith(prefix)) continue;
            const file = join(folder, normalize(path.slice(prefix.length)).replace(/^(\.\.[/\\])+/, ''));
            try {
                const body = readFileSync(file);
                response.writeHead(200, {
                    'content-type': servedTypes[extname(file)] || 'application/octet-stream',
                });
                response.end(body);
                return;
            } catch {
                break;
            }
        }
        response.writeHead(404);
        response.end();
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}
