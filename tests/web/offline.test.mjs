// The app never breaks offline, whatever stops it on its way in: each case ends with the
// server stopped (the network down) and every page of the copy loaded from the browser alone,
// each drill's first screen equal to the replay tool's.
//   - an install cut off by killing the browser while the server holds one page back; then
//     a visit online and one offline;
//   - the same during an update: build 1 stays whole until build 2 is whole;
//   - the caches deleted under the living worker (as DevTools' Clear storage or another app of
//     the origin does): one visit online refills them;
//   - a copy that differs from its build (a page edited by hand; a new build copied in text
//     mode, its line ends CRLF): the index says so, the console names the first such file,
//     and an installed build goes on working;
//   - the browser asked to keep the app's storage once it is installed.
// A browser is killed in Chromium and Firefox, which keep a profile across launches;
// WebKitGTK's WebDriver starts every session with empty storage, so there the cases are those
// of one session.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { clock, firstDifference, pagePicture, replay, settle, siteDrills } from './browser.mjs';
import { engineAbilities, engineNames, launchEngine } from './engines.mjs';
import { cacheOf, rebuild, rebuiltPage, startSiteServer, workerOf } from './site_server.mjs';

const drills = siteDrills();
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const scratch = mkdtempSync(join(tmpdir(), 'drills-offline-'));
const differs =
    'This copy of the drills differs from its build and will not work offline: copy the folder again as files';
let server;

