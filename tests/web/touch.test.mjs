// The drills' pages on touch screens (a phone and a tablet, emulated): every drill played with
// taps on the on-screen keys alone ends as the replay tool ends after the same keys; at each
// wait the keypad holds exactly the keys that wait takes, fits the screen with the picture and
// never moves it; and the page's own controls (mute, back to the list, the screen's text).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
    assertSameTones,
    clock,
    firstDifference,
    launchBrowser,
    openPage,
    pagePicture,
    pagesAtOnce,
    pageUrl,
    pressKeys,
    replay,
    settle,
    siteDrills,
} from './browser.mjs';

const drills = siteDrills();
const devices = {
    phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
    tablet: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
};
let browser;

before(async () => {
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
});

async function touchPage(drill, device, query = `?clock=${clock}`) {
    const { viewport, deviceScaleFactor } = devices[device];
    return watchKeys(
        await openPage(browser, pageUrl(`${drill}.html`, query), viewport, {
            hasTouch: true,
            isMobile: true,
            deviceScaleFactor,
        }),
    );
}

// A tap on keys that appeared under the finger less than 300 ms before is no press: the tests
// tap as a student does, once the keys have been there that long (keysSettled).
async function watchKeys(page) {
    await page.evaluate(() => {
        window.keysMadeAt = performance.now();
        new MutationObserver(() => {
            window.keysMadeAt = performance.now();
        }).observe(document.getElementById('keys'), { childList: true });
    });
    return page;
}
async function keysSettled(page) {
    await page.waitForFunction(() => performance.now() - window.keysMadeAt >= 300, null, { polling: 20 });
}
async function tapKey(page, key) {
    await keysSettled(page);
    await page.locator(`#keys button[data-key=${JSON.stringify(key)}]`).tap();
}

