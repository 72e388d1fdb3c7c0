// The three browser engines the tests and the web benchmark open pages in, behind one small
// page interface: Chromium through Playwright, Firefox ESR through Puppeteer over WebDriver
// BiDi, and WebKitGTK's MiniBrowser through its WebDriver (plain W3C WebDriver over HTTP,
// spoken here) on an Xvfb display of its own. One browser process an engine (in WebKitGTK one
// a page, as its WebDriver holds one session at a time); each page is a fresh context, closed
// by its test, and several may be open at once.
//
//   const engine = await launchEngine('firefox', { env });   // env: added to the browser's
//   const page = await engine.newPage({ viewport, touch });  //   environment (a sound server)
//   await page.goto(url); await page.keyboard.press('Enter'); await page.problems(); ...
//
// With { profile: FOLDER } (Chromium and Firefox), the browser keeps its storage in FOLDER and
// its pages share it, so that a later launch with the same folder finds it again; kill()
// then ends the browser as a crash or a power cut would (SIGKILL to all its processes).
// WebKitGTK's WebDriver starts every session with empty storage, so it has no profile.
//
// A page has: goto(url), evaluate(fn, arg), waitForFunction(fn, arg, { timeout, polling }),
// keyboard.press(key) (a character, Enter, Backspace, Escape, Tab, F1, Shift, Alt+Enter),
// click(selector), tap(selector), title(), screenshot() (PNG bytes), problems() (console
// errors and uncaught exceptions so far), close(); and raw, the engine's own page object.
// Its evaluate never counts as a user's gesture (Playwright's and Puppeteer's own do), so
// sound starts only at the keys, clicks and taps a test gives, as a student's would. Its
// values travel as JSON.
import { execFileSync, spawn } from 'node:child_process';
import {
    appendFileSync,
    closeSync,
    existsSync,
    mkdtempSync,
    openSync,
    readdirSync,
    readFileSync,
    readlinkSync,
    rmSync,
    writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

export const engineNames = ['chromium', 'firefox', 'webkit'];

// Whether an engine's automation taps as a touch screen does (touch pointer and touch events;
// Chromium's also makes a coarse pointer), and whether it reports a page's console. WebKitGTK's
// WebDriver has no touch: a tap there is the mouse's. Nor does it report the console: a
// file:// page's copy logs its own problems, and a served page's are not seen.
export const engineAbilities = {
    chromium: { touch: true, console: true },
    firefox: { touch: true, console: true },
    webkit: { touch: false, console: false },
};

// A browser that ends under a test (a crash, not the test's own doing) is noted in the file
// DRILLS_ENGINE_CRASHES names, where tests/web/run.mjs looks for it to run the file again once,
// and the error that the test sees starts with these words.
export const engineCrash = 'the browser engine ended under the test';
function noteCrash(what) {
    if (process.env.DRILLS_ENGINE_CRASHES) appendFileSync(process.env.DRILLS_ENGINE_CRASHES, `${what}\n`);
}
// Notes a Playwright or Puppeteer browser that ends other than by its own close() or the
// test's kill (the function returned, called before it kills).
function watchEnd(browser, name) {
    let closing = false;
    const close = browser.close.bind(browser);
    browser.close = (...args) => {
        closing = true;
        return close(...args);
    };
    browser.on('disconnected', () => closing || noteCrash(`${name}: the browser ended`));
    return () => {
        closing = true;
    };
}

const defaultViewport = { width: 960, height: 720 };
const sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// The expression that evaluates fn (a function, called with arg, or an expression) in the
// page, as a promise of the result's JSON text.
function evaluation(fn, arg) {
    const call = typeof fn === 'function' ? `(${fn})(${JSON.stringify(arg ?? null)})` : `(${fn})`;
    return `Promise.resolve().then(() => ${call}).then((value) => JSON.stringify(value === undefined ? null : value))`;
}

// Asks fn in the page, every polling milliseconds for up to five seconds a call, until it
// holds; a navigation on the way (the page that was asked is gone) asks again in the new one.
async function pollUntil(evaluate, fn, arg, { timeout = 30000, polling = 10 } = {}, navigated = () => false) {
    const call = typeof fn === 'function' ? `(${fn})(${JSON.stringify(arg ?? null)})` : `(${fn})`;
    const every = typeof polling === 'number' ? polling : 16;
    const deadline = Date.now() + timeout;
    for (;;) {
        const within = Math.max(0, Math.min(deadline - Date.now(), 5000));
        let found = false;
        try {
            found = await evaluate(`new Promise((resolve) => {
                const until = performance.now() + ${within};
                const ask = () => {
                    let value = false;
                    try { value = ${call}; } catch (error) { value = false; }
                    if (value || performance.now() >= until) resolve(Boolean(value));
                    else setTimeout(ask, ${every});
                };
                ask();
            })`);
        } catch (error) {
            if (!navigated(error)) throw error;
        }
        if (found) return true;
        if (Date.now() >= deadline) throw new Error(`waitForFunction: ${timeout} ms passed`);
    }
}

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

export async function launchEngine(name, { env = {}, profile = null } = {}) {
    if (name === 'chromium') return profile ? launchChromiumProfile(env, profile) : launchChromium(env);
    if (name === 'firefox') return launchFirefox(env, profile);
    if (name === 'webkit') {
        if (profile)
            throw new Error("WebKitGTK's WebDriver starts every session with empty storage: no profile");
        return launchWebKit(env);
    }
    throw new Error(`no browser engine '${name}' (${engineNames.join(', ')})`);
}

// A process group's end: SIGKILL to every process in it, resolved once its leader has exited.
function killGroup(child) {
    return new Promise(resolve => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', () => resolve());
        process.kill(-child.pid, 'SIGKILL');
    });
}

