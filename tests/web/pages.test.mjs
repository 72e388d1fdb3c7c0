// Browser tests of the drills' web pages, each opened from file:// with a fixed clock: the
// picture after a key sequence equals the replay tool's PNG pixel for pixel and the tones
// equal its log, in Chromium, Firefox and WebKitGTK; then, in Chromium, keys, the 4:3 box,
// the caret, the end, one file alone, the index, and no errors.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import {
    assertSameTones,
    clock,
    firstDifference,
    openPage,
    pagePicture,
    pagesAtOnce,
    pageUrl,
    pressKeys,
    readPng,
    replay,
    settle,
    site,
    siteDrills,
    topics,
} from './browser.mjs';
import { engineNames, launchEngine } from './engines.mjs';

const drills = siteDrills();
// The engines to run in (DRILLS_ENGINES: a comma-separated few; all three without it). The
// sections after the main table use Playwright's own pages: they run with Chromium's.
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const chromiumOnly = { skip: !engines.includes('chromium') && 'these run with the Chromium tests' };
const launched = new Map(); // one browser an engine for the whole file
const engineFor = name => {
    if (!launched.has(name)) launched.set(name, launchEngine(name));
    return launched.get(name);
};
let browser; // Chromium's, through Playwright
const scratch = mkdtempSync(join(tmpdir(), 'drills-web-'));

before(async () => {
    if (engines.includes('chromium')) browser = (await engineFor('chromium')).browser;
});
after(async () => {
    for (const engine of launched.values()) await (await engine).close();
    rmSync(scratch, { recursive: true, force: true });
});

async function drillPage(drill, viewport) {
    return openPage(browser, pageUrl(`${drill}.html`, `?clock=${clock}`), viewport);
}

// Key sequences run on every drill: the first screen, a key at it, and an answer of "1".
// Each drill adds its way out (with this clock's problems: wrong answers up to the prompt
// to go on, and no); the colour-code drill also both modes, a wrong answer and F1.
const everyDrill = [[], [' '], [' ', '1', 'Enter']];
const answers = count => Array(count).fill(['1', 'Enter']).flat();
const ownSequences = {
    trelvin: [[' ', ...answers(9), 'n']],
    quastor: [[' ', ...answers(1), '2']],
    bramlin: [[' ', ...answers(4), 'n']],
    vodrick: [[' ', ...answers(4), 'n']],
    halvane: [[' ', ...answers(1), '2']],
    pellatch: [
        ['1'],
        ['1', '1', '0', 'Enter'],
        ['2', '7', 'Enter', '1'],
        ['x', 'F1', '9', '1', 'Backspace', 'Tab', 'Enter'],
        ['3'],
    ],
};

// The main table in each engine: Chromium, Firefox and WebKitGTK (DRILLS_ENGINES: a comma-
// separated few of them; the sections after it are Chromium's alone).
for (const engineName of engines) {
    describe(`in ${engineName}, each page shows what the replay tool shows`, {
        concurrency: pagesAtOnce,
    }, () => {
        let engine;
        before(async () => {
            engine = await engineFor(engineName);
        });
        for (const drill of drills) {
            for (const keys of [...everyDrill, ...(ownSequences[drill] ?? [])]) {
                test(`${drill} after [${keys.join(' ')}]`, async () => {
                    const expected = replay(drill, keys);
                    const page = await engine.newPage();
                    try {
                        await page.goto(pageUrl(`${drill}.html`, `?clock=${clock}`));
                        await settle(page);
                        await pressKeys(page, keys);
                        assert.equal(firstDifference(expected.picture.rgba, await pagePicture(page)), null);
                        assertSameTones(await page.evaluate(() => window.drillStatus.tones), expected.tones);
                        assert.equal(await page.evaluate(() => window.drillStatus.ended), expected.ended);
                        assert.equal(await page.title(), `${topics[drill]} · ${drill}`);
                        assert.deepEqual(await page.problems(), []);
                    } finally {
                        await page.close();
                    }
                });
            }
        }
    });
}