// What the page shows at a wait: the keys on the keypad (their data-key, in order) and where
// the keypad, its keys and the picture are.
function layoutNow() {
    const box = element => {
        const rect = element.getBoundingClientRect();
        return {
            left: rect.left,
            top: rect.top,
            right: rect.right,
            bottom: rect.bottom,
            width: rect.width,
            height: rect.height,
        };
    };
    const keys = [...document.querySelectorAll('#keys button')];
    return {
        keys: keys.map(key => key.dataset.key),
        keyBoxes: keys.map(box),
        controls: [...document.querySelectorAll('#bar button, #bar a')].filter(e => e.offsetParent).map(box),
        keypad: box(document.getElementById('keys')),
        picture: box(document.getElementById('screen')),
        viewport: { width: window.innerWidth, height: window.innerHeight },
        scroll: {
            x: window.scrollX,
            y: window.scrollY,
            width: document.scrollingElement.scrollWidth,
            height: document.scrollingElement.scrollHeight,
        },
    };
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The keypads a drill's waits may show, by kind of wait (data-keys: a letter in the case that
// the drill's Caps Lock turns into the letter shown).
const digits = [...'123456789.0'];
const line = characters => [...characters, 'Backspace', 'Enter'];
const withSound = keys => [...keys, 'F1'];
const keypads = {
    trelvin: { any: withSound([' ']), answer: withSound(line(digits)), yesNo: withSound(['y', 'n']) },
    quastor: {
        any: withSound([' ']),
        answer: withSound(line([...'123456789.0e-'])),
        continue: withSound(['1', '2']),
    },
    bramlin: { any: [' '], answer: line(digits), yesNo: ['y', 'n'] },
    vodrick: { any: [' '], equation: [...'123456789'], yesNo: ['y', 'n'] },
    halvane: { any: withSound([' ']), reading: withSound(line(digits)), continue: withSound(['1', '2']) },
    pellatch: {
        menu: ['1', '2', '3'],
        resistance: line([...'1234567890']),
        colourCode: [...'1234567890'],
        continue: ['1', '2'],
    },
};

// One problem of each drill and out, tapped (F1 is the Sound key; the colour-code drill plays
// one problem of each mode). Every kind of wait of each drill comes up.
const answers = count => Array(count).fill(['1', 'Enter']).flat();
const plays = {
    trelvin: ['F1', ' ', ...answers(9), 'n'],
    quastor: [' ', 'F1', ...answers(1), '2'],
    bramlin: [' ', ...answers(4), 'n'],
    vodrick: [' ', '1', '1', '1', '1', 'n'],
    halvane: [' ', '1', 'Enter', '2'],
    pellatch: ['1', '1', '0', 'Enter', '2', '2', '4', '7', '2', '2', '3'],
};

describe('every drill played with taps alone', { concurrency: pagesAtOnce }, () => {
    for (const device of Object.keys(devices)) {
        for (const drill of drills.filter(name => plays[name])) {
            test(`${drill} on a ${device}`, async () => {
                const keys = plays[drill];
                const expected = replay(drill, keys);
                const page = await touchPage(drill, device);
                try {
                    const first = await page.evaluate(layoutNow);
                    const seen = new Set();
                    for (const [step, key] of keys.entries()) {
                        const now = await page.evaluate(layoutNow);
                        const kind = Object.entries(keypads[drill]).find(
                            ([, keypad]) => keypad.join() === now.keys.join(),
                        );
                        assert.ok(
                            kind,
                            `before tap ${step} (${JSON.stringify(key)}) the keypad holds ${JSON.stringify(now.keys)}`,
                        );
                        seen.add(kind[0]);
                        assert.deepEqual(now.picture, first.picture, 'the picture stays where it was');
                        assert.deepEqual(now.scroll, {
                            x: 0,
                            y: 0,
                            width: now.viewport.width,
                            height: now.viewport.height,
                        });
                        for (const element of [now.keypad, now.picture, ...now.controls])
                            assert.ok(
                                element.left >= 0 &&
                                    element.top >= 0 &&
                                    element.right <= now.viewport.width + 0.01 &&
                                    element.bottom <= now.viewport.height + 0.01,
                                `${JSON.stringify(element)} is on the screen`,
                            );
                        assert.ok(!overlap(now.keypad, now.picture), 'the keypad is beside the picture');
                        for (const [i, box] of [...now.keyBoxes, ...now.controls].entries())
                            assert.ok(
                                box.width >= 44 && box.height >= 44,
                                `key or control ${i}: ${box.width} x ${box.height}`,
                            );
                        await tapKey(page, key);
                        await settle(page);
                    }
                    assert.deepEqual(
                        [...seen].sort(),
                        Object.keys(keypads[drill]).sort(),
                        'every kind of wait came up',
                    );
                    assert.equal(firstDifference(expected.picture.rgba, await pagePicture(page)), null);
                    assertSameTones(await page.evaluate(() => window.drillStatus.tones), expected.tones);
                    assert.equal(await page.evaluate(() => window.drillStatus.ended), expected.ended);
                    if (expected.ended)
                        assert.equal(await page.locator('#keys button').count(), 0, 'no keys after the end');
                    assert.deepEqual(page.problems, []);
                } finally {
                    await page.close();
                }
            });
        }
    }

    test('a tap on the picture goes on from a wait for any key, and only from one', {
        skip: !drills.includes('bramlin'),
    }, async () => {
        const expected = replay('bramlin', [' ']);
        const page = await touchPage('bramlin', 'phone');
        await page.locator('#screen').tap();
        await settle(page);
        const answering = await pagePicture(page);
        assert.equal(firstDifference(expected.picture.rgba, answering), null);
        await page.locator('#screen').tap(); // a line entry: the tap is no key
        await settle(page);
        assert.equal(firstDifference(answering, await pagePicture(page)), null);
        assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []);
        await page.close();
    });

    // Taps during the drill's pause stay queued, as typed keys do; a second finger while the
    // first is down is no key.
    test('fast taps are each a key; a second finger is not', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await touchPage('pellatch', 'phone');
        await tapKey(page, '1');
        await settle(page);
        await keysSettled(page);
        const client = await page.context().newCDPSession(page);
        const centre = async key => {
            const box = await page.locator(`#keys button[data-key="${key}"]`).boundingBox();
            return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        };
        const [four, seven] = [await centre('4'), await centre('7')];
        const touch = (type, touchPoints) => client.send('Input.dispatchTouchEvent', { type, touchPoints });
        await touch('touchStart', [{ ...four, id: 1 }]);
        await touch('touchStart', [
            { ...four, id: 1 },
            { ...seven, id: 2 },
        ]); // a second finger on 7
        await touch('touchEnd', [{ ...four, id: 1 }]);
        await touch('touchEnd', []);
        for (let i = 0; i < 2; i++) {
            await touch('touchStart', [{ ...seven, id: 3 + i }]);
            await touch('touchEnd', []);
        }
        await tapKey(page, 'Enter');
        await settle(page);
        const expected = replay('pellatch', ['1', '4', '7', '7', 'Enter']);
        assert.equal(firstDifference(expected.picture.rgba, await pagePicture(page)), null);
        await page.close();
    });
});