// ---- Chromium ----

const chromiumArgs = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=document-user-activation-required',
];

async function launchChromium(env) {
    const browser = await chromium.launch({
        executablePath: program('CHROMIUM', ['chromium', 'chromium-browser'], 'chromium'),
        headless: true,
        env: { ...process.env, ...env },
        args: chromiumArgs,
        // Sound starts at a student's gesture, as in a desktop browser (headless Chromium and
        // Playwright would let it start at once), and is heard (Playwright would mute it).
        ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required', '--mute-audio'],
    });
    watchEnd(browser, 'chromium');
    return {
        name: 'chromium',
        version: browser.version(),
        browser,
        async newPage({ viewport = defaultViewport, touch = false } = {}) {
            const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: touch });
            return chromiumPage(context, await context.newPage(), touch, () => context.close());
        },
        close: () => browser.close(),
    };
}

// Chromium started here in a process group of its own, with its profile in a folder, and
// reached over its DevTools protocol: its pages share the profile's storage (a context of
// Playwright's own launch is incognito), and kill() can end it at any moment.
async function launchChromiumProfile(env, profile) {
    const child = spawn(
        program('CHROMIUM', ['chromium', 'chromium-browser'], 'chromium'),
        [
            ...chromiumArgs,
            '--headless',
            ...(process.getuid() === 0 ? ['--no-sandbox'] : []), // as Playwright's own launch does
            `--user-data-dir=${profile}`,
            '--remote-debugging-port=0',
            'about:blank',
        ],
        { env: { ...process.env, ...env }, detached: true, stdio: ['ignore', 'ignore', 'pipe'] },
    );
    const endpoint = await new Promise((resolve, reject) => {
        let text = '';
        const read = data => {
            text += data;
            const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
            if (!found) return;
            child.stderr.off('data', read).resume(); // the rest of its messages are let go
            resolve(found[1]);
        };
        child.stderr.on('data', read);
        child.once('exit', () => reject(new Error(`chromium ended before it listened: ${text}`)));
    });
    const leftRunning = () =>
        child.exitCode === null && child.signalCode === null && process.kill(-child.pid, 'SIGKILL');
    process.once('exit', leftRunning); // a test that fails on its way leaves no browser behind
    const browser = await chromium.connectOverCDP(endpoint);
    const killing = watchEnd(browser, 'chromium');
    const context = browser.contexts()[0];
    return {
        name: 'chromium',
        version: browser.version(),
        browser,
        async newPage({ viewport = defaultViewport, touch = false } = {}) {
            const page = await context.newPage();
            await page.setViewportSize(viewport);
            return chromiumPage(context, page, touch, () => page.close());
        },
        async close() {
            await browser.close().catch(() => {});
            await killGroup(child);
            process.off('exit', leftRunning);
        },
        kill() {
            killing();
            return killGroup(child);
        },
    };
}

