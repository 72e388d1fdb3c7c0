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

        await reader('announce', 'Try again.', true);
        await reader('announce', 'Try again.', true); // said twice, read twice: not the same words
        await reader('announce', 'Right.', false);
        assert.deepEqual(await said(page), ['Right.', 'Try again.', 'Again: Try again.']);
        assert.deepEqual(await page.locator('#said-at-once p').allTextContents(), [
            'Try again.',
            'Again: Try again.',
        ]);
        assert.equal(await page.locator('#said-at-once').getAttribute('aria-live'), 'assertive');
        assert.equal(await page.locator('#said-politely').getAttribute('aria-live'), 'polite');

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

// What a screen reader presents of the live regions: every message added, in the order added,
// with its region's politeness as it stood then. Orca (43) presents a message unless it is the
// same, once trimmed, as the one it presented before, which it drops; that rule stands in here
// for Orca itself, which does not run reliably on these machines.
async function recordLiveRegions(page) {
    await page.evaluate(() => {
        window.liveMessages = [];
        new MutationObserver(changes => {
            for (const change of changes)
                for (const node of change.addedNodes)
                    window.liveMessages.push({
                        text: node.textContent,
                        live: change.target.getAttribute('aria-live'),
                    });
        }).observe(document.getElementById('announce'), { childList: true, subtree: true });
    });
}
const presentedByOrca = messages =>
    messages.filter((message, i) => i === 0 || message.text.trim() !== messages[i - 1].text.trim());

describe('the live regions as Orca presents them', { skip: !drills.includes('trelvin') }, () => {
    test('a typed answer with repeated digits and a wrong try: every echo, then the outcome, none dropped', async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await pressKeys(page, [' ']);
        await recordLiveRegions(page);
        await pressKeys(page, ['1', '0', '0', '9', '9', '9', 'Enter']);
        const messages = await page.evaluate(() => window.liveMessages);
        assert.deepEqual(messages, [
            ...['1', '0', '0 again', '9', '9 again', '9'].map(text => ({ text, live: 'polite' })),
            { text: 'Try again.', live: 'assertive' },
        ]);
        assert.deepEqual(presentedByOrca(messages), messages);

        assert.deepEqual(page.problems, []);
        await page.close();
    });

    test("a new problem's picture is said in a few words, its description still on the picture", async () => {
        const page = await openPage(browser, pageUrl('trelvin.html', `?clock=${clock}`));
        await recordLiveRegions(page);
        await pressKeys(page, [' ']);
        const messages = await page.evaluate(() => window.liveMessages);
        assert.deepEqual(messages[0], { text: 'A new circuit is on the screen.', live: 'polite' });
        assert.match(await page.locator('#picture-text').textContent(), /^Series-parallel circuit\. /);
        await page.close();
    });
});