describe('a double tap', () => {
    // The second tap of a double tap on Continue lands on the keys the first one brought: no
    // press (it would type into the answer); a tap there once they have been shown a moment is.
    test('a tap on keys that appeared under the finger less than 300 ms before is no press', {
        skip: !drills.includes('bramlin'),
    }, async t => {
        const page = await touchPage('bramlin', 'phone');
        try {
            await keysSettled(page);
            const box = await page.locator('#keys button[data-key=" "]').boundingBox();
            const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
            await page.evaluate(() => {
                window.addEventListener(
                    'pointerdown',
                    () => {
                        window.lastTapAfterKeys = performance.now() - window.keysMadeAt;
                    },
                    true,
                );
            });
            await page.touchscreen.tap(point.x, point.y);
            await page.waitForFunction(() => !document.querySelector('#keys button[data-key=" "]'), null, {
                polling: 5,
            });
            await page.touchscreen.tap(point.x, point.y);
            await settle(page);
            if (await page.evaluate(() => window.lastTapAfterKeys >= 300)) {
                t.skip('this machine took 300 ms or more to tap again');
                return;
            }
            const answering = replay('bramlin', [' ']).picture.rgba;
            assert.equal(firstDifference(answering, await pagePicture(page)), null);
            await keysSettled(page);
            const key = await page.evaluate(
                ({ x, y }) => document.elementFromPoint(x, y).closest('button[data-key]').dataset.key,
                point,
            );
            await page.touchscreen.tap(point.x, point.y);
            await settle(page);
            assert.equal(
                firstDifference(replay('bramlin', [' ', key]).picture.rgba, await pagePicture(page)),
                null,
            );
            assert.notEqual(firstDifference(answering, await pagePicture(page)), null);
            assert.deepEqual(page.problems, []);
        } finally {
            await page.close();
        }
    });
});

