// Every student can do every drill's page: axe-core finds nothing wrong on any page in any
// state of one table, the keyboard alone reaches every control and comes back to the drill
// (these two in Chromium, Firefox and WebKitGTK), and nothing of the page is cut, wrapped or
// overlapping from a small phone to a laptop, held either way, with the keypad and without
// (in Chromium, whose automation resizes a page in place).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
    axeViolations,
    clock,
    eachAtOnce,
    firstDifference,
    keyScript,
    openPage,
    pagePicture,
    pagesAtOnce,
    pageUrl,
    pressKeys,
    replay,
    replayTool,
    settle,
    siteDrills,
} from './browser.mjs';
import { engineNames, launchEngine } from './engines.mjs';

const drills = siteDrills();
// The engines to run in (DRILLS_ENGINES: a comma-separated few; all three without it).
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const chromiumOnly = { skip: !engines.includes('chromium') && 'these run with the Chromium tests' };
const launched = new Map(); // one browser an engine for the whole file
const engineFor = name => {
    if (!launched.has(name)) launched.set(name, launchEngine(name));
    return launched.get(name);
};
let browser; // Chromium's, through Playwright

before(async () => {
    if (engines.includes('chromium')) browser = (await engineFor('chromium')).browser;
});
after(async () => {
    for (const engine of launched.values()) await (await engine).close();
});

// The keys that lead each drill to each state of the table, with this clock's problems: a
// line wait (its answer entry, with the most keys on the keypad; the series circuits have
// none), a wait for one key of a few, a wrong try and the wait after it, and the drill's end.
const answers = count => Array(count).fill(['1', 'Enter']).flat();
const roads = {
    trelvin: {
        line: [' '],
        key: [' ', ...answers(9)],
        wrong: [' ', '1', 'Enter'],
        end: [' ', ...answers(9), 'n'],
    },
    quastor: {
        line: [' '],
        key: [' ', ...answers(1)],
        wrong: [' ', '1', 'Enter'],
        end: [' ', ...answers(1), '2'],
    },
    bramlin: {
        line: [' '],
        key: [' ', ...answers(4)],
        wrong: [' ', '1', 'Enter'],
        end: [' ', ...answers(4), 'n'],
    },
    vodrick: { key: [' '], wrong: [' ', '1'], end: [' ', ...answers(4), 'n'] },
    halvane: {
        line: [' '],
        key: [' ', ...answers(1)],
        wrong: [' ', '1', 'Enter'],
        end: [' ', ...answers(1), '2'],
    },
    pellatch: { line: ['1'], key: ['2'], wrong: ['1', '1', 'Enter'], end: ['1', '1', 'Enter', '2', '3'] },
};

// What is wrong with the page's layout now: a box off the screen, two boxes over each other,
// a control whose words are cut or wrap onto a second line, a page that scrolls.
function layoutFaults() {
    const faults = [];
    // Shown: laid out, and bigger than the pixel that a text kept for screen readers alone takes.
    const shown = element => element.getClientRects().length > 0 && element.getBoundingClientRect().width > 1;
    const name = element =>
        element.dataset.key !== undefined
            ? `key ${JSON.stringify(element.dataset.key)}`
            : element.id
              ? `#${element.id}`
              : element.tagName.toLowerCase();
    const controls = [...document.querySelectorAll('#keys button, #bar button, #bar a')].filter(shown);
    const boxes = [document.getElementById('screen'), document.querySelector('#bar h1'), ...controls]
        .filter(shown)
        .map(element => ({ element, box: element.getBoundingClientRect() }));
    for (const { element, box } of boxes) {
        if (
            box.left < -0.5 ||
            box.top < -0.5 ||
            box.right > innerWidth + 0.5 ||
            box.bottom > innerHeight + 0.5
        )
            faults.push(`${name(element)} is off the screen`);
        if (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1)
            faults.push(`${name(element)} is cut`);
    }
    for (const [i, a] of boxes.entries())
        for (const b of boxes.slice(i + 1))
            if (
                a.box.left < b.box.right - 0.5 &&
                b.box.left < a.box.right - 0.5 &&
                a.box.top < b.box.bottom - 0.5 &&
                b.box.top < a.box.bottom - 0.5
            )
                faults.push(`${name(a.element)} and ${name(b.element)} overlap`);
    // Words on one line: the boxes of a control's text all start on its first line (lines of
    // a tight line height overlap a little).
    for (const element of controls) {
        const range = document.createRange();
        range.selectNodeContents(element);
        const rects = [...range.getClientRects()]
            .filter(rect => rect.width > 0)
            .sort((a, b) => a.top - b.top);
        if (rects.some(rect => rect.top > rects[0].top + rects[0].height / 2))
            faults.push(`${name(element)} wraps`);
    }
    const page = document.scrollingElement;
    if (page.scrollWidth > innerWidth || page.scrollHeight > innerHeight) faults.push('the page scrolls');
    return faults;
}

