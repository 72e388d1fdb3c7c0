// The three browser engines the tests and the web benchmark open pages in, behind one small
// page interface: Chromium through Playwright, Firefox ESR through Puppeteer over WebDriver
// BiDi, and WebKitGTK's MiniBrowser through its WebDriver (plain W3C WebDriver over HTTP,
// spoken here) on an Xvfb display of its own. One browser process an engine; each page is a
// fresh context (a window in MiniBrowser), closed by its test.
//
//   const engine = await launchEngine('firefox', { env });   // env: added to the browser's
//   const page = await engine.newPage({ viewport, touch });  //   environment (a sound server)
//   await page.goto(url); await page.keyboard.press('Enter'); await page.problems(); ...
//
// A page has: goto(url), evaluate(fn, arg), waitForFunction(fn, arg, { timeout, polling }),
// keyboard.press(key) (a character, Enter, Backspace, Escape, Tab, F1, Shift, Alt+Enter),
// click(selector), tap(selector), title(), screenshot() (PNG bytes), problems() (console
// errors and uncaught exceptions so far), close(); and raw, the engine's own page object.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

export const engineNames = ['chromium', 'firefox', 'webkit'];

// What each engine's automation can do: emulated touch screens (a coarse pointer and touch
// events), and console messages reported to the test rather than read from the page.
export const engineAbilities = {
    chromium: { touch: true, console: true },
    firefox: { touch: true, console: true },
    webkit: { touch: false, console: false },
};

const defaultViewport = { width: 960, height: 720 };

function onPath(...names) {
    for (const name of names) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            // not this one
        }
    }
    return null;
}

function program(variable, names, what) {
    const found = process.env[variable] || onPath(...names);
    if (!found) throw new Error(`no ${what} on PATH (set ${variable} to the program to use)`);
    return found;
}

export async function launchEngine(name, { env = {} } = {}) {
    if (name === 'chromium') return launchChromium(env);
    if (name === 'firefox') return launchFirefox(env);
    if (name === 'webkit') return launchWebKit(env);
    throw new Error(`no browser engine '${name}' (${engineNames.join(', ')})`);
}

// ---- Chromium ----

async function launchChromium(env) {
    const browser = await chromium.launch({
        executablePath: program('CHROMIUM', ['chromium', 'chromium-browser'], 'chromium'),
        headless: true,
        env: { ...process.env, ...env },
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--autoplay-policy=document-user-activation-required'],
        // Sound starts at a student's gesture, as in a desktop browser (headless Chromium and
        // Playwright would let it start at once).
        ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    });
    return {
        name: 'chromium',
        version: browser.version(),
        browser,
        async newPage({ viewport = defaultViewport, touch = false } = {}) {
            const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: touch });
            const page = await context.newPage();
            const problems = [];
            page.on('console', (message) => message.type() === 'error' && problems.push(`console: ${message.text()}`));
            page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
            return {
                raw: page,
                goto: async (url) => void (await page.goto(url)),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                waitForFunction: (fn, arg, options) => page.waitForFunction(fn, arg, options),
                keyboard: { press: (key) => page.keyboard.press(key) },
                click: (selector) => page.locator(selector).click(),
                tap: (selector) => (touch ? page.locator(selector).tap() : page.locator(selector).click()),
                title: () => page.title(),
                screenshot: () => page.screenshot(),
                problems: async () => [...problems],
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// ---- Firefox ----

async function launchFirefox(env) {
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: program('FIREFOX', ['firefox-esr', 'firefox'], 'firefox-esr'),
        headless: true,
        env: { ...process.env, ...env },
        extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
    });
    return {
        name: 'firefox',
        version: await browser.version(),
        browser,
        async newPage({ viewport = defaultViewport, touch = false } = {}) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ ...viewport, hasTouch: touch, isMobile: touch });
            const problems = [];
            page.on('console', (message) => message.type() === 'error' && problems.push(`console: ${message.text()}`));
            page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
            return {
                raw: page,
                goto: async (url) => void (await page.goto(url)),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                waitForFunction: (fn, arg, { timeout = 30000, polling = 'raf' } = {}) =>
                    page.waitForFunction(fn, { timeout, polling }, arg),
                keyboard: {
                    async press(key) {
                        const [modifier, named] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
                        if (modifier) await page.keyboard.down(modifier);
                        await page.keyboard.press(named);
                        if (modifier) await page.keyboard.up(modifier);
                    },
                },
                click: (selector) => page.click(selector),
                tap: (selector) => (touch ? page.tap(selector) : page.click(selector)),
                title: () => page.title(),
                screenshot: async () => Buffer.from(await page.screenshot()),
                problems: async () => [...problems],
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// ---- WebKitGTK ----

// A program that ends when this process does, however it ends: it runs under a shell that
// stops it once its standard input (a pipe from here) closes.
function spawnTied(command, args, { env, stdio = 'ignore', extraFds = 0 } = {}) {
    const child = spawn('sh', ['-c', '"$@" & child=$!; cat >/dev/null; kill $child 2>/dev/null; wait $child', 'sh', command, ...args], {
        env: { ...process.env, ...env },
        stdio: ['pipe', stdio, stdio, ...Array(extraFds).fill('pipe')],
    });
    child.stdin.on('error', () => {});
    return child;
}

function stopTied(child) {
    return new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.stdin.end();
    });
}

