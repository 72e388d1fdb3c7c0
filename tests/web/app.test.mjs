// The web folder as an installable app that works offline: copies of the site served from a
// loopback HTTP server, each under a folder of its own (site_server.mjs). In Chromium (through
// Playwright): the manifest, installability and each copy's own app id as its DevTools
// protocol reports them; the pages offline after
// one visit, equal to the replay tool; a rebuilt folder reaching the next visit (and no drill
// under way) with the old cache gone; and nothing of it from file:// or in the SCORM packages.
// In Firefox and WebKitGTK (engines.mjs): the worker installs, the pages play offline, and a
// rebuilt folder reaches the next visit. What stops an install on its way, and copies that
// differ from their build: offline.test.mjs.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
    clock,
    firstDifference,
    launchBrowser,
    pagePicture,
    pageUrl,
    pressKeys,
    readPng,
    replay,
    settle,
    site,
    siteDrills,
    topics,
} from './browser.mjs';
import { engineAbilities, engineNames, launchEngine } from './engines.mjs';
import { cacheOf, rebuild, rebuiltPage, startSiteServer } from './site_server.mjs';

const drills = siteDrills();
// The engines to run in (DRILLS_ENGINES: a comma-separated few; all three without it).
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const chromiumOnly = { skip: !engines.includes('chromium') && 'these run with the Chromium tests' };
const scratch = mkdtempSync(join(tmpdir(), 'drills-app-'));
let server;
let browser;

