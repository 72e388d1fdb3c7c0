// What a drill's page keeps of its sessions, in every engine (Chromium, Firefox ESR,
// WebKitGTK; DRILLS_ENGINES: a comma-separated few): on its own, a stray Enter just after the
// end does nothing, Enter a moment later starts the drill again (a reload), and the graded
// questions of the session before are still there at the next end, offered with the new ones;
// in its SCORM package, framed by a host page with the tests' strict run-time (from a loopback
// HTTP server), a session left after one answer is suspended and the next launch goes on with
// the round.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine } from './engines.mjs';
import {
    clock,
    pageUrl,
    pressKeys,
    replayTool,
    root,
    settle,
    site,
    siteDrills,
    startLoopbackServer,
} from './browser.mjs';

const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const drill = 'pellatch';
const launched = [];
const scratch = mkdtempSync(join(tmpdir(), 'drills-sessions-'));
let server;
let origin;

// /host.html?page=URL: the platform's side (a SCORM 2004 attempt of the strict run-time, a new
// session for each launch), the content in its frame; /tests/ and /scorm2004/ the files.
const hostPage = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>host</title>
<link rel="icon" href="data:,"><script src="/tests/strict_scorm.js"></script></head>
<body><iframe id="content" style="width: 900px; height: 600px"></iframe><script>
  window.attempt = new StrictScormAttempt('2004', { passing: '0.8' });
  const install = () => { window.API_1484_11 = attempt.launch(); };
  attempt.onFinish = install;
  install();
  document.getElementById('content').src = new URLSearchParams(location.search).get('page');
</script></body></html>`;
before(async () => {
    execFileSync('unzip', [
        '-q',
        join(site, 'scorm', `${drill}-scorm2004.zip`),
        '-d',
        join(scratch, 'scorm2004'),
    ]);
    server = await startLoopbackServer({
        pages: { '/host.html': () => hostPage },
        mounts: { '/tests/': join(root, 'tests/web'), '/scorm2004/': join(scratch, 'scorm2004') },
    });
    origin = server.origin;
});
after(async () => {
    for (const engine of launched) await engine.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The resistances of the first two mode 1 problems at the tests' clock, from the replay tool.
function firstResistances() {
    const events = join(scratch, 'events.jsonl');
    execFileSync(replayTool, [
        drill,
        '--clock',
        String(clock),
        '--keys',
        '11{Enter}11{Enter}',
        '--events',
        events,
    ]);
    return readFileSync(events, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map(line => JSON.parse(line))
        .filter(event => 'result' in event)
        .map(event => event.result.question);
}
// One right answer, then the continue prompt's 2 and the menu's 3: the drill's own end.
const oneRightThenQuit = resistance => ['1', ...String(resistance), 'Enter', '2', '3'];

// Until the framed drill waits for a key or a line (or has ended).
async function settleFrame(page) {
    await page.waitForFunction(
        () => {
            const status = document.getElementById('content').contentWindow.drillStatus;
            return status && (status.waiting || status.ended);
        },
        null,
        { timeout: 20000, polling: 10 },
    );
}

for (const engineName of engines)
    describe(`in ${engineName}, the sessions not yet saved`, { skip: !siteDrills().includes(drill) }, () => {
        let engine;
        before(async () => {
            engine = await launchEngine(engineName);
            launched.push(engine);
        });

        test('survive a stray Enter at the end and the reload of Start again', async () => {
            const session = oneRightThenQuit(firstResistances()[0]);
            const page = await engine.newPage();
            try {
                await page.goto(pageUrl(`${drill}.html`, `?clock=${clock}&student=Ada`));
                await settle(page);
                await pressKeys(page, session);
                assert.equal(await page.evaluate(() => window.drillStatus.ended), true);
                // At once, and on Start again, which has the focus when a keypad key had it: meant for
                // the drill, not the end line.
                await page.evaluate(() => document.getElementById('again').focus());
                await page.keyboard.press('Enter');
                await page.waitForFunction(() => window.drillStatus.endKeysHeld === 1); // the end line kept it
                assert.equal(
                    await page.evaluate(() => window.drillStatus.ended && !window.drillStatus.endKeysTaken),
                    true,
                    'a stray Enter starts nothing',
                );
                await page.waitForFunction(() => window.drillStatus.endKeysTaken);
                await page.keyboard.press('Enter'); // a second after the end: Start again
                await page.waitForFunction(() => window.drillStatus?.waiting && !window.drillStatus.ended);
                await pressKeys(page, session);
                const unsaved = await page.evaluate(() => ({
                    line: document.getElementById('unsaved').textContent,
                    sessions: window.drillResults
                        .unsaved()
                        .map(entry => entry.rows.map(row => row.split(',')[6])),
                }));
                assert.match(
                    unsaved.line,
                    /^Not saved yet: this session and 1 earlier \(\d\d:\d\d, 1 question\)\.$/,
                );
                assert.deepEqual(unsaved.sessions, [['right'], ['right']]);
                assert.deepEqual(await page.problems(), []);
            } finally {
                await page.close();
            }
        });

        test('in a package, a session left after one answer goes on with its round at the next launch', async () => {
            const [first, second] = firstResistances();
            const page = await engine.newPage();
            const content = `/scorm2004/${drill}.html?clock=${clock}`;
            const play = async keys => {
                await settleFrame(page);
                await page.click('#content'); // the frame has the keys
                for (const key of keys) {
                    await page.keyboard.press(key);
                    await settleFrame(page);
                }
            };
            const launch = async () => {
                await page.evaluate(content => {
                    document.getElementById('content').src = content;
                }, content);
                await page.waitForFunction(
                    () => document.getElementById('content').contentWindow.drillStatus,
                );
            };
            const leave = exits =>
                page
                    .evaluate(() => {
                        document.getElementById('content').src = 'about:blank';
                    })
                    .then(() => page.waitForFunction(exits => window.attempt.exits.length === exits, exits));
            try {
                await page.goto(`${origin}/host.html?page=${encodeURIComponent(content)}`);
                await play(oneRightThenQuit(first));
                await leave(1);
                await launch();
                await play(oneRightThenQuit(second)); // the round's second problem, as straight through
                await leave(2);
                const data = await page.evaluate(() => ({
                    ids: window.attempt.interactionList().map(interaction => interaction.id),
                    raw: window.attempt.data.get('cmi.score.raw') ?? null,
                    progress: window.attempt.data.get('cmi.progress_measure'),
                    status: window.attempt.data.get('cmi.completion_status'),
                    exits: window.attempt.exits,
                    launches: window.attempt.launches,
                    refusals: window.attempt.refusals(),
                }));
                assert.deepEqual(data, {
                    ids: ['r1-p1-q1', 'r1-p2-q1'],
                    raw: null, // no score before the round is complete: how far it has got
                    progress: '0.2',
                    status: 'incomplete',
                    exits: ['suspend', 'suspend'],
                    launches: 2,
                    refusals: [],
                });
            } finally {
                await page.close();
            }
        });
    });