describe('keys', chromiumOnly, () => {
    const drill = drills.includes('pellatch') ? 'pellatch' : drills[0];

    test('a key the menu refuses beeps and leaves the screen as it was', {
        skip: drill !== 'pellatch',
    }, async () => {
        const page = await drillPage(drill);
        const before = await pagePicture(page);
        await pressKeys(page, ['x', '7']);
        assertSameTones(await page.evaluate(() => window.drillStatus.tones), [
            { hz: 800, seconds: 0.25, kind: 'beep' },
            { hz: 800, seconds: 0.25, kind: 'beep' },
        ]);
        assert.equal(firstDifference(before, await pagePicture(page)), null);
        await page.close();
    });

    test("the host's Caps Lock is undone: A typed with it on reaches the drill as a", {
        skip: drill !== 'pellatch',
    }, async () => {
        const expected = replay(drill, ['1', 'a', 'B']);
        const page = await drillPage(drill);
        await pressKeys(page, ['1']);
        // Playwright's keyboard has no Caps Lock state; a dispatched event carries one.
        for (const key of ['A', 'b']) {
            await page.evaluate(
                key => window.dispatchEvent(new KeyboardEvent('keydown', { key, modifierCapsLock: true })),
                key,
            );
            await settle(page);
        }
        assert.equal(firstDifference(expected.picture.rgba, await pagePicture(page)), null);
        await page.close();
    });

    // The bar's button is named by its label (on a narrow bar, its picture alone), which says
    // what it does next.
    const fullScreenButton = (page, label) => page.getByRole('button', { name: label, exact: true });
    const switches = {
        'Alt+Enter': page => page.keyboard.press('Alt+Enter'),
        "the bar's button": async page => {
            const label = await page.evaluate(() =>
                document.fullscreenElement ? 'Exit full screen' : 'Full screen',
            );
            await fullScreenButton(page, label).click();
        },
        "Enter on the bar's button": async page => {
            await page.locator('#full-screen').focus();
            await page.keyboard.press('Enter');
        },
    };
    for (const [way, press] of Object.entries(switches)) {
        test(`${way} switches full screen and back, and never reaches the drill`, async () => {
            const page = await drillPage(drill);
            const before = await pagePicture(page);
            await press(page);
            await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
            assert.equal(await fullScreenButton(page, 'Exit full screen').innerText(), 'Exit full screen');
            await press(page);
            await page.waitForFunction(() => document.fullscreenElement === null);
            assert.equal(await fullScreenButton(page, 'Full screen').innerText(), 'Full screen');
            assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []);
            assert.equal(await page.evaluate(() => window.drillStatus.inputWaits), 1);
            assert.equal(firstDifference(before, await pagePicture(page)), null);
            assert.deepEqual(page.problems, []);
            await page.close();
        });
    }

    test('the page keeps F1 and Backspace from the browser and leaves it Tab and its shortcuts', async () => {
        const page = await drillPage(drill);
        let popups = 0;
        page.context().on('page', () => popups++);
        const url = page.url();
        await page.evaluate(() => {
            window.prevented = {};
            window.addEventListener('keydown', event => {
                window.prevented[(event.ctrlKey ? 'Control+' : '') + event.key] = event.defaultPrevented;
            });
        });
        for (const key of ['F1', 'Backspace', 'Tab']) {
            await page.keyboard.press(key);
            await settle(page);
        }
        // Shortcuts the browser must keep, dispatched to the page only (a real F5 would reload it).
        await page.evaluate(() => {
            for (const [key, ctrlKey] of [
                ['F5', false],
                ['F11', false],
                ['F12', false],
                ['r', true],
                ['w', true],
            ])
                window.dispatchEvent(new KeyboardEvent('keydown', { key, ctrlKey, cancelable: true }));
        });
        assert.deepEqual(await page.evaluate(() => window.prevented), {
            F1: true,
            Backspace: true,
            Tab: false,
            F5: false,
            F11: false,
            F12: false,
            'Control+r': false,
            'Control+w': false,
        });
        assert.equal(popups, 0);
        assert.equal(page.url(), url);
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});

describe('sound', chromiumOnly, () => {
    const drill = 'pellatch';
    // The refused key's beep, on the real clock: how long the drill waited for it, and the
    // frames of sound the page gave to WebAudio.
    async function refusedKeyBeep(page) {
        await page.evaluate(() =>
            window.addEventListener(
                'keydown',
                () => {
                    window.keyDown = performance.now();
                },
                { once: true },
            ),
        );
        await pressKeys(page, ['x']);
        return page.evaluate(() => ({
            waited: performance.now() - window.keyDown,
            frames: window.drillStatus.soundFrames,
            tones: window.drillStatus.tones,
        }));
    }

    test('a beep plays through WebAudio, and the drill waits for it', {
        skip: !drills.includes(drill),
    }, async () => {
        const page = await openPage(browser, pageUrl(`${drill}.html`, '?test'));
        await page.keyboard.press('Shift'); // a key, so sound may start, that the drill never sees
        await page.waitForFunction(() => window.drillStatus.audio === 'running');
        const beep = await refusedKeyBeep(page);
        assertSameTones(beep.tones, [{ hz: 800, seconds: 0.25, kind: 'beep' }]);
        assert.equal(beep.frames, 0.25 * 44100);
        // The drill goes on as the sound's last 30 ms play, so that a next tone follows it at once.
        assert.ok(beep.waited >= 220, `the drill went on after ${beep.waited} ms`);
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    // Tones that follow each other in the replay, with no key between them, follow each other
    // in WebAudio sample for sample: each is its length in frames, and starts on the frame
    // where the last one ended. A page that was held up (a busy machine) past the end of the
    // sound it had queued starts afresh and says so; only such a tone may come after a gap.
    for (const drill of drills) {
        test(`${drill}'s tones after an answer play back to back through WebAudio`, async () => {
            const keys = [' ', '1', 'Enter'];
            const expected = replay(drill, keys).tones;
            const page = await drillPage(drill);
            await page.keyboard.press('Shift');
            await page.waitForFunction(() => window.drillStatus.audio === 'running');
            await pressKeys(page, keys);
            const tones = await page.evaluate(() => window.drillStatus.tones);
            assertSameTones(tones, expected);
            for (let i = 0; i < tones.length; i++) {
                if (tones[i].startFrame === undefined) continue;
                assert.ok(
                    Math.abs(tones[i].frames - tones[i].seconds * 44100) <= 1,
                    `tone ${i}: ${tones[i].frames} frames`,
                );
                const follows =
                    i > 0 &&
                    !expected[i].afterInput &&
                    Math.abs(expected[i - 1].start + expected[i - 1].seconds - expected[i].start) < 1e-6;
                if (follows && tones[i - 1].startFrame !== undefined && !tones[i].fresh) {
                    assert.equal(
                        tones[i].startFrame,
                        tones[i - 1].startFrame + tones[i - 1].frames,
                        `tone ${i} after a gap`,
                    );
                }
            }
            assert.deepEqual(page.problems, []);
            await page.close();
        });
    }

    test('without Web Audio the beep keeps its time in silence', {
        skip: !drills.includes(drill),
    }, async () => {
        const context = await browser.newContext();
        await context.addInitScript(() => {
            delete window.AudioContext;
        });
        const page = await context.newPage();
        const problems = [];
        page.on('pageerror', error => problems.push(error.message));
        await page.goto(pageUrl(`${drill}.html`, '?test'));
        await settle(page);
        const beep = await refusedKeyBeep(page);
        assertSameTones(beep.tones, [{ hz: 800, seconds: 0.25, kind: 'beep' }]);
        assert.equal(beep.frames, 0);
        assert.ok(beep.waited >= 250, `the drill went on after ${beep.waited} ms`);
        assert.deepEqual(problems, []);
        await context.close();
    });
});

describe('the picture', chromiumOnly, () => {
    const drill = drills.includes('pellatch') ? 'pellatch' : drills[0];

    // The largest centred 4:3 box of the window above the page's bar, on whole pixels, black
    // around it: in a window opened at that size, and in one resized to it from 960 x 720.
    const sizes = [
        [960, 720],
        [1280, 720],
        [700, 900],
        [1000, 1000],
        [640, 480],
        [333, 250],
    ];
    for (const [[width, height], resized] of [
        ...sizes.map(size => [size, false]),
        [[1280, 720], true],
        [[333, 250], true],
    ]) {
        test(`a ${width} x ${height} window${resized ? ', resized to that,' : ''} shows the picture in its 4:3 box`, async () => {
            // The box the picture should have in the window less the bar's height, and the one it has.
            const boxes = () => {
                const rect = id => document.getElementById(id).getBoundingClientRect();
                const [screen, bar] = [rect('screen'), rect('bar')];
                const [width, height] = [window.innerWidth, Math.round(bar.top)];
                const boxWidth = width * 3 >= height * 4 ? Math.floor((height * 4) / 3) : width;
                const boxHeight = width * 3 >= height * 4 ? height : Math.floor((width * 3) / 4);
                return {
                    expected: {
                        x: Math.floor((width - boxWidth) / 2),
                        y: Math.floor((height - boxHeight) / 2),
                        width: boxWidth,
                        height: boxHeight,
                    },
                    found: { x: screen.x, y: screen.y, width: screen.width, height: screen.height },
                    bar: { bottom: bar.bottom, width: bar.width, short: bar.height <= 2 * 48 },
                };
            };
            const page = await drillPage(drill, resized ? undefined : { width, height });
            if (resized) {
                await page.setViewportSize({ width, height });
                // The page lays itself out again at the resize event, before the next frame.
                await page.waitForFunction(
                    `(() => { const b = (${boxes})(); return innerWidth === ${width} && ` +
                        'JSON.stringify(b.expected) === JSON.stringify(b.found); })()',
                );
            }
            const { expected, found: box, bar } = await page.evaluate(boxes);
            assert.deepEqual(box, expected);
            assert.deepEqual(bar, { bottom: height, width, short: true }); // one or two lines of buttons across the foot of the window
            const shot = readPng(await page.screenshot());
            const source = await pagePicture(page);
            const pixel = (rgba, w, x, y) => Array.from(rgba.subarray((y * w + x) * 4, (y * w + x) * 4 + 3));
            // Centres of logical pixels in flat areas keep their colour; outside the box is black.
            for (const [x, y] of [
                [320, 300],
                [10, 300],
                [630, 340],
                [10, 75],
            ]) {
                const sx = Math.floor(box.x + ((x + 0.5) * box.width) / 640);
                const sy = Math.floor(box.y + ((y + 0.5) * box.height) / 350);
                assert.deepEqual(
                    pixel(shot.rgba, width, sx, sy),
                    pixel(source, 640, x, y),
                    `logical pixel (${x}, ${y})`,
                );
            }
            if (box.x > 0) assert.deepEqual(pixel(shot.rgba, width, 0, height >> 1), [0, 0, 0]);
            if (box.y > 0) assert.deepEqual(pixel(shot.rgba, width, width >> 1, 0), [0, 0, 0]);
            assert.deepEqual(page.problems, []);
            await page.close();
        });
    }

    test('a line input shows a caret over the picture, a key wait none', {
        skip: drill !== 'pellatch',
    }, async () => {
        const page = await drillPage(drill);
        const caret = () =>
            page.evaluate(() => {
                const element = document.getElementById('caret');
                return element.hidden ? null : { left: element.style.left, top: element.style.top };
            });
        assert.equal(await caret(), null); // the menu waits for one key
        await pressKeys(page, ['1']);
        const first = await caret();
        assert.notEqual(first, null);
        await pressKeys(page, ['4']);
        const second = await caret();
        assert.equal(parseFloat(second.left) - parseFloat(first.left), 1.25); // one cell on
        assert.equal(second.top, first.top);
        await pressKeys(page, ['Enter']);
        assert.equal(await caret(), null);
        await page.close();
    });
});

describe('the end', chromiumOnly, () => {
    test('a drill that ends leaves its cleared screen and offers to start again or go back', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await drillPage('pellatch');
        await pressKeys(page, ['3']);
        assert.equal(await page.evaluate(() => window.drillStatus.ended), true);
        assert.equal(await page.locator('#end').isVisible(), true);
        assert.match(await page.locator('#end').innerText(), /^Resistor colour code: the drill has ended\./);
        assert.equal(await page.locator('#to-list').getAttribute('href'), 'index.html');
        const picture = await pagePicture(page);
        assert.ok(
            picture.every((value, i) => (i % 4 === 3 ? value === 255 : value === 0)),
            'the screen is cleared to black',
        );
        await page.waitForFunction(() => window.drillStatus.endKeysTaken); // a second after the end
        await page.keyboard.press('Enter'); // starts it again
        await page.waitForFunction(() => window.drillStatus?.waiting && !window.drillStatus.ended);
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});

describe('the URL query', chromiumOnly, () => {
    test('the page takes its options without a word, and warns once of each name it does not take', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await browser.newPage();
        const warnings = [];
        page.on('console', message => message.type() === 'warning' && warnings.push(message.text()));
        await page.goto(
            pageUrl('pellatch.html', `?clock=${clock}&test&band-names=0&x&=&lang=en&x=1&band-names=maybe&x`),
        );
        await settle(page);
        await pressKeys(page, ['1']);
        assert.equal(firstDifference(replay('pellatch', ['1']).picture.rgba, await pagePicture(page)), null); // no names
        assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []); // the tones are logged
        assert.deepEqual(warnings, [
            [
                "pellatch: the page takes no option 'x'; ignored",
                "pellatch: the page takes no option ''; ignored",
                "pellatch: the page takes no option 'lang'; ignored",
                "pellatch: the page's option 'band-names' takes nothing, 1 or true (on), 0 or false (off), not 'maybe'; ignored",
            ].join('\n'),
        ]);
        await page.close();
    });

    test('a query of 20 000 names is one warning, and the drill starts', async () => {
        const page = await browser.newPage();
        const warnings = [];
        page.on('console', message => message.type() === 'warning' && warnings.push(message.text()));
        await page.goto(pageUrl(`${drills[0]}.html`, `?${Array(20000).fill('x').join('&')}`));
        await settle(page);
        assert.deepEqual(warnings, [`${drills[0]}: the page takes no option 'x'; ignored`]);
        assert.equal(await page.evaluate(() => window.drillStatus.tones), undefined); // no ?test, no ?clock
        await page.close();
    });
});

// A learning platform's page on one origin framing the drill's page from another, both
// served through the browser's request routing.
async function framedPage(drill, frameAttributes = '') {
    const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
    const page = await context.newPage();
    page.problems = [];
    page.on('pageerror', error => page.problems.push(error.message));
    await page.route('http://platform.test/**', route =>
        route.fulfill({
            contentType: 'text/html',
            body: `<!doctype html><title>platform</title><input id="search" aria-label="Search">
               <iframe id="content" ${frameAttributes} style="width: 960px; height: 700px"
                       src="http://drills.test/${drill}.html?clock=${clock}"></iframe>`,
        }),
    );
    await page.route('http://drills.test/**', route =>
        route.fulfill({
            contentType: 'text/html',
            body: readFileSync(join(site, new URL(route.request().url()).pathname.slice(1))),
        }),
    );
    await page.goto('http://platform.test/course.html');
    const frame = await (await page.waitForSelector('#content')).contentFrame();
    await settle(frame);
    return { context, page, frame };
}

describe("in a learning platform's frame", chromiumOnly, () => {
    const drill = drills.includes('pellatch') ? 'pellatch' : drills[0];
    const focusNote = frame => frame.locator('#focus-note');

    // The first click or tap anywhere gives the drill the keys: on the picture, and on the
    // bar's buttons, which themselves never take the focus.
    for (const target of ['#picture', '#sound', '#show-keys', '#focus-note']) {
        test(`until the student clicks the frame the page says so; a click on ${target} gives the drill its keys`, async () => {
            const { context, page, frame } = await framedPage(drill);
            try {
                assert.equal(await focusNote(frame).innerText(), 'Click or tap the drill to start');
                // The note is in the title's place; the title stays, a pixel, for screen readers.
                assert.ok((await frame.locator('#bar h1').boundingBox()).width <= 1);
                await page.evaluate(() => {
                    window.platformKeys = [];
                    addEventListener('keydown', event => window.platformKeys.push(event.key));
                });
                await page.keyboard.press('1'); // goes to the platform's page, not the drill
                await page.waitForFunction(() => window.platformKeys.join() === '1');
                assert.equal(await frame.evaluate(() => window.drillStatus.inputWaits), 1);
                // At the place, as a student clicks: the note itself gives way to the title.
                const box = await frame.locator(target).boundingBox();
                await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
                await frame.waitForFunction(() => !document.body.classList.contains('unfocused'));
                assert.equal(await focusNote(frame).isVisible(), false);
                assert.equal(await frame.locator('#bar h1').isVisible(), true);
                await page.keyboard.press('1');
                await settle(frame);
                assert.equal(
                    firstDifference(replay(drill, ['1']).picture.rgba, await pagePicture(frame)),
                    null,
                );
                // Focus elsewhere (the platform's search box): the note again.
                await page.focus('#search');
                await frame.waitForFunction(() => document.body.classList.contains('unfocused'));
                assert.deepEqual(page.problems, []);
            } finally {
                await context.close();
            }
        });
    }

    test('where the frame may go full screen, and only there, the button shows and Alt+Enter asks for it', async () => {
        for (const [attributes, allowed] of [
            ['', false],
            ['allow="fullscreen"', true],
            ['allowfullscreen', true],
        ]) {
            const { context, page, frame } = await framedPage(drill, attributes);
            try {
                assert.equal(await frame.locator('#full-screen').isVisible(), allowed, attributes);
                // What the page asks that its frame forbids, as the browser reports and logs it.
                const logged = [];
                page.on(
                    'console',
                    message => /permissions policy/i.test(message.text()) && logged.push(message.text()),
                );
                await frame.evaluate(() => {
                    window.violations = new ReportingObserver(() => {}, {
                        types: ['permissions-policy-violation'],
                    });
                    window.violations.observe();
                });
                const box = await frame.locator('#picture').boundingBox();
                await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
                await frame.waitForFunction(() => !document.body.classList.contains('unfocused'));
                await page.keyboard.press('Alt+Enter');
                if (allowed) {
                    await frame.waitForFunction(
                        () => document.fullscreenElement === document.documentElement,
                    );
                } else {
                    // Keys are handled in turn: once the drill has taken the next, Alt+Enter was handled.
                    const waits = await frame.evaluate(() => window.drillStatus.inputWaits);
                    await page.keyboard.press('1');
                    await frame.waitForFunction(waits => window.drillStatus.inputWaits > waits, waits);
                    assert.equal(await frame.evaluate(() => document.fullscreenElement), null);
                }
                assert.deepEqual(
                    await frame.evaluate(() =>
                        window.violations.takeRecords().map(report => report.body.message),
                    ),
                    [],
                    attributes,
                );
                assert.deepEqual(logged, [], attributes);
            } finally {
                await context.close();
            }
        }
    });
});

describe('one file', chromiumOnly, () => {
    for (const drill of drills) {
        test(`${drill}.html alone in a folder runs from file:// and asks for nothing else`, async () => {
            const folder = mkdtempSync(join(scratch, 'alone-'));
            copyFileSync(join(site, `${drill}.html`), join(folder, `${drill}.html`));
            const url = pathToFileURL(join(folder, `${drill}.html`)).href;
            const page = await browser.newPage();
            const requests = [];
            page.on('request', request => requests.push(request.url()));
            page.problems = [];
            page.on('pageerror', error => page.problems.push(error.message));
            await page.goto(url);
            await settle(page);
            assert.equal(new URL(page.url()).protocol, 'file:');
            assert.deepEqual(
                requests.filter(address => !address.startsWith('data:') && !address.startsWith('blob:')),
                [url],
            );
            assert.ok((await page.evaluate(() => window.drillStatus.presents)) > 0);
            assert.deepEqual(page.problems, []);
            await page.close();
        });
    }
});

describe('the index', chromiumOnly, () => {
    test('lists every drill with its picture, and opens it', async () => {
        const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
        const problems = [];
        page.on('console', message => message.type() === 'error' && problems.push(message.text()));
        page.on('pageerror', error => problems.push(error.message));
        await page.goto(pageUrl('index.html'));
        const links = await page.locator('a.drill').evaluateAll(elements =>
            elements.map(element => ({
                href: element.getAttribute('href'),
                picture: element.querySelector('img').naturalWidth,
            })),
        );
        assert.deepEqual(
            links,
            drills.map(drill => ({ href: `${drill}.html`, picture: 640 })),
        );
        await page.locator('a.drill').first().click();
        await settle(page);
        assert.equal(await page.title(), `${topics[drills[0]]} · ${drills[0]}`);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('says what each picture shows, and its checkbox names the bands of the colour-code drill', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await browser.newPage();
        await page.goto(pageUrl('index.html'));
        const alts = await page.locator('a.drill img').evaluateAll(images => images.map(image => image.alt));
        assert.deepEqual(
            alts.map(alt => alt.startsWith('First screen of ')),
            drills.map(() => true),
        );
        const link = page.locator('a.drill[href^="pellatch.html"]');
        await page.getByLabel('Name the band colours').check();
        assert.equal(await link.getAttribute('href'), 'pellatch.html?band-names');
        await page.getByLabel('Name the band colours').uncheck();
        assert.equal(await link.getAttribute('href'), 'pellatch.html');
        await page.close();
        // The page with the option, against the replay tool with it.
        const keys = ['1'];
        const expected = replay('pellatch', keys, ['--band-names']);
        const named = await openPage(browser, pageUrl('pellatch.html', `?band-names&clock=${clock}`));
        await pressKeys(named, keys);
        assert.equal(firstDifference(expected.picture.rgba, await pagePicture(named)), null);
        assert.notEqual(
            firstDifference(replay('pellatch', keys).picture.rgba, await pagePicture(named)),
            null,
        );
        assert.deepEqual(named.problems, []);
        await named.close();
    });
});