before(async () => {
    server = await startSiteServer();
    if (engines.includes('chromium')) browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    await server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// A fresh profile's page, its console errors and uncaught exceptions collected.
async function newPage() {
    const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
    const page = await context.newPage();
    page.problems = [];
    page.on(
        'console',
        message => message.type() === 'error' && page.problems.push(`console: ${message.text()}`),
    );
    page.on('pageerror', error => page.problems.push(`page error: ${error.message}`));
    return { context, page };
}

// The first visit: the page, then the service worker in control of it (its files cached).
async function firstVisit(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

const cacheNames = page => page.evaluate(() => caches.keys());
const buildMark = page => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? null);

// Until check() holds, asked every 100 ms for up to 30 s; a page being replaced meanwhile (a
// reload into a new build) is asked again.
async function eventually(what, check) {
    for (let tries = 0; tries < 300; tries++) {
        try {
            if (await check()) return;
        } catch {
            // the page is being replaced
        }
        await new Promise(resolve => setTimeout(resolve, 100));
    }
    assert.fail(`never ${what}`);
}
const showsBuild = (page, mark) => eventually(`build ${mark}`, async () => (await buildMark(page)) === mark);
const keepsCaches = (page, names) =>
    eventually(
        `the caches ${names.join(', ')}`,
        async () => JSON.stringify((await cacheNames(page)).sort()) === JSON.stringify([...names].sort()),
    );

// Offline: the index (at the folder's own address too) and drills asked with queries load
// and play as the replay tool plays them.
async function playOffline(page, base) {
    for (const url of [base, `${base}index.html?student=Ann`]) {
        await page.goto(url);
        assert.equal(
            await page.evaluate(() => document.querySelectorAll('a.drill').length),
            drills.length,
            url,
        );
    }
    const runs = [
        {
            drill: drills[0],
            query: `?clock=${clock}&student=Ann%20Lee`,
            keys: [' ', '1', 'Enter'],
            options: [],
        },
        ...(drills.includes('pellatch')
            ? [
                  {
                      drill: 'pellatch',
                      query: `?band-names&clock=${clock}`,
                      keys: ['1'],
                      options: ['--band-names'],
                  },
              ]
            : []),
    ];
    for (const { drill, query, keys, options } of runs) {
        const expected = replay(drill, keys, options);
        await page.goto(`${base}${drill}.html${query}`);
        await settle(page);
        await pressKeys(page, keys);
        assert.equal(
            firstDifference(expected.picture.rgba, await pagePicture(page)),
            null,
            `${drill}${query}`,
        );
    }
}

describe('installable', chromiumOnly, () => {
    test('the manifest parses without errors, the app is installable, and each copy on one server is an app of its own', async () => {
        const copies = [server.copy('installable'), server.copy('installable-b')];
        const engine = await launchEngine('chromium', { profile: join(scratch, 'profile') });
        try {
            const ids = [];
            for (const { base } of copies) {
                const page = await engine.newPage();
                await firstVisit(page, `${base}index.html`);
                const cdp = await page.raw.context().newCDPSession(page.raw);
                const { url, errors, data } = await cdp.send('Page.getAppManifest');
                assert.equal(url, `${base}manifest.webmanifest`);
                assert.deepEqual(errors, []);
                assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
                ids.push((await cdp.send('Page.getAppId')).appId);

                const manifest = JSON.parse(data);
                assert.equal(new URL(manifest.start_url, url).href, base);
                assert.equal(new URL(manifest.scope, url).href, base);
                assert.equal(manifest.display, 'standalone');
                assert.equal(manifest.orientation, 'any');
                assert.deepEqual(
                    manifest.shortcuts.map(({ name, url }) => ({ name, url })),
                    drills.map(drill => ({ name: topics[drill], url: `${drill}.html` })),
                );
                // Every icon is the PNG its entry says, and the maskable one is opaque to its corners.
                const icons = [...manifest.icons, ...manifest.shortcuts.flatMap(shortcut => shortcut.icons)];
                assert.deepEqual(
                    manifest.icons.map(icon => `${icon.sizes} ${icon.purpose ?? 'any'}`),
                    ['192x192 any', '512x512 any', '512x512 maskable'],
                );
                for (const icon of icons) {
                    const { width, height, rgba } = readPng(readFileSync(join(site, icon.src)));
                    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
                    if (icon.purpose === 'maskable')
                        assert.equal(rgba[3], 255, `${icon.src} is transparent in its corner`);
                }
                assert.deepEqual(await page.problems(), []);
                await page.close();
            }
            // The app's id, as Chromium takes it, is each copy's own address.
            assert.deepEqual(
                ids,
                copies.map(({ base }) => base),
            );
        } finally {
            await engine.close();
        }
    });

    test('the index and every drill page link the manifest and the home-screen icon', async () => {
        const { base, folder } = server.copy('linked');
        const { context, page } = await newPage();
        for (const name of ['index.html', ...drills.map(drill => `${drill}.html`)]) {
            await page.goto(`${base}${name}`);
            const head = await page.evaluate(() => ({
                manifest: document.querySelector('link[rel="manifest"]')?.href,
                touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.href,
                capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
                statusBar: document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')
                    ?.content,
                theme: document.querySelector('meta[name="theme-color"]')?.content,
            }));
            assert.deepEqual(
                head,
                {
                    manifest: `${base}manifest.webmanifest`,
                    touchIcon: `${base}icons/apple-touch-icon.png`,
                    capable: 'yes',
                    statusBar: 'black',
                    theme: '#000000',
                },
                name,
            );
        }
        const touchIcon = readPng(readFileSync(join(folder, 'icons/apple-touch-icon.png')));
        assert.deepEqual([touchIcon.width, touchIcon.height, touchIcon.rgba[3]], [180, 180, 255]);
        assert.deepEqual(page.problems, []);
        await context.close();
    });
});

describe('offline', chromiumOnly, () => {
    test('after one visit, with the network cut, the index and the drills load and play as the replay', async () => {
        const { base } = server.copy('offline');
        const { context, page } = await newPage();
        const responses = [];
        page.on('response', response =>
            responses.push({ url: response.url(), worker: response.fromServiceWorker() }),
        );
        await firstVisit(page, `${base}index.html`);
        // Requests outside the app's files go to the network untouched, in the folder or outside it.
        assert.equal(
            await page.evaluate(() => fetch('../outside.txt').then(response => response.text())),
            'outside the folder\n',
        );
        assert.match(
            await page.evaluate(() => fetch('drills.txt').then(response => response.text())),
            /^[a-z]+\n/,
        );
        assert.deepEqual(
            responses.filter(({ url }) => /outside\.txt|drills\.txt/.test(url)).map(({ worker }) => worker),
            [false, false],
        );

        await context.setOffline(true);
        await server.stop(); // the browser's own requests too (the worker's update check)
        const before = server.served.length;
        responses.length = 0;
        await playOffline(page, base);
        assert.deepEqual(
            responses.filter(({ worker }) => !worker),
            [],
            'answered by the network',
        );
        assert.deepEqual(server.served.slice(before), [], 'asked of the server');
        assert.deepEqual(page.problems, []);
        assert.equal(
            await page.evaluate(() =>
                fetch('../outside.txt').then(
                    () => 'fetched',
                    () => 'failed',
                ),
            ),
            'failed',
        );
        await server.start();
        await context.close();
    });
});

describe('a new build', chromiumOnly, () => {
    test("reaches the next visit, its old cache deleted and other folders' kept; a drill under way plays on", async () => {
        const other = server.copy('other-folder');
        const { base, folder } = server.copy('rebuilt');
        const drill = rebuiltPage(drills).replace('.html', '');
        const { context, page } = await newPage();
        await firstVisit(page, `${other.base}index.html`);
        await firstVisit(page, `${base}index.html`);
        const first = await cacheNames(page);
        assert.deepEqual(first.sort(), [cacheOf(other.base, other.folder), cacheOf(base, folder)].sort());

        // The next visit opens the cached page, the new build is found, and the page (nothing
        // done on it yet) reloads itself into it.
        rebuild(folder, drills, 2);
        await page.goto(`${base}${drill}.html?clock=${clock}`);
        await showsBuild(page, '2');
        await settle(page);
        await keepsCaches(page, [cacheOf(other.base, other.folder), cacheOf(base, folder)]);

        // A drill under way is not reloaded when the next build takes over; its Start again opens it.
        const keys = ['1'];
        await pressKeys(page, keys);
        // The page's own listener, which reloads it where that loses nothing, comes first; a
        // reload starts with beforeunload, at once.
        await page.evaluate(() => {
            window.stillHere = true;
            addEventListener('beforeunload', () => {
                window.leaving = true;
            });
            navigator.serviceWorker.addEventListener('controllerchange', () => {
                window.tookOver = true;
            });
        });
        rebuild(folder, drills, 3);
        await page.evaluate(() =>
            navigator.serviceWorker.getRegistration().then(registration => registration.update()),
        );
        await page.waitForFunction(() => window.tookOver === true, null, { timeout: 30000 });
        assert.deepEqual(await page.evaluate(() => [window.stillHere, window.leaving]), [true, undefined]);
        assert.equal(firstDifference(replay(drill, keys).picture.rgba, await pagePicture(page)), null);
        await page.evaluate(() => document.getElementById('again').click());
        await showsBuild(page, '3');
        assert.equal((await cacheNames(page)).filter(name => name.includes(base)).length, 1);
        assert.deepEqual(page.problems, []);
        await context.close();
    });
});

describe('without the app', chromiumOnly, () => {
    test('from file:// no worker is registered, nothing more is asked for, and the pages play as before', async () => {
        const { context, page } = await newPage();
        const requests = [];
        page.on('request', request => requests.push(request.url()));
        const warnings = [];
        page.on('console', message => message.type() === 'warning' && warnings.push(message.text()));
        // Each page's calls to register a worker, counted from before its own scripts run (its
        // head asks at once, where it asks at all).
        await context.addInitScript(() => {
            window.registrations = 0;
            const workers = navigator.serviceWorker;
            if (!workers) return;
            const register = workers.register.bind(workers);
            workers.register = (...options) => {
                window.registrations++;
                return register(...options);
            };
        });
        await page.goto(pageUrl('index.html'));
        assert.equal(await page.evaluate(() => window.registrations), 0);
        const drill = drills[0];
        const keys = [' ', '1', 'Enter'];
        await page.goto(pageUrl(`${drill}.html`, `?clock=${clock}`));
        await settle(page);
        await pressKeys(page, keys);
        assert.equal(firstDifference(replay(drill, keys).picture.rgba, await pagePicture(page)), null);
        assert.equal(await page.evaluate(() => window.registrations), 0);
        assert.deepEqual(context.serviceWorkers(), []);
        assert.deepEqual(
            requests.filter(url => !/^(data|blob):/.test(url)),
            [pageUrl('index.html'), pageUrl(`${drill}.html`, `?clock=${clock}`)],
        );
        assert.deepEqual(
            warnings.filter(text => /offline/.test(text)),
            [],
        );
        assert.deepEqual(page.problems, []);
        await context.close();
    });

    test("a SCORM package's page has no manifest, no home-screen tags and no service worker", async () => {
        const drill = drills[0];
        const page = execFileSync(
            'unzip',
            ['-p', join(site, 'scorm', `${drill}-scorm2004.zip`), `${drill}.html`],
            {
                encoding: 'utf8',
                maxBuffer: 1 << 26,
            },
        );
        for (const text of [
            'manifest.webmanifest',
            'apple-touch-icon',
            'apple-mobile-web-app',
            'serviceWorker',
            'service-worker.js',
        ])
            assert.equal(page.includes(text), false, text);
        assert.match(page, /<script id="program" type="application\/octet-stream">/);
    });
});

// Firefox and WebKitGTK as their automation drives them (engines.mjs). No install check: on
// Linux neither Firefox nor WebKitGTK's MiniBrowser installs web apps, and neither driver says
// whether a page could be. The network is cut at the server, as neither driver has a switch
// for it (Playwright's setOffline is Chromium's here).
describe('in Firefox and WebKit', () => {
    for (const name of engines.filter(engine => engine !== 'chromium')) {
        test(`${name}: the worker installs, the pages play offline, and a new build reaches the next visit`, async () => {
            const { base, folder } = server.copy(`in-${name}`);
            const engine = await launchEngine(name);
            const page = await engine.newPage();
            try {
                await firstVisit(page, `${base}index.html`);
                assert.deepEqual(await cacheNames(page), [cacheOf(base, folder)]);
                await server.stop();
                const before = server.served.length;
                try {
                    await playOffline(page, base);
                } finally {
                    await server.start();
                }
                assert.deepEqual(server.served.slice(before), []);

                rebuild(folder, drills, 2);
                await page.goto(`${base}${rebuiltPage(drills)}?clock=${clock}`);
                await showsBuild(page, '2');
                await keepsCaches(page, [cacheOf(base, folder)]);
                // WebKitGTK's WebDriver reports no console, and the engines' logger goes into file:// pages alone.
                if (engineAbilities[name].console) assert.deepEqual(await page.problems(), []);
            } finally {
                await page.close();
                await engine.close();
            }
        });
    }
});
