// What a screen reader gets of the drills' pages (reader.js): the picture's description, the
// announcements, the echo of the entry line and the drill's own sound switch on the keypad.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { clock, launchBrowser, openPage, pageUrl, pressKeys, siteDrills } from './browser.mjs';

const drills = siteDrills();
let browser;

before(async () => {
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
});

const said = page => page.locator('#announce p').allTextContents();

describe("the drill's calls on the reader", { skip: !drills.includes('trelvin') }, () => {
    test('a description, an announcement, the entry typed so far and the tunes switch reach the page', async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await page.locator('#show-keys').click();
        const reader = (call, ...args) =>
            page.evaluate(([call, args]) => Module.drillReader[call](...args), [call, args]);

        await reader('describe', 'Three resistors in series');
        assert.equal(await page.locator('#picture').getAttribute('aria-describedby'), 'picture-text');
        assert.equal(await page.locator('#picture-text').textContent(), 'Three resistors in series');

        await reader('announce', 'Try again', true);
        await reader('announce', 'Try again', true); // said twice, read twice
        assert.deepEqual(await said(page), ['Try again', 'Try again']);
        assert.equal(await page.locator('#announce').getAttribute('aria-live'), 'assertive');
        await reader('announce', 'Right', false);
        assert.equal(await page.locator('#announce').getAttribute('aria-live'), 'polite');

        await page.keyboard.press('Shift'); // the student acts: what was said goes
        assert.deepEqual(await said(page), []);
        for (const text of ['1', '1.', '1.5', '1.', '']) await reader('entry', text);
        assert.deepEqual(await said(page), ['1', 'point', '5', '5 deleted']);
        assert.equal(await page.locator('#entry-text').textContent(), '');
        await reader('entry', '4');
        assert.equal(await page.locator('#entry-text').textContent(), 'Typed so far: 4');

        const tunesKey = page.locator('#keys button[data-key="F1"]');
        await reader('tunes', false);
        assert.equal(await tunesKey.getAttribute('aria-pressed'), 'false');
        await pressKeys(page, [' ']); // the next wait makes its keys anew, with the switch as it is
        assert.equal(await tunesKey.getAttribute('aria-pressed'), 'false');
        await reader('tunes', true);
        assert.equal(await tunesKey.getAttribute('aria-pressed'), 'true');
        assert.equal(
            await page.locator('#sound').getAttribute('aria-pressed'),
            'true',
            "the page's mute is another switch",
        );
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});

describe('the drill itself through the reader', () => {
    test("F1 switches the drill's tunes, and the Tunes key shows it", {
        skip: !drills.includes('trelvin'),
    }, async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await page.locator('#show-keys').click();
        const tunesKey = page.locator('#keys button[data-key="F1"]');
        assert.equal(await tunesKey.getAttribute('aria-pressed'), 'true');
        await pressKeys(page, ['F1']);
        await page.waitForFunction(
            () =>
                document.querySelector('#keys button[data-key="F1"]').getAttribute('aria-pressed') ===
                'false',
        );
        assert.equal(
            await page.locator('#sound').getAttribute('aria-pressed'),
            'true',
            "the page's mute is another switch",
        );
        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test("on a phone, the end is said with the results, in the topic's words, naming no keyboard key", {
        skip: !drills.includes('pellatch'),
    }, async () => {
        const page = await openPage(
            browser,
            pageUrl('pellatch.html', `?clock=${clock}`),
            { width: 390, height: 844 },
            { hasTouch: true, isMobile: true },
        );
        await pressKeys(page, ['1', '1', 'Enter', '2', '3']); // a phone with a keyboard too
        assert.equal(await page.evaluate(() => window.drillStatus.ended), true);
        assert.equal(
            await page.locator('#end-text').textContent(),
            'Resistor colour code: the drill has ended.',
        );
        const words = (await said(page)).join(' ');
        assert.match(words, /^Resistor colour code: the drill has ended\. 1 question, 0 right/);
        assert.equal(
            await page.locator('#screen-text').textContent(),
            words,
            'the last menu no longer there',
        );
        assert.equal(await page.locator('#again').innerText(), 'Start again');
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});
