// What the drills themselves say to a screen reader on their pages: after the same keys, the
// picture's description and the announcements since the last key are the replay tool's, and
// the screen's text reads colour blocks by their colours' names.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
    clock,
    keyScript,
    launchBrowser,
    openPage,
    pageUrl,
    pressKeys,
    replayTool,
    siteDrills,
} from './browser.mjs';

const drills = siteDrills();
let browser;
const scratch = mkdtempSync(join(tmpdir(), 'drills-descriptions-'));

before(async () => {
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The replay's last description, and what it announced after its last key.
function replayWords(drill, keys) {
    const events = join(scratch, `${drill}.jsonl`);
    execFileSync(replayTool, [
        drill,
        '--clock',
        String(clock),
        '--keys',
        keyScript(keys),
        '--events',
        events,
    ]);
    let description = '';
    let announced = [];
    for (const event of readFileSync(events, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map(line => JSON.parse(line))) {
        if ('description' in event) description = event.description;
        if ('key' in event) announced = [];
        if ('announce' in event) announced.push(event.announce);
    }
    return { description, announced };
}

const cases = [
    // A wrong try on the first question of the first circuit; the next try's line starts empty,
    // and the drill's blanking of the wrong entry is no deletion by the student.
    {
        drill: 'trelvin',
        keys: [' ', '5', 'Enter'],
        description: /^Series-parallel circuit\. /,
        announced: 'Try again.',
        unsaid: '5 deleted',
    },
    // A line the drill refuses: the beep, and what it takes said in the words of the question.
    {
        drill: 'trelvin',
        keys: [' ', 'x', 'Enter'],
        description: /^Series-parallel circuit\. /,
        announced: 'Not a value: type the answer as a number',
    },
    // A reading far off the scale: the face, then the reading.
    {
        drill: 'halvane',
        keys: [' ', '9', '9', '9', '9', '9', 'Enter'],
        description: /The pointer stands /,
        announced: 'A frowning face: wrong.',
    },
    // A colour code no standard value has: 1, 9, 0.
    {
        drill: 'pellatch',
        keys: ['2', '1', '9', '0'],
        description: /^The resistor of R = \d+ Ω: bands /,
        announced: 'Wrong: the colour code is ',
        screen: 'brown  white  black  INCORRECT',
    },
];

describe("the drills' own words on their pages", () => {
    for (const { drill, keys, description, announced, screen, unsaid } of cases)
        test(`${drill}: ${keys.join(' ')}`, { skip: !drills.includes(drill) }, async () => {
            const expected = replayWords(drill, keys);
            assert.match(expected.description, description);
            assert.ok(
                expected.announced.some(text => text.startsWith(announced)),
                expected.announced.join(' | '),
            );

            const page = await openPage(browser, pageUrl(`${drill}.html`, `?clock=${clock}`));
            await pressKeys(page, keys);
            assert.equal(await page.locator('#picture-text').textContent(), expected.description);
            const said = await page.locator('#announce p').allTextContents();
            for (const text of expected.announced)
                assert.ok(said.includes(text), `${text} in ${said.join(' | ')}`);
            if (unsaid) assert.ok(!said.includes(unsaid), said.join(' | '));
            if (screen) assert.ok((await page.locator('#screen-text').textContent()).includes(screen));
            assert.deepEqual(page.problems, []);
            await page.close();
        });
});