before(async () => {
    server = await startSiteServer();
});
after(async () => {
    await server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The first visit: the page, then the service worker in control of it (every file cached).
async function firstVisit(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

// How many files the cache holds (-1: there is no such cache).
const cachedFiles = (page, name) =>
    page.evaluate(
        async name => ((await caches.has(name)) ? (await (await caches.open(name)).keys()).length : -1),
        name,
    );
const folderCaches = (page, base) =>
    page.evaluate(
        async base => (await caches.keys()).filter(name => name.includes(` ${base} `)).sort(),
        base,
    );

// Until check() holds, asked every 100 ms for up to 30 s; a page being replaced meanwhile (a
// reload into a new build) is asked again.
async function until(what, check) {
    for (const deadline = Date.now() + 30000; Date.now() < deadline; ) {
        try {
            if (await check()) return;
        } catch {
            // the page is being replaced
        }
        await new Promise(resolve => setTimeout(resolve, 100));
    }
    assert.fail(`never ${what}`);
}
const waitForCached = (page, name, count) =>
    until(`${count} files in ${name}`, async () => (await cachedFiles(page, name)) === count);

// With the server stopped: the index lists every drill, every drill page shows its first
// screen as the replay does, the class report opens, and the rebuilt page is of build mark
// (null: the first build).
async function playsEveryPage(page, base, mark = null) {
    await server.stop();
    try {
        await page.goto(base);
        assert.equal(await page.evaluate(() => document.querySelectorAll('a.drill').length), drills.length);
        for (const drill of drills) {
            await page.goto(`${base}${drill}.html?clock=${clock}`);
            await settle(page);
            assert.equal(
                firstDifference(replay(drill, []).picture.rgba, await pagePicture(page)),
                null,
                drill,
            );
        }
        await page.goto(`${base}report.html`);
        assert.equal(await page.evaluate(() => document.querySelector('h1') !== null), true, 'report.html');
        await page.goto(`${base}${rebuiltPage(drills)}`);
        assert.equal(
            await page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? null),
            mark,
        );
    } finally {
        await server.start();
    }
}

// A browser with a profile of its own, and its page; kill() ends it as a power cut would.
async function launchWithProfile(name, profile) {
    const engine = await launchEngine(name, { profile });
    return { engine, page: await engine.newPage() };
}

// WebKitGTK's WebDriver starts every session with empty storage: a browser started again
// there has nothing of the install it was killed in.
const noProfile = name =>
    name === 'webkit' && { skip: "WebKitGTK's WebDriver starts every session with empty storage" };

describe('a browser killed while the app installs', () => {
    for (const name of engines) {
        test(
            `${name}: a first install cut off with one page held back is made whole at the next visit online`,
            noProfile(name),
            async () => {
                const { base, folder, path } = server.copy(`cut-${name}`);
                const profile = join(scratch, `cut-${name}`);
                const heldPage = `${drills.at(-1)}.html`;
                const held = server.holdBack(`${path}${heldPage}`);
                let { engine, page } = await launchWithProfile(name, profile);
                try {
                    await page.goto(`${base}index.html`);
                    await held.arrived;
                    await waitForCached(page, cacheOf(base, folder), workerOf(folder).files.length - 1);
                    await engine.kill();
                    held.release();

                    ({ engine, page } = await launchWithProfile(name, profile));
                    await firstVisit(page, `${base}index.html`);
                    await playsEveryPage(page, base);
                } finally {
                    held.release();
                    await engine.close();
                }
            },
        );

        test(
            `${name}: an update cut off with one page held back keeps build 1 whole until build 2 is whole`,
            noProfile(name),
            async () => {
                const { base, folder, path } = server.copy(`update-${name}`);
                const profile = join(scratch, `update-${name}`);
                let { engine, page } = await launchWithProfile(name, profile);
                let held = null;
                try {
                    await firstVisit(page, `${base}index.html`);
                    const first = cacheOf(base, folder);
                    rebuild(folder, drills, 2);
                    const second = cacheOf(base, folder);
                    held = server.holdBack(`${path}${rebuiltPage(drills)}`);
                    await page.goto(`${base}index.html`); // the visit after which the browser looks for a new build
                    await held.arrived;
                    await waitForCached(page, second, workerOf(folder).files.length - 1);
                    await engine.kill();

                    ({ engine, page } = await launchWithProfile(name, profile));
                    await playsEveryPage(page, base); // build 1, offline
                    assert.deepEqual(await folderCaches(page, base), [first, second].sort());
                    assert.equal(await cachedFiles(page, first), workerOf(folder).files.length);

                    held.release();
                    await page.goto(`${base}index.html`);
                    await until(
                        'build 1 replaced by build 2',
                        async () =>
                            JSON.stringify(await folderCaches(page, base)) === JSON.stringify([second]),
                    );
                    await playsEveryPage(page, base, '2');
                } finally {
                    held?.release();
                    await engine.close();
                }
            },
        );
    }
});

describe('caches deleted under the living worker', () => {
    for (const name of engines) {
        test(`${name}: one visit online refills every file, and then every page plays offline`, async () => {
            const { base, folder } = server.copy(`cleared-${name}`);
            const engine = await launchEngine(name);
            const page = await engine.newPage();
            try {
                await firstVisit(page, `${base}index.html`);
                await page.evaluate(async () => {
                    for (const name of await caches.keys()) await caches.delete(name);
                });
                await page.goto(`${base}${drills[0]}.html?clock=${clock}`);
                await settle(page);
                await waitForCached(page, cacheOf(base, folder), workerOf(folder).files.length);
                await playsEveryPage(page, base);
                if (engineAbilities[name].console) assert.deepEqual(await page.problems(), []);
            } finally {
                await page.close();
                await engine.close();
            }
        });
    }
});

// Every text file of a folder with CRLF line ends, as a text-mode FTP copy leaves them.
function crlfCopy(folder) {
    for (const entry of readdirSync(folder, { recursive: true })) {
        const file = join(folder, entry);
        if (!statSync(file).isFile() || !/\.(html|js|webmanifest|txt)$/.test(file)) continue;
        writeFileSync(file, readFileSync(file, 'latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
    }
}

describe('a copy that differs from its build', () => {
    for (const name of engines) {
        for (const { what, first, installed, change } of [
            {
                what: 'a page edited by hand',
                first: `${drills[1]}.html`,
                installed: false,
                change: folder => {
                    const file = join(folder, `${drills[1]}.html`);
                    writeFileSync(
                        file,
                        readFileSync(file, 'utf8').replace('</title>', ' (our school)</title>'),
                    );
                },
            },
            {
                what: 'a new build copied in text mode (CRLF) over an installed one',
                first: 'index.html',
                installed: true,
                change: folder => {
                    rebuild(folder, drills, 2);
                    crlfCopy(folder);
                },
            },
        ]) {
            test(`${name}: ${what}: the index says so, the console names ${first}`, async () => {
                const { base, folder } = server.copy(`differs-${name}-${installed ? 'installed' : 'new'}`);
                const engine = await launchEngine(name);
                const page = await engine.newPage();
                try {
                    if (installed) await firstVisit(page, `${base}index.html`);
                    const build1 = cacheOf(base, folder);
                    change(folder);
                    await page.goto(`${base}index.html`);
                    await page.waitForFunction(
                        text => document.getElementById('app-note')?.textContent === text,
                        differs,
                        { timeout: 30000, polling: 100 },
                    );
                    if (engineAbilities[name].console)
                        assert.deepEqual(await page.problems(), [
                            `console: The drills will not work offline: ${first} is not the file of this build (copy the folder again as files)`,
                        ]);
                    if (installed) {
                        // What the failed install kept of build 2 is never used: build 1's cache is whole.
                        assert.equal(await cachedFiles(page, build1), workerOf(folder).files.length);
                        await playsEveryPage(page, base);
                    } else {
                        assert.equal(
                            await page.evaluate(async () =>
                                Boolean((await navigator.serviceWorker.getRegistration())?.active),
                            ),
                            false,
                        );
                    }
                } finally {
                    await page.close();
                    await engine.close();
                }
            });
        }
    }
});

// Firefox keeps a site's storage when the site asks and its prompt is answered (engines.mjs
// answers it), so that persisted() turns true only after the page's request. Chromium decides
// by itself (an installed app, the site's use) whether it is asked or not, and WebKitGTK's
// MiniBrowser keeps no page's storage: neither can tell whether a page asked.
describe('the app kept', () => {
    for (const name of engines) {
        const noJudge = name !== 'firefox' && { skip: `${name} cannot tell whether a page asked` };
        test(`${name}: once installed, the browser is asked to keep its storage`, noJudge, async () => {
            const { base } = server.copy(`kept-${name}`);
            const engine = await launchEngine(name);
            const page = await engine.newPage();
            try {
                await firstVisit(page, `${base}index.html`);
                await until('the storage kept', () => page.evaluate(() => navigator.storage.persisted()));
            } finally {
                await page.close();
                await engine.close();
            }
        });
    }
});
