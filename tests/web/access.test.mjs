// Every student can do every drill's page: the keyboard alone reaches every control and comes
// back to the drill, and nothing of the page is cut, wrapped or overlapping from a small phone
// to a laptop, held either way, with the keypad and without.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { clock, firstDifference, launchBrowser, openPage, pagePicture, pageUrl, pressKeys, replay, settle,
         siteDrills } from './browser.mjs';

const drills = siteDrills();
let browser;

before(async () => {
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
});

// The keys that lead each drill to a line wait (its answer entry, with the most keys on the
// keypad) and to its end, with this clock's problems.
const answers = (count) => Array(count).fill(['1', 'Enter']).flat();
const roads = {
    trelvin: { line: [' '], end: [' ', ...answers(9), 'n'] },
    quastor: { line: [' '], end: [' ', ...answers(1), '2'] },
    bramlin: { line: [' '], end: [' ', ...answers(4), 'n'] },
    vodrick: { line: [' '], end: [' ', ...answers(4), 'n'] },
    halvane: { line: [' '], end: [' ', ...answers(1), '2'] },
    pellatch: { line: ['1'], end: ['1', '1', 'Enter', '2', '3'] },
};

// What is wrong with the page's layout now: a box off the screen, two boxes over each other,
// a control whose words are cut or wrap onto a second line, a page that scrolls.
function layoutFaults() {
    const faults = [];
    const shown = (element) => element.getClientRects().length > 0;
    const name = (element) => (element.dataset.key !== undefined ? `key ${JSON.stringify(element.dataset.key)}` : element.id
        ? `#${element.id}` : element.tagName.toLowerCase());
    const controls = [...document.querySelectorAll('#keys button, #bar button, #bar a')].filter(shown);
    const boxes = [document.getElementById('screen'), document.querySelector('#bar h1'), ...controls].filter(shown)
        .map((element) => ({ element, box: element.getBoundingClientRect() }));
    for (const { element, box } of boxes) {
        if (box.left < -0.5 || box.top < -0.5 || box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5)
            faults.push(`${name(element)} is off the screen`);
        if (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1)
            faults.push(`${name(element)} is cut`);
    }
    for (const [i, a] of boxes.entries())
        for (const b of boxes.slice(i + 1))
            if (a.box.left < b.box.right - 0.5 && b.box.left < a.box.right - 0.5 && a.box.top < b.box.bottom - 0.5 &&
                b.box.top < a.box.bottom - 0.5)
                faults.push(`${name(a.element)} and ${name(b.element)} overlap`);
    // Words on one line: the boxes of a control's text all start on its first line (lines of
    // a tight line height overlap a little).
    for (const element of controls) {
        const range = document.createRange();
        range.selectNodeContents(element);
        const rects = [...range.getClientRects()].filter((rect) => rect.width > 0).sort((a, b) => a.top - b.top);
        if (rects.some((rect) => rect.top > rects[0].top + rects[0].height / 2)) faults.push(`${name(element)} wraps`);
    }
    const page = document.scrollingElement;
    if (page.scrollWidth > innerWidth || page.scrollHeight > innerHeight) faults.push('the page scrolls');
    return faults;
}

describe('the keyboard alone', { skip: !drills.includes('trelvin') }, () => {
    // Where the focus is: the control's id, a key of the keypad, or the drill's picture.
    const focus = (page) => page.evaluate(() => {
        const element = document.activeElement;
        if (element.dataset.key !== undefined) return `key ${element.dataset.key}`;
        return element === document.body ? 'nothing' : `#${element.id}`;
    });

    test('Tab reaches every control and the keypad, Escape comes back to the drill, and the drill still gets its keys', async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        const firstScreen = await pagePicture(page);
        // Keypad on: Tab to its button, Enter presses it.
        await page.keyboard.press('Tab');
        assert.equal(await focus(page), '#picture');
        for (let i = 0; i < 10 && (await focus(page)) !== '#show-keys'; i++) await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        assert.equal(await page.locator('#show-keys').getAttribute('aria-pressed'), 'true');
        // The whole round, from the picture through the keypad's keys and the bar's controls
        // back to the picture (past the last one the browser's own bar may take a Tab); Shift+Tab
        // goes the other way.
        await page.keyboard.press('Escape');
        assert.equal(await focus(page), '#picture');
        const round = [];
        do {
            await page.keyboard.press('Tab');
            round.push(await focus(page));
            const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
            if (round.at(-1) !== 'nothing') assert.notEqual(ring, 'none', `a focus ring on ${round.at(-1)}`);
        } while (round.at(-1) !== '#picture' && round.length < 30);
        assert.deepEqual(round.filter((place) => place !== 'nothing'), ['key  ', 'key F1', '#sound', '#show-keys', '#full-screen',
                                                                        '#to-list', '#picture']);
        await page.keyboard.press('Shift+Tab');
        assert.equal(await focus(page), '#to-list');
        // None of it went to the drill: the first Tab is no "press any key".
        assert.equal(firstDifference(firstScreen, await pagePicture(page)), null);
        assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []);

        // Enter on the focused key goes on, as the key; the focus stays on the keypad.
        await page.locator('#keys button[data-key=" "]').focus();
        await page.keyboard.press('Enter');
        await settle(page);
        assert.match(await focus(page), /^key /);
        // A digit typed on a control answers; Enter on the page's mute button presses it, not the drill's Enter.
        await page.locator('#sound').focus();
        await pressKeys(page, ['5']);
        await page.keyboard.press('Enter');
        assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false');
        await page.keyboard.press('Space');
        assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
        assert.equal(firstDifference(replay('trelvin', [' ', '5']).picture.rgba, await pagePicture(page)), null);
        // M mutes wherever the focus is, and is no key of the drill's.
        await page.keyboard.press('Escape');
        await page.keyboard.press('m');
        assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false');
        await page.keyboard.press('Enter'); // on the picture: the drill's Enter
        await settle(page);
        assert.equal(firstDifference(replay('trelvin', [' ', '5', 'Enter']).picture.rgba, await pagePicture(page)), null);
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});

describe('the layout', () => {
    const sizes = [[320, 568], [375, 667], [768, 1024], [800, 1280]].flatMap(([width, height]) =>
        [[width, height], [height, width]]);
    for (const touch of [true, false]) {
        for (const drill of drills.filter((name) => roads[name])) {
            test(`${drill} ${touch ? 'on a touch screen, with its keypad' : 'with a mouse and keyboard'}: nothing cut or overlapping`, async () => {
                const [width, height] = sizes[0];
                const options = touch ? { hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : {};
                const faults = [];
                for (const [state, keys] of [['first screen', []], ['line wait', roads[drill].line], ['end', roads[drill].end]]) {
                    const page = await openPage(browser, pageUrl(`${drill}.html`, `?clock=${clock}`), { width, height }, options);
                    await pressKeys(page, keys);
                    for (const [width, height] of sizes) {
                        await page.setViewportSize({ width, height });
                        await page.waitForFunction(([width, height]) => innerWidth === width && innerHeight === height,
                                                   [width, height]);
                        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
                        for (const fault of await page.evaluate(layoutFaults)) faults.push(`${state}, ${width} x ${height}: ${fault}`);
                    }
                    assert.deepEqual(page.problems, []);
                    await page.close();
                }
                assert.equal(faults.join('\n'), '');
            });
        }
    }
});