describe('the keypad on a desktop', () => {
    test('is hidden with a mouse and keyboard until asked for, and typed keys work either way', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await openPage(browser, pageUrl('pellatch.html', `?clock=${clock}`));
        assert.equal(await page.locator('#keys').isVisible(), false);
        const before = await page.evaluate(() =>
            document.getElementById('screen').getBoundingClientRect().toJSON(),
        );
        await page.locator('#show-keys').click();
        assert.equal(await page.locator('#show-keys').getAttribute('aria-pressed'), 'true');
        assert.equal(await page.locator('#keys').isVisible(), true);
        const { keypad, picture } = await page.evaluate(layoutNow);
        assert.ok(!overlap(keypad, picture), 'the keypad is beside the picture');
        assert.ok(picture.width < before.width, 'the picture made room for the keypad');
        await page.keyboard.press('1'); // a typed key, after the keypad button was clicked, reaches the drill alone
        await settle(page);
        await keysSettled(await watchKeys(page));
        await page.locator('#keys button[data-key="5"]').click();
        await settle(page);
        await page.keyboard.press('Enter');
        await settle(page);
        const expected = replay('pellatch', ['1', '5', 'Enter']);
        assert.equal(firstDifference(expected.picture.rgba, await pagePicture(page)), null);
        assert.equal(await page.locator('#show-keys').getAttribute('aria-pressed'), 'true');
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test('keys and controls have names a screen reader can say, and the focus shows', {
        skip: !drills.includes('trelvin'),
    }, async () => {
        const page = await touchPage('trelvin', 'phone');
        await tapKey(page, ' ');
        await settle(page);
        // Each name holds the key's visible words (a symbol beside them is not read, and a touch
        // screen names no keyboard key).
        const keys = page.locator('#keys');
        for (const [key, name] of [
            ['Backspace', 'Back'],
            ['Enter', 'Enter'],
            ['F1', 'Tunes'],
        ]) {
            assert.equal(await keys.getByRole('button', { name, exact: true }).getAttribute('data-key'), key);
            assert.ok((await keys.locator(`button[data-key=${key}]`).innerText()).includes(name));
        }
        assert.equal(await page.getByRole('button', { name: 'Sound on' }).getAttribute('id'), 'sound');
        assert.equal(
            await page.getByRole('link', { name: 'Back to the list' }).getAttribute('id'),
            'to-list',
        );
        const key = page.locator('#keys button[data-key="5"]');
        await key.focus();
        assert.notEqual(await key.evaluate(element => getComputedStyle(element).outlineStyle), 'none');
        await page.close();
    });
});

describe('the keypad by pointer and by keyboard', () => {
    test('a key pressed and released off the keypad, or off the window, is drawn pressed no more', {
        skip: !drills.includes('trelvin'),
    }, async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await page.locator('#show-keys').click();
        await pressKeys(page, [' ']);
        await keysSettled(await watchKeys(page));
        const pressedKeys = () => page.locator('#keys button.down').count();
        for (const releaseAt of ['picture', 'outside']) {
            const box = await page.locator('#keys button[data-key="5"]').boundingBox();
            await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
            await page.mouse.down();
            await settle(page);
            assert.equal(await pressedKeys(), 1, 'drawn pressed while down');
            if (releaseAt === 'picture') await page.mouse.move(100, 100, { steps: 4 });
            else await page.mouse.move(-50, -50, { steps: 4 });
            await page.mouse.up();
            await page.waitForFunction(() => !document.querySelector('#keys button.down'), null, {
                timeout: 5000,
            });
        }
        assert.equal(await page.locator('#entry-text').textContent(), 'Typed so far: 55');
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test('the keypad is one Tab stop, the arrow keys move among its keys, and the stop stays where left', {
        skip: !drills.includes('trelvin'),
    }, async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await page.locator('#show-keys').click();
        await pressKeys(page, [' ']);
        await keysSettled(await watchKeys(page));
        const stops = await page.evaluate(() =>
            [...document.querySelectorAll('#keys button')]
                .filter(key => key.tabIndex >= 0)
                .map(key => key.dataset.key),
        );
        assert.deepEqual(stops, ['1']);
        const focused = () =>
            page.evaluate(() => document.activeElement.dataset.key ?? document.activeElement.id);
        await page.locator('#keys button[data-key="1"]').focus();
        // 1 2 3 / 4 5 6 / 7 8 9 / . 0, then Back and Enter (and Tunes) in a row of their own.
        for (const [arrow, key] of [
            ['ArrowRight', '2'],
            ['ArrowDown', '5'],
            ['ArrowDown', '8'],
            ['ArrowLeft', '7'],
            ['ArrowUp', '4'],
            ['End', 'F1'],
            ['Home', '1'],
            ['ArrowLeft', '1'],
            ['ArrowDown', '4'],
        ])
            await page.keyboard
                .press(arrow)
                .then(async () => assert.equal(await focused(), key, `${arrow} to ${key}`));
        // Nothing of it reached the drill; Tab leaves the keypad for the bar, Shift+Tab comes
        // back to the key left.
        assert.equal(await page.locator('#entry-text').textContent(), '');
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'sound');
        await page.keyboard.press('Shift+Tab');
        assert.equal(await focused(), '4');
        await page.keyboard.press('Enter'); // the key with the focus: a 4 typed
        await settle(page);
        assert.equal(await page.locator('#entry-text').textContent(), 'Typed so far: 4');
        assert.equal(await focused(), '4');
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});

describe('the page controls', () => {
    test('the sound button mutes and unmutes the page, and the drill goes on as before', {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await touchPage('pellatch', 'phone', '?test');
        const sound = page.locator('#sound');
        assert.equal(await sound.getAttribute('aria-pressed'), 'true');
        await sound.tap(); // muted before the page has any sound
        assert.equal(await sound.getAttribute('aria-pressed'), 'false');
        await page.waitForFunction(() => window.drillStatus.audio === 'running');
        assert.equal(await page.evaluate(() => window.drillStatus.gain), 0);
        // A refused key still beeps, in the drill's time, through the muted gain.
        await page.keyboard.press('x');
        await settle(page);
        assertSameTones(await page.evaluate(() => window.drillStatus.tones), [
            { hz: 800, seconds: 0.25, kind: 'beep' },
        ]);
        assert.equal(await page.evaluate(() => window.drillStatus.soundFrames), 0.25 * 44100);
        await sound.tap();
        assert.equal(await sound.getAttribute('aria-pressed'), 'true');
        assert.equal(await page.evaluate(() => window.drillStatus.gain), 1);
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test('Back to the list leads to the index at any time', {
        skip: !drills.includes('quastor'),
    }, async () => {
        const page = await touchPage('quastor', 'phone');
        await tapKey(page, ' ');
        await settle(page);
        await page.locator('#to-list').tap();
        await page.waitForURL(/index\.html$/);
        assert.equal(await page.locator('a.drill').count(), drills.length);
        await page.close();
    });
});

describe('screen readers', () => {
    // The first key of each drill and the question of its first problem, as the screen shows it.
    const questions = {
        trelvin: [' ', 'FIND RT IN KΩ'],
        quastor: [
            ' ',
            'WHAT DC VOLTAGE SHOULD BE CONSIDERED DANGEROUS ?\nE = I x R = .0005 x R\nTYPE IN VALUE OF R IN OHMS, PRESS ENTER',
        ],
        bramlin: [' ', 'WHAT IS THE VALUE OF I2 IN AMPERES ?'],
        vodrick: [' ', 'PROBLEM: FIND VALUE OF R3 --- REQUIRES  2  EQUATIONS\nENTER NUMBER OF 1st EQUATION'],
        halvane: [' ', 'TYPE IN YOUR READING TO 1 DECIMAL PLACE(S), PRESS ENTER'],
        pellatch: ['1', 'TYPE IN RESISTANCE VALUE IN OHMS, PRESS ENTER'],
    };
    for (const drill of drills.filter(name => questions[name])) {
        test(`${drill}'s #screen-text holds the first question once it is asked`, async () => {
            const [key, question] = questions[drill];
            const page = await touchPage(drill, 'phone');
            const region = page.locator('#screen-text');
            assert.equal(await region.getAttribute('aria-live'), null, 'read at will, not as it changes');
            const before = await region.textContent();
            assert.ok(before.length > 0 && !before.includes(question), `before: ${before}`);
            await tapKey(page, key);
            await settle(page);
            const text = await region.textContent();
            assert.ok(text.endsWith(question), `#screen-text holds ${JSON.stringify(text)}`);
            assert.ok(
                !text.split('\n').some(row => row === '' || row !== row.trim()),
                'non-blank rows, trimmed',
            );
            // What is said: the rows that are new, not those that stayed from the screen before.
            const said = await page.locator('#said-politely').textContent();
            assert.ok(
                said.includes(question.split('\n').at(-1)),
                `#said-politely says ${JSON.stringify(said)}`,
            );
            assert.equal(await page.locator('#said-politely').getAttribute('aria-live'), 'polite');
            for (const row of before.split('\n').filter(row => text.split('\n').includes(row)))
                assert.ok(!said.includes(row), `${JSON.stringify(row)} said again`);
            const box = await page.locator('#reader').boundingBox(); // the screen reader's texts, clipped to it
            assert.ok(box.width <= 1 && box.height <= 1, 'not shown on the screen');
            await page.close();
        });
    }
});