// An X display of its own (-displayfd: the server picks a free number and says which).
async function startXvfb() {
    const xvfb = spawnTied('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'], { extraFds: 1 });
    const display = await new Promise((resolve, reject) => {
        let text = '';
        xvfb.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n')) resolve(`:${text.trim()}`);
        });
        xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
    });
    return { display, stop: () => stopTied(xvfb) };
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// WebDriver's key codes for the named keys.
const webDriverKeys = { Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Tab: '\uE004', F1: '\uE031',
                        Shift: '\uE008', Alt: '\uE00A', Control: '\uE009' };

// The logger put into a page's copy, first in its head: WebKitGTK's WebDriver reports no
// console, so the page keeps its console errors and uncaught exceptions itself.
const problemLogger = `<script>(() => {
    const problems = (window.pageProblems = []);
    const error = console.error.bind(console);
    console.error = (...values) => { problems.push('console: ' + values.map(String).join(' ')); error(...values); };
    window.addEventListener('error', (event) => problems.push('page error: ' + event.message));
    window.addEventListener('unhandledrejection', (event) => problems.push('page error: ' + (event.reason && event.reason.message || event.reason)));
})();</script>`;

async function launchWebKit(env) {
    const miniBrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    if (!existsSync(miniBrowser)) throw new Error(`no MiniBrowser at ${miniBrowser} (set MINIBROWSER to it)`);
    const driverProgram = program('WEBKIT_WEBDRIVER', ['WebKitWebDriver'], 'WebKitWebDriver');
    const xvfb = await startXvfb();
    const port = await freePort();
    const driver = spawnTied(driverProgram, [`--port=${port}`], { env: { ...env, DISPLAY: xvfb.display } });
    const base = `http://127.0.0.1:${port}`;
    const scratch = mkdtempSync(join(tmpdir(), 'drills-webkit-'));

    async function request(method, path, body) {
        const response = await fetch(base + path, {
            method,
            headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await response.json();
        if (value && value.error) {
            const error = new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
            error.webDriverError = value.error;
            throw error;
        }
        return value;
    }
    for (let tries = 0; ; tries++) {
        try {
            if ((await request('GET', '/status')).ready) break;
        } catch (error) {
            if (tries > 100) throw error;
        }
        await sleep(100);
    }
    const { sessionId, capabilities } = await request('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } },
    });
    const session = `/session/${sessionId}`;
    await request('POST', `${session}/timeouts`, { script: 600000, pageLoad: 60000 });
    // The session's first window stays open, empty: a session ends with its last window.
    const home = await request('GET', `${session}/window`);

    // One command at a time, each in its page's window.
    let queue = Promise.resolve();
    let current = home;
    function command(handle, method, path, body) {
        const run = queue.then(async () => {
            if (handle !== current) {
                await request('POST', `${session}/window`, { handle });
                current = handle;
            }
            return request(method, `${session}${path}`, body);
        });
        queue = run.catch(() => {});
        return run;
    }

    let copies = 0;
    // A copy of a file:// page with the problem logger, beside it in a scratch folder; a <base>
    // keeps its links to the original folder. Other addresses are opened as they are.
    function withLogger(url) {
        const address = new URL(url);
        if (address.protocol !== 'file:') return url;
        const file = fileURLToPath(address);
        const html = readFileSync(file, 'utf8');
        const head = '<base href="' + pathToFileURL(file).href + '">' + problemLogger;
        const logged = /<meta charset[^>]*>/i.test(html) ? html.replace(/<meta charset[^>]*>/i, (meta) => meta + head)
                                                          : html.replace(/<head[^>]*>/i, (tag) => tag + head);
        const folder = join(scratch, String(copies++));
        rmSync(folder, { recursive: true, force: true });
        execFileSync('mkdir', ['-p', folder]);
        const copy = join(folder, basename(file));
        writeFileSync(copy, logged);
        return pathToFileURL(copy).href + address.search + address.hash;
    }

    return {
        name: 'webkit',
        version: capabilities.browserVersion,
        async newPage({ viewport = defaultViewport } = {}) {
            const { handle } = await command(home, 'POST', '/window/new', { type: 'window' });
            const run = (method, path, body) => command(handle, method, path, body);
            const evaluate = async (fn, arg) => {
                const call = typeof fn === 'function' ? `(${fn})(arguments[0])` : `(${fn})`;
                const script = `const done = arguments[arguments.length - 1];
                    Promise.resolve().then(() => ${call}).then((value) => done({ value: value === undefined ? null : value }),
                                                               (error) => done({ error: String(error && error.stack || error) }));`;
                const result = await run('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
                if (result && 'error' in result) throw new Error(`in the page: ${result.error}`);
                return result.value;
            };
            // The window's outer size less its inner one gives the viewport asked for.
            const resize = async () => {
                await run('POST', '/window/rect', { width: viewport.width, height: viewport.height });
                const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
                if (inner[0] !== viewport.width || inner[1] !== viewport.height) {
                    await run('POST', '/window/rect', { width: 2 * viewport.width - inner[0],
                                                        height: 2 * viewport.height - inner[1] });
                }
            };
            await resize();
            const actions = (source) => run('POST', '/actions', { actions: [source] });
            const centreOf = async (selector) => {
                const element = await run('POST', '/element', { using: 'css selector', value: selector });
                return Object.values(element)[0];
            };
            return {
                raw: null,
                async goto(url) {
                    await run('POST', '/url', { url: withLogger(url) });
                },
                evaluate,
                // Asked in the page, every polling milliseconds, until it holds; a navigation
                // on the way (the script's page gone) asks again in the new page.
                async waitForFunction(fn, arg, { timeout = 30000, polling = 10 } = {}) {
                    const call = typeof fn === 'function' ? `(${fn})(arg)` : `(${fn})`;
                    const every = typeof polling === 'number' ? polling : 16;
                    const deadline = Date.now() + timeout;
                    for (;;) {
                        const left = deadline - Date.now();
                        let found;
                        try {
                            found = await evaluate(`new Promise((resolve) => {
                                const arg = ${JSON.stringify(arg ?? null)};
                                const until = performance.now() + ${Math.max(0, Math.min(left, 5000))};
                                const ask = () => {
                                    let value;
                                    try { value = ${call}; } catch (error) { value = false; }
                                    if (value || performance.now() >= until) resolve(Boolean(value));
                                    else setTimeout(ask, ${every});
                                };
                                ask();
                            })`);
                        } catch (error) {
                            if (!/javascript error|no such window|stale|unknown error/i.test(error.message)) throw error;
                            found = false;
                        }
                        if (found) return true;
                        if (Date.now() >= deadline) throw new Error(`waitForFunction: ${timeout} ms passed`);
                    }
                },
                keyboard: {
                    async press(key) {
                        const names = key.length > 1 && key.includes('+') ? key.split('+') : [key];
                        const values = names.map((name) => webDriverKeys[name] ?? name);
                        await actions({
                            type: 'key',
                            id: 'keyboard',
                            actions: [...values.map((value) => ({ type: 'keyDown', value })),
                                      ...values.reverse().map((value) => ({ type: 'keyUp', value }))],
                        });
                    },
                },
                async click(selector) {
                    const element = await centreOf(selector);
                    await run('POST', `/element/${element}/click`, {});
                },
                // No touch emulation in WebKitGTK's WebDriver: a tap is the mouse's press and
                // release at the element's centre, which the page sees as pointer events.
                async tap(selector) {
                    const element = await centreOf(selector);
                    await actions({
                        type: 'pointer',
                        id: 'mouse',
                        parameters: { pointerType: 'mouse' },
                        actions: [
                            { type: 'pointerMove', duration: 0, origin: { 'element-6066-11e4-a52e-4f735466cecf': element }, x: 0, y: 0 },
                            { type: 'pointerDown', button: 0 },
                            { type: 'pointerUp', button: 0 },
                        ],
                    });
                },
                title: () => run('GET', '/title'),
                screenshot: async () => Buffer.from(await run('GET', '/screenshot'), 'base64'),
                problems: () => evaluate(() => window.pageProblems || ['the page has no problem logger']),
                async close() {
                    await run('DELETE', '/window');
                    current = null;
                },
            };
        },
        async close() {
            try {
                await queue;
                await request('DELETE', session);
            } finally {
                await stopTied(driver);
                await xvfb.stop();
                rmSync(scratch, { recursive: true, force: true });
            }
        },
    };
}