for (const engineName of engines) {
    describe(`in ${engineName}`, () => {
        let engine;
        before(async () => {
            engine = await engineFor(engineName);
        });

        // One table: every drill in each of its states, with and without the keypad, and the
        // index; its pages at once (the keyboard's walk after them has the browser to itself).
        const states = ['first screen', 'line', 'key', 'wrong', 'end'];
        describe('every page', { concurrency: pagesAtOnce }, () => {
            for (const drill of drills.filter(name => roads[name])) {
                test(`axe-core finds nothing on ${drill}'s page in any state, with the keypad or without`, async () => {
                    const cases = states
                        .filter(name => name === 'first screen' || roads[drill][name])
                        .flatMap(state => [false, true].map(keypad => [state, keypad]));
                    const found = await eachAtOnce(cases, async ([state, keypad]) => {
                        const page = await engine.newPage();
                        try {
                            await page.goto(pageUrl(`${drill}.html`, `?clock=${clock}`));
                            await settle(page);
                            if (keypad) await page.click('#show-keys');
                            await pressKeys(page, roads[drill][state] ?? []);
                            const violations = (await axeViolations(page)).map(
                                violation => `${state}${keypad ? ', keypad' : ''}: ${violation}`,
                            );
                            assert.deepEqual(await page.problems(), []);
                            return violations;
                        } finally {
                            await page.close();
                        }
                    });
                    assert.equal(found.flat().join('\n'), '');
                });
            }
            test('axe-core finds nothing on the index', async () => {
                const page = await engine.newPage();
                try {
                    await page.goto(pageUrl('index.html'));
                    assert.equal((await axeViolations(page)).join('\n'), '');
                } finally {
                    await page.close();
                }
            });
        });

        test('the keyboard alone: Tab reaches every control and the keypad, Escape comes back to the drill, and the drill still gets its keys', {
            skip: !drills.includes('trelvin'),
        }, async () => {
            const page = await engine.newPage();
            // Where the focus is: the control's id, a key of the keypad, or the drill's picture.
            const focus = () =>
                page.evaluate(() => {
                    const element = document.activeElement;
                    if (element.dataset.key !== undefined) return `key ${element.dataset.key}`;
                    return element === document.body || element === document.documentElement
                        ? 'nothing'
                        : `#${element.id}`;
                });
            const pressed = id =>
                page.evaluate(id => document.getElementById(id).getAttribute('aria-pressed'), id);
            const focusOn = selector =>
                page.evaluate(selector => document.querySelector(selector).focus(), selector);
            try {
                await page.goto(pageUrl('trelvin.html', `?clock=${clock}`));
                await settle(page);
                const firstScreen = await pagePicture(page);
                // Tab first goes to the picture, then on to the Keypad button; Enter presses it.
                await page.keyboard.press('Tab');
                assert.equal(await focus(), '#picture');
                for (let i = 0; i < 10 && (await focus()) !== '#show-keys'; i++)
                    await page.keyboard.press('Tab');
                await page.keyboard.press('Enter');
                assert.equal(await pressed('show-keys'), 'true');
                // None of it went to the drill: the first Tab is no "press any key".
                assert.equal(firstDifference(firstScreen, await pagePicture(page)), null);
                assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []);
                await page.keyboard.press('Escape');
                assert.equal(await focus(), '#picture');

                // Enter on a focused key of the keypad goes on, as that key; the focus stays on the keypad.
                await focusOn('#keys button[data-key=" "]');
                await page.keyboard.press('Enter');
                await settle(page);
                assert.match(await focus(), /^key /);
                // A digit typed on a control answers; Enter and Space on the page's mute button
                // press it, and never reach the drill.
                await focusOn('#sound');
                await pressKeys(page, ['5']);
                const soundIs = state =>
                    page.waitForFunction(
                        state => document.getElementById('sound').getAttribute('aria-pressed') === state,
                        state,
                        { timeout: 5000, polling: 10 },
                    );
                await page.keyboard.press('Enter');
                await soundIs('false');
                await page.keyboard.press(' ');
                await soundIs('true');
                assert.equal(
                    firstDifference(replay('trelvin', [' ', '5']).picture.rgba, await pagePicture(page)),
                    null,
                );
                // No single letter is the page's: M is the drill's, typed. Alt+M mutes wherever
                // the focus is, says so, and is no key of the drill's.
                await page.keyboard.press('Escape');
                assert.equal(await focus(), '#picture');
                await pressKeys(page, ['m']);
                assert.equal(
                    await page.evaluate(() => document.getElementById('sound').getAttribute('aria-pressed')),
                    'true',
                );
                await page.keyboard.press('Alt+m');
                await soundIs('false');
                await page.waitForFunction(
                    () => document.getElementById('said-politely').textContent.includes('Sound off'),
                    null,
                    { timeout: 5000, polling: 10 },
                );
                await page.keyboard.press('Enter'); // on the picture: the drill's Enter
                await settle(page);
                assert.equal(
                    firstDifference(
                        replay('trelvin', [' ', '5', 'm', 'Enter']).picture.rgba,
                        await pagePicture(page),
                    ),
                    null,
                );
                await page.keyboard.press('Alt+m');
                await soundIs('true');

                // The whole round, from the picture through the keypad (one stop: its keys are
                // reached with the arrow keys) and the bar's controls back to the picture (past
                // the last one the browser's own bar may take a Tab), each with its focus ring (where the window has the focus: an automated
                // window may have none, and then nothing in it matches :focus). Shift+Tab goes
                // back a step.
                const keys = await page.evaluate(() =>
                    [...document.querySelectorAll('#keys button')].map(key => `key ${key.dataset.key}`),
                );
                assert.ok(keys.length > 10, `the keypad holds ${keys}`);
                const stop = await page.evaluate(() =>
                    [...document.querySelectorAll('#keys button')]
                        .filter(key => key.tabIndex === 0)
                        .map(key => `key ${key.dataset.key}`),
                );
                assert.equal(stop.length, 1, `one key of the keypad in the Tab order: ${stop}`);
                const round = [];
                do {
                    await page.keyboard.press('Tab');
                    round.push(await focus());
                    const ring = await page.evaluate(
                        () => document.hasFocus() && getComputedStyle(document.activeElement).outlineStyle,
                    );
                    if (round.at(-1) !== 'nothing' && ring !== false)
                        assert.notEqual(ring, 'none', `a focus ring on ${round.at(-1)}`);
                    if (round.at(-1) === '#show-keys') {
                        await page.keyboard.press('Shift+Tab');
                        assert.equal(await focus(), '#sound');
                        await page.keyboard.press('Tab');
                    }
                } while (round.at(-1) !== '#picture' && round.length < 40);
                assert.deepEqual(
                    round.filter(place => place !== 'nothing'),
                    [...stop, '#sound', '#show-keys', '#text-view', '#full-screen', '#to-list', '#picture'],
                );
                assert.deepEqual(await page.problems(), []);
            } finally {
                await page.close();
            }
        });
    });
}