// The page interface over a Playwright page of Chromium's.
async function chromiumPage(context, page, touch, close) {
    const problems = [];
    page.on('console', message => message.type() === 'error' && problems.push(`console: ${message.text()}`));
    page.on('pageerror', error => problems.push(`page error: ${error.message}`));
    page.on('crash', () => {
        noteCrash('chromium: a page crashed');
        problems.push(`${engineCrash} (the page crashed)`);
    });
    const devTools = await context.newCDPSession(page);
    const evaluate = async (fn, arg) => {
        const { result, exceptionDetails } = await devTools.send('Runtime.evaluate', {
            expression: evaluation(fn, arg),
            awaitPromise: true,
            returnByValue: true,
            userGesture: false,
        });
        if (exceptionDetails)
            throw new Error(
                `in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`,
            );
        return JSON.parse(result.value);
    };
    return {
        raw: page,
        goto: async url => void (await page.goto(url)),
        evaluate,
        waitForFunction: (fn, arg, options) =>
            pollUntil(evaluate, fn, arg, options, error =>
                /context was destroyed|navigat/i.test(error.message),
            ),
        keyboard: { press: key => page.keyboard.press(key) },
        click: selector => page.locator(selector).click(),
        tap: selector => (touch ? page.locator(selector).tap() : page.locator(selector).click()),
        title: () => page.title(),
        screenshot: () => page.screenshot(),
        problems: async () => [...problems],
        close,
    };
}

// ---- Firefox ----

async function launchFirefox(env, profile) {
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: program('FIREFOX', ['firefox-esr', 'firefox'], 'firefox-esr'),
        headless: true,
        env: { ...process.env, ...env },
        ...(profile && { userDataDir: profile }),
        extraPrefsFirefox: {
            'browser.shell.checkDefaultBrowser': false,
            // A page's request to keep its storage is granted, as a click on Firefox's prompt would.
            'dom.storageManager.prompt.testing': true,
            'dom.storageManager.prompt.testing.allow': true,
        },
    });
    const killing = watchEnd(browser, 'firefox');
    // Pages are made and closed one at a time: Firefox's BiDi may lose a tab being made while
    // another closes ("BrowsingContext does no longer exist").
    let lifecycle = Promise.resolve();
    const inTurn = step => {
        const next = lifecycle.then(step);
        lifecycle = next.catch(() => {});
        return next;
    };
    return {
        name: 'firefox',
        version: await browser.version(),
        browser,
        ...(profile && {
            kill() {
                killing();
                return killGroup(browser.process());
            },
        }),
        async newPage({ viewport = defaultViewport, touch = false } = {}) {
            // With a profile, the browser's own context, whose storage is the profile's.
            const { context, page } = await inTurn(async () => {
                const context = profile
                    ? browser.defaultBrowserContext()
                    : await browser.createBrowserContext();
                return { context, page: await context.newPage() };
            });
            await page.setViewport({ ...viewport, hasTouch: touch, isMobile: touch });
            const problems = [];
            page.on(
                'console',
                message => message.type() === 'error' && problems.push(`console: ${message.text()}`),
            );
            page.on('pageerror', error => problems.push(`page error: ${error.message}`));
            // BiDi's own script.evaluate, without the user activation Puppeteer's evaluate gives.
            const evaluate = async (fn, arg) => {
                const { result } = await browser.connection.send('script.evaluate', {
                    expression: evaluation(fn, arg),
                    target: { context: page.mainFrame()._id },
                    awaitPromise: true,
                    userActivation: false,
                    resultOwnership: 'none',
                });
                if (result.type === 'exception')
                    throw new Error(`in the page: ${result.exceptionDetails.text}`);
                return JSON.parse(result.result.value);
            };
            return {
                raw: page,
                goto: async url => void (await page.goto(url)),
                evaluate,
                waitForFunction: (fn, arg, options) =>
                    pollUntil(evaluate, fn, arg, options, error =>
                        /context|navigat|discarded/i.test(error.message),
                    ),
                keyboard: {
                    async press(key) {
                        const [modifier, named] =
                            key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
                        if (modifier) await page.keyboard.down(modifier);
                        await page.keyboard.press(named);
                        if (modifier) await page.keyboard.up(modifier);
                    },
                },
                click: selector => page.click(selector),
                tap: selector => (touch ? page.tap(selector) : page.click(selector)),
                title: () => page.title(),
                screenshot: async () => Buffer.from(await page.screenshot()),
                problems: async () => [...problems],
                close: () => inTurn(() => (profile ? page.close() : context.close())),
            };
        },
        close: () => browser.close(),
    };
}