describe('the layout', { ...chromiumOnly, concurrency: pagesAtOnce }, () => {
    const sizes = [
        [320, 568],
        [375, 667],
        [768, 1024],
        [800, 1280],
    ].flatMap(([width, height]) => [
        [width, height],
        [height, width],
    ]);
    for (const touch of [true, false]) {
        for (const drill of drills.filter(name => roads[name])) {
            test(`${drill} ${touch ? 'on a touch screen, with its keypad' : 'with a mouse and keyboard'}: nothing cut or overlapping`, async () => {
                const [width, height] = sizes[0];
                const options = touch ? { hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : {};
                const states = ['first screen', 'line', 'key', 'end'].filter(
                    name => name === 'first screen' || roads[drill][name],
                );
                const found = await eachAtOnce(states, async state => {
                    const faults = [];
                    const keys = roads[drill][state] ?? [];
                    const page = await openPage(
                        browser,
                        pageUrl(`${drill}.html`, `?clock=${clock}`),
                        { width, height },
                        options,
                    );
                    await pressKeys(page, keys);
                    for (const [width, height] of sizes) {
                        await page.setViewportSize({ width, height });
                        await page.waitForFunction(
                            ([width, height]) => innerWidth === width && innerHeight === height,
                            [width, height],
                        );
                        await page.evaluate(
                            () => new Promise(resolve => requestAnimationFrame(() => resolve())),
                        );
                        for (const fault of await page.evaluate(layoutFaults))
                            faults.push(`${state}, ${width} x ${height}: ${fault}`);
                    }
                    assert.deepEqual(page.problems, []);
                    await page.close();
                    return faults;
                });
                assert.equal(found.flat().join('\n'), '');
            });
        }
    }
});

// WCAG's contrast ratio of two computed colours (rgb() or rgba() text, opaque).
function contrast(one, other) {
    const luminance = colour => {
        const [r, g, b] = colour
            .match(/[\d.]+/g)
            .slice(0, 3)
            .map(Number);
        const linear = value => {
            const c = value / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const [light, dark] = [luminance(one), luminance(other)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}
const nextFrames = page =>
    page.evaluate(
        () => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))),
    );

// In the page: the controls a pointer cannot reach. A student can scroll what the page lets
// scroll (an element whose overflow is auto or scroll), never what it hides (overflow hidden,
// as the page's html and body are): each control is brought into view by its scrolling
// ancestors alone, then it must be in the window and take a pointer at its centre.
function unreachableControls() {
    const controls = [...document.querySelectorAll('#bar button, #bar a, #bar input, #keys button')].filter(
        element => element.getClientRects().length > 0,
    );
    const missed = [];
    for (const control of controls) {
        for (let box = control.parentElement; box && box !== document.body; box = box.parentElement) {
            if (!/auto|scroll/.test(getComputedStyle(box).overflowY)) continue;
            const inner = control.getBoundingClientRect();
            const outer = box.getBoundingClientRect();
            if (inner.bottom > outer.bottom) box.scrollTop += inner.bottom - outer.bottom;
            if (inner.top < outer.top) box.scrollTop -= outer.top - inner.top;
        }
        const at = control.getBoundingClientRect();
        const x = (at.left + at.right) / 2;
        const y = (at.top + at.bottom) / 2;
        const hit =
            x >= 0 && y >= 0 && x < innerWidth && y < innerHeight ? document.elementFromPoint(x, y) : null;
        if (!hit || !control.contains(hit)) missed.push(control.id || `key ${control.dataset.key}`);
    }
    return { count: controls.length, missed };
}

describe('checked by hand, as an auditor does', { ...chromiumOnly, concurrency: pagesAtOnce }, () => {
    // 1.4.10: at 320 x 256 (a 1280 x 1024 window at 400 %) and 320 x 568, a pointer reaches
    // every control of the page in every state, scrolling only what the page lets scroll.
    for (const touch of [false, true])
        test(`every control in reach of a ${touch ? 'finger, with the keypad' : 'mouse'} at 320 x 256 and 320 x 568`, async () => {
            const unreachable = [];
            for (const [width, height] of [
                [320, 256],
                [320, 568],
            ])
                for (const state of ['first screen', 'line', 'end']) {
                    const page = await openPage(
                        browser,
                        pageUrl('trelvin.html', `?clock=${clock}`),
                        { width, height },
                        touch ? { hasTouch: true, isMobile: true } : {},
                    );
                    await pressKeys(page, roads.trelvin[state] ?? []);
                    const { count, missed } = await page.evaluate(unreachableControls);
                    assert.ok(count >= (state === 'end' ? 7 : 5), `${state}: ${count} controls`);
                    unreachable.push(...missed.map(name => `${state}, ${width} x ${height}: ${name}`));
                    await page.close();
                }
            assert.deepEqual(unreachable, []);
        });

    // 1.4.4, 1.4.5, 1.4.3: the Text view holds the screen's text and the entry as real text, at
    // full contrast, in the same CSS size at 100 % and at 400 % (so four times the device
    // pixels), wrapping within 320 px; it is kept for the next page.
    test('the Text view: the screen as text, at full contrast, growing with the zoom, wrapped, kept', async () => {
        const keys = [' ', '1', '2'];
        const textFile = join(mkdtempSync(join(tmpdir(), 'drills-text-view-')), 'screen.txt');
        execFileSync(replayTool, [
            'trelvin',
            '--clock',
            String(clock),
            '--keys',
            keyScript(keys),
            '--text',
            textFile,
        ]);
        const replayed = readFileSync(textFile, 'utf8');
        rmSync(dirname(textFile), { recursive: true, force: true });
        const sizes = [];
        for (const [width, height, deviceScaleFactor] of [
            [1280, 1024, 1],
            [320, 256, 4],
        ]) {
            const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor });
            const page = await context.newPage();
            await page.goto(pageUrl('trelvin.html', `?clock=${clock}`));
            await settle(page);
            const button = page.locator('#text-view');
            if ((await button.getAttribute('aria-pressed')) !== 'true') await button.click();
            assert.equal(await button.getAttribute('aria-pressed'), 'true');
            await pressKeys(page, keys);
            assert.ok(await page.locator('#screen-text').isVisible());
            const rows = (await page.locator('#screen-text').textContent()).split('\n');
            assert.ok(
                rows.length > 0 && rows.every(row => row && replayed.includes(row)),
                `rows ${rows} on the screen`,
            );
            assert.equal(await page.locator('#entry-text').innerText(), 'Typed so far: 12');
            for (const hidden of ['#picture-text', '#announce']) {
                const box = await page.locator(hidden).boundingBox();
                assert.ok(box.width <= 1 && box.height <= 1, `${hidden} stays the screen reader's alone`);
            }
            const look = await page.evaluate(() => {
                const panel = document.getElementById('reader');
                const text = getComputedStyle(document.getElementById('screen-text'));
                return {
                    colour: text.color,
                    background: getComputedStyle(panel).backgroundColor,
                    fontSize: Number.parseFloat(text.fontSize),
                    wide: panel.scrollWidth > panel.clientWidth + 1,
                    picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
                    box: panel.getBoundingClientRect().toJSON(),
                };
            });
            assert.ok(contrast(look.colour, look.background) >= 4.5, `${look.colour} on ${look.background}`);
            assert.ok(!look.wide, `no line wider than the panel at ${width} px`);
            assert.ok(
                look.picture.bottom <= look.box.top + 0.5 || look.picture.right <= look.box.left + 0.5,
                'beside or under the picture',
            );
            sizes.push(look.fontSize * deviceScaleFactor);
            // Kept for the next page of this browser.
            await page.reload();
            await settle(page);
            assert.equal(await page.locator('#text-view').getAttribute('aria-pressed'), 'true');
            await context.close();
        }
        assert.ok(sizes[0] >= 16 && sizes[1] >= 4 * sizes[0] - 0.5, `device pixels of a letter: ${sizes}`);
    });

    // 1.4.12: text spacing applied after load lays the page out again at once: the picture
    // covers nothing of the bar. 1.4.11: the name box's border, all that shows it, at 3:1 or
    // better against the bar. 2.1.4: no shortcut of a single character.
    test('text spacing applied after load, the name box at 3:1, shortcuts with a modifier', async () => {
        for (const [width, height] of [
            [640, 400],
            [320, 200],
        ]) {
            const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`), {
                width,
                height,
            });
            await pressKeys(page, roads.trelvin.end);
            await page.addStyleTag({
                content:
                    '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }',
            });
            await nextFrames(page);
            const { picture, bar, border, barBackground, shortcuts } = await page.evaluate(() => ({
                picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
                bar: document.getElementById('bar').getBoundingClientRect().toJSON(),
                border: getComputedStyle(document.getElementById('student-name')).borderTopColor,
                barBackground: getComputedStyle(document.body).backgroundColor,
                shortcuts: [...document.querySelectorAll('[aria-keyshortcuts]')].map(element =>
                    element.getAttribute('aria-keyshortcuts'),
                ),
            }));
            assert.ok(
                picture.bottom <= bar.top + 0.5,
                `${width} x ${height}: the picture ends at ${picture.bottom}, the bar starts at ${bar.top}`,
            );
            assert.ok(
                contrast(border, barBackground) >= 3,
                `the name box's border ${border} on ${barBackground}`,
            );
            assert.ok(shortcuts.length > 0 && shortcuts.every(keys => /\+/.test(keys)), shortcuts.join(', '));
            await page.close();
        }
    });
});

describe('the index', chromiumOnly, () => {
    test('talks of taps on a touch screen, and of keys and clicks with a keyboard and a mouse', async () => {
        for (const [touch, shown, hidden] of [
            [true, /Tap a drill/, /Alt\+Enter|press its number/],
            [false, /Alt\+Enter/, /Tap a drill/],
        ]) {
            const page = await browser.newPage({
                viewport: { width: 390, height: 844 },
                hasTouch: touch,
                isMobile: touch,
            });
            await page.goto(pageUrl('index.html'));
            const text = await page.locator('header').innerText();
            assert.match(text, shown);
            assert.doesNotMatch(text, hidden);
            await page.close();
        }
    });
});