// ---- WebKitGTK ----

// A program that ends when this process does, however it ends: it runs under a shell that
// stops it once its standard input (a pipe from here) closes. stdio: its output and errors.
export function spawnTied(command, args, { env, stdio = ['ignore', 'ignore'], extraFds = 0 } = {}) {
    const child = spawn(
        'sh',
        [
            '-c',
            '"$@" & child=$!; cat >/dev/null; kill $child 2>/dev/null; wait $child',
            'sh',
            command,
            ...args,
        ],
        {
            env: { ...process.env, ...env },
            stdio: ['pipe', ...stdio, ...Array(extraFds).fill('pipe')],
        },
    );
    child.stdin.on('error', () => {});
    return child;
}

export function stopTied(child) {
    return new Promise(resolve => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.stdin.end();
    });
}

// An X display of its own (-displayfd: the server picks a free number and says which).
async function startXvfb() {
    const xvfb = spawnTied('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'], {
        extraFds: 1,
    });
    const display = await new Promise((resolve, reject) => {
        let text = '';
        xvfb.stdio[3].on('data', data => {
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

// WebDriver's key codes for the named keys.
const webDriverKeys = {
    Enter: '\uE007',
    Backspace: '\uE003',
    Escape: '\uE00C',
    Tab: '\uE004',
    F1: '\uE031',
    Shift: '\uE008',
    Alt: '\uE00A',
    Control: '\uE009',
};

// The logger put into a page's copy, first in its head: WebKitGTK's WebDriver reports no
// console, so the page keeps its console errors and uncaught exceptions itself.
const problemLogger = `<script>(() => {
    const problems = (window.pageProblems = []);
    const error = console.error.bind(console);
    console.error = (...values) => { problems.push('console: ' + values.map(String).join(' ')); error(...values); };
    window.addEventListener('error', (event) => problems.push('page error: ' + event.message));
    window.addEventListener('unhandledrejection', (event) => problems.push('page error: ' + (event.reason && event.reason.message || event.reason)));
})();</script>`;

// Whether the process pid, or a child of it (spawnTied runs a program under a shell), listens
// on the TCP port: the driver that answers there is ours, not another test's that took the
// port first (freePort gives a port that was free a moment ago).
function listensOn(pid, port) {
    const sockets = new Set();
    for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
        if (!existsSync(table)) continue;
        for (const line of readFileSync(table, 'utf8').split('\n').slice(1)) {
            const fields = line.trim().split(/\s+/);
            if (
                fields.length > 9 &&
                fields[3] === '0A' &&
                Number.parseInt(fields[1].split(':')[1], 16) === port
            )
                sockets.add(`socket:[${fields[9]}]`);
        }
    }
    const children = `/proc/${pid}/task/${pid}/children`;
    const pids = [pid, ...(existsSync(children) ? readFileSync(children, 'utf8').trim().split(/\s+/) : [])];
    for (const each of pids) {
        try {
            for (const fd of readdirSync(`/proc/${each}/fd`))
                if (sockets.has(readlinkSync(`/proc/${each}/fd/${fd}`))) return true;
        } catch {
            // gone meanwhile
        }
    }
    return false;
}

// Each page is a WebDriver session of its own (WebKitWebDriver holds one session at a time):
// its own driver and MiniBrowser, whose first and only window is the page, on the engine's
// X display. Pages share nothing, as Chromium's and Firefox's contexts, several can run at
// once, and a MiniBrowser that ends takes no other page with it.
async function launchWebKit(env) {
    const miniBrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    if (!existsSync(miniBrowser)) throw new Error(`no MiniBrowser at ${miniBrowser} (set MINIBROWSER to it)`);
    const driverProgram = program('WEBKIT_WEBDRIVER', ['WebKitWebDriver'], 'WebKitWebDriver');
    const xvfb = await startXvfb();
    const scratch = mkdtempSync(join(tmpdir(), 'drills-webkit-'));
    const open = new Set(); // the pages not yet closed
    let sessions = 0;
    let version = null;

    // A driver on a port of its own, ready for a session; its output and the MiniBrowser's in log.
    async function startDriver(log) {
        for (let attempt = 0; ; attempt++) {
            const port = await freePort();
            const output = openSync(log, 'a');
            const driver = spawnTied(driverProgram, [`--port=${port}`], {
                env: { ...env, DISPLAY: xvfb.display },
                stdio: [output, output],
            });
            closeSync(output);
            const base = `http://127.0.0.1:${port}`;
            for (let tries = 0; tries < 200 && driver.exitCode === null; tries++) {
                try {
                    // A listener of another's that never answers is not waited on.
                    const answer = await fetch(`${base}/status`, { signal: AbortSignal.timeout(2000) });
                    const { value } = await answer.json();
                    if (value.ready && listensOn(driver.pid, port)) return { driver, base };
                } catch {
                    // not listening yet
                }
                await sleep(50);
            }
            await stopTied(driver);
            if (attempt === 5)
                throw new Error(`WebKitWebDriver did not start (its log: ${readFileSync(log, 'utf8')})`);
        }
    }

    // A session, the MiniBrowser tried up to three times: one that does not start (the
    // machine busy) is no failure of a test's.
    async function newSession() {
        for (let attempt = 1; ; attempt++) {
            try {
                return await startSession();
            } catch (error) {
                if (!error.notStarted || attempt === 3) throw error;
            }
        }
    }

    async function startSession() {
        const log = join(scratch, `session-${sessions++}.log`);
        const { driver, base } = await startDriver(log);
        let session = '';
        let closing = false;
        // The MiniBrowser gone (its session with it) or the driver: the engine ended under the
        // test, which says so with the end of their log.
        const gone = cause => {
            const said = readFileSync(log, 'utf8').trim().split('\n').slice(-5).join('\n    ');
            const error = new Error(
                `${engineCrash} (WebKitGTK's MiniBrowser or its WebDriver ended: ${cause})` +
                    (said ? `; the end of their log:\n    ${said}` : ''),
            );
            if (!closing) noteCrash(`webkit: ${cause}`);
            return error;
        };
        async function request(method, path, body, timeout) {
            let value;
            try {
                const response = await fetch(base + path, {
                    method,
                    headers: { 'content-type': 'application/json' },
                    body: body === undefined ? undefined : JSON.stringify(body),
                    signal: timeout ? AbortSignal.timeout(timeout) : undefined,
                });
                ({ value } = await response.json());
            } catch (error) {
                throw driver.exitCode !== null || driver.signalCode !== null
                    ? gone(`${method} ${path}: ${error.message}`)
                    : new Error(`WebDriver ${method} ${path}: ${error.message}`);
            }
            if (value?.error === 'invalid session id') throw gone(`${method} ${path}: ${value.message}`);
            if (value?.error) {
                const error = new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
                error.webDriverError = value.error;
                throw error;
            }
            return value;
        }
        try {
            // A MiniBrowser that has not started within half a minute never does.
            const created = await request(
                'POST',
                '/session',
                {
                    capabilities: {
                        alwaysMatch: {
                            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                        },
                    },
                },
                30000,
            );
            session = `/session/${created.sessionId}`;
            version = created.capabilities.browserVersion;
            await request('POST', `${session}/timeouts`, { script: 600000, pageLoad: 60000 });
        } catch (error) {
            await stopTied(driver);
            error.notStarted = true;
            throw error;
        }
        // One command at a time.
        let queue = Promise.resolve();
        const run = (method, path, body) => {
            const next = queue.then(() => request(method, `${session}${path}`, body));
            queue = next.catch(() => {});
            return next;
        };
        return {
            run,
            async end() {
                closing = true;
                try {
                    await queue;
                    await request('DELETE', session);
                } catch {
                    // already gone: the test that saw it has said so
                } finally {
                    await stopTied(driver);
                }
            },
        };
    }

    let copies = 0;
    // A copy of a file:// page with the problem logger, beside it in a scratch folder; a <base>
    // keeps its links to the original folder. Other addresses are opened as they are.
    function withLogger(url) {
        const address = new URL(url);
        if (address.protocol !== 'file:') return url;
        const file = fileURLToPath(address);
        const html = readFileSync(file, 'utf8');
        const head = `<base href="${pathToFileURL(file).href}">${problemLogger}`;
        const logged = /<meta charset[^>]*>/i.test(html)
            ? html.replace(/<meta charset[^>]*>/i, meta => meta + head)
            : html.replace(/<head[^>]*>/i, tag => tag + head);
        const folder = join(scratch, String(copies++));
        rmSync(folder, { recursive: true, force: true });
        execFileSync('mkdir', ['-p', folder]);
        const copy = join(folder, basename(file));
        writeFileSync(copy, logged);
        return pathToFileURL(copy).href + address.search + address.hash;
    }

    // The next page's session, started while the test goes on with the page before (the first
    // one at once: a browser that cannot start fails the launch).
    let spare = Promise.resolve(await newSession());
    const nextSession = () => {
        const session = spare;
        spare = newSession();
        spare.catch(() => {}); // its failure is the next page's
        return session;
    };

    return {
        name: 'webkit',
        version,
        async newPage({ viewport = defaultViewport } = {}) {
            const session = await nextSession();
            open.add(session);
            const { run } = session;
            // Classic WebDriver's scripts give no user activation.
            const evaluate = async (fn, arg) => {
                const script = `const done = arguments[arguments.length - 1];
                    ${evaluation(fn, arg)}.then((json) => done({ json }), (error) => done({ error: String(error && error.stack || error) }));`;
                const result = await run('POST', '/execute/async', { script, args: [] });
                if (result && 'error' in result) throw new Error(`in the page: ${result.error}`);
                return JSON.parse(result.json);
            };
            // The window's outer size less its inner one gives the viewport asked for.
            const resize = async () => {
                await run('POST', '/window/rect', { width: viewport.width, height: viewport.height });
                const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
                if (inner[0] !== viewport.width || inner[1] !== viewport.height) {
                    await run('POST', '/window/rect', {
                        width: 2 * viewport.width - inner[0],
                        height: 2 * viewport.height - inner[1],
                    });
                }
            };
            try {
                await resize();
            } catch (error) {
                open.delete(session);
                await session.end();
                throw error;
            }
            const actions = source => run('POST', '/actions', { actions: [source] });
            const centreOf = async selector => {
                const element = await run('POST', '/element', { using: 'css selector', value: selector });
                return Object.values(element)[0];
            };
            return {
                raw: null,
                async goto(url) {
                    await run('POST', '/url', { url: withLogger(url) });
                },
                evaluate,
                waitForFunction: (fn, arg, options) =>
                    pollUntil(evaluate, fn, arg, options, error =>
                        /javascript error|no such window|no such frame|stale|unknown error/i.test(
                            error.message,
                        ),
                    ),
                keyboard: {
                    async press(key) {
                        const names = key.length > 1 && key.includes('+') ? key.split('+') : [key];
                        const values = names.map(name => webDriverKeys[name] ?? name);
                        await actions({
                            type: 'key',
                            id: 'keyboard',
                            actions: [
                                ...values.map(value => ({ type: 'keyDown', value })),
                                ...values.reverse().map(value => ({ type: 'keyUp', value })),
                            ],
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
                            {
                                type: 'pointerMove',
                                duration: 0,
                                origin: { 'element-6066-11e4-a52e-4f735466cecf': element },
                                x: 0,
                                y: 0,
                            },
                            { type: 'pointerDown', button: 0 },
                            { type: 'pointerUp', button: 0 },
                        ],
                    });
                },
                title: () => run('GET', '/title'),
                screenshot: async () => Buffer.from(await run('GET', '/screenshot'), 'base64'),
                problems: () => evaluate(() => window.pageProblems || ['the page has no problem logger']),
                async close() {
                    open.delete(session);
                    await session.end();
                },
            };
        },
        async close() {
            try {
                const last = await spare.catch(() => null);
                await Promise.all([...open, ...(last ? [last] : [])].map(session => session.end()));
            } finally {
                await xvfb.stop();
                rmSync(scratch, { recursive: true, force: true });
            }
        },
    };
}
