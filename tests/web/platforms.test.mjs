// Every drill's SCORM packages on a platform that judges them: scorm-again (a SCORM 1.2 and
// 2004 run-time of the kind learning platforms embed), given the package's own passing score
// from its manifest as a platform gives it, frames each drill's page from its unpacked package
// (on a loopback HTTP server) and logs every SetValue with its answer and error code. Each
// drill plays a whole round, made by the replay tool with the same clock: right answers,
// wrong ones, entries that are no number (each drill's own: "1.2.3", "." or an empty line
// where it grades them), answers in exponent form where the drill takes them, and right on a
// later try; at the passing mark exactly in one version and just below it in the other. And
// one answer, then leaving: incomplete, never failed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { sessionKeys } from '../report/crosscheck.mjs';
import {
    clock,
    eachAtOnce,
    launchBrowser,
    replayTool,
    root,
    site,
    siteDrills,
    startLoopbackServer,
} from './browser.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'drills-platforms-'));
const drills = JSON.parse(readFileSync(join(root, 'build/report/drills.json'), 'utf8'));
const standards = { scorm12: '1.2', scorm2004: '2004' };
let browser;
let server;

// ?standard=scorm12|scorm2004&passing=VALUE&page=URL: scorm-again with the passing score, every
// SetValue logged in window.calls, and the content in the frame.
const hostPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>host</title><link rel="icon" href="data:,">
<script src="/runtime/scorm12.min.js"></script><script src="/runtime/scorm2004.min.js"></script>
</head><body><iframe id="content" style="width: 960px; height: 720px"></iframe>
<script>
  const query = new URLSearchParams(location.search);
  const v12 = query.get('standard') === 'scorm12';
  const api = v12 ? new Scorm12API({ autocommit: false, logLevel: 5 }) : new Scorm2004API({ autocommit: false, logLevel: 5 });
  api.loadFromJSON(v12 ? { student_data: { mastery_score: query.get('passing') } } : { scaled_passing_score: query.get('passing') });
  window.calls = [];
  const setName = v12 ? 'LMSSetValue' : 'SetValue';
  const setValue = api[setName].bind(api);
  api[setName] = (element, value) => {
    const result = setValue(element, value);
    window.calls.push({ element, value, result: String(result), error: String(api[v12 ? 'LMSGetLastError' : 'GetLastError']()) });
    return result;
  };
  window[v12 ? 'API' : 'API_1484_11'] = api;
  document.getElementById('content').src = query.get('page');
</script></body></html>`;

// The passing score a package's manifest gives, as its platform loads it.
function manifestPassing(drill, standard) {
    const manifest = readFileSync(join(scratch, `${drill}-${standard}`, 'imsmanifest.xml'), 'utf8');
    return (
        standard === 'scorm12' ? /<adlcp:masteryscore>([^<]+)</ : /<imsss:minNormalizedMeasure>([^<]+)</
    ).exec(manifest)[1];
}

before(async () => {
    for (const drill of siteDrills())
        for (const standard of Object.keys(standards))
            execFileSync('unzip', [
                '-q',
                join(site, 'scorm', `${drill}-${standard}.zip`),
                '-d',
                join(scratch, `${drill}-${standard}`),
            ]);
    server = await startLoopbackServer({
        pages: { '/host.html': () => hostPage },
        mounts: { '/runtime/': join(root, 'tests/web/node_modules/scorm-again/dist'), '/packages/': scratch },
    });
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The entries each drill grades that are no number (a wrong try each), and where the drill
// takes exponent forms, a right answer written so ("1e5" for 100000, "6e-5" for 0.00006).
const noNumbers = {
    trelvin: ['1.2.3', '.', ''],
    quastor: ['1.2.3'],
    bramlin: ['1.2.3', ''],
    halvane: ['1.2.3', ''],
    pellatch: [''],
    vodrick: [],
};
const exponentForm = { quastor: expected => Number(expected).toExponential().replace('+', '') };

// A whole round's keys with `right` questions right: the missed ones spread over the round.
function roundKeys(drill, right) {
    const info = drills[drill];
    const size = info.roundSize;
    return sessionKeys(
        replayTool,
        scratch,
        drill,
        info,
        size,
        (k, expected, play) => {
            const missed =
                Math.floor(((k + 1) * (size - right)) / size) > Math.floor((k * (size - right)) / size);
            const odd = noNumbers[drill];
            const wrongs = Array.from({ length: play.tries }, (_, t) =>
                odd.length && (k + t) % 2 === 0
                    ? `${odd[(k + t) % odd.length]}{Enter}`
                    : play.wrong(expected),
            );
            if (missed) return wrongs.join('');
            if (exponentForm[drill]) return `${exponentForm[drill](expected)}{Enter}`;
            return k % 3 === 1 && play.tries > 1 ? wrongs[0] + play.right(expected) : play.right(expected);
        },
        clock,
    );
}
// A key script as key names, as a browser presses them.
const keyNames = keys =>
    [...keys.matchAll(/\{Enter\}|./g)].map(([key]) => (key === '{Enter}' ? 'Enter' : key));

async function hosted(drill, standard) {
    const context = await browser.newContext();
    const host = await context.newPage();
    host.problems = [];
    host.on('pageerror', error => host.problems.push(`page error: ${error.message}`));
    const query = new URLSearchParams({
        standard,
        passing: manifestPassing(drill, standard),
        page: `/packages/${drill}-${standard}/${drill}.html?clock=${clock}`,
    });
    await host.goto(`${server.origin}/host.html?${query}`);
    const frame = () => host.frames().find(each => each !== host.mainFrame());
    const settled = () =>
        host.waitForFunction(
            () => {
                const status = document.getElementById('content').contentWindow.drillStatus;
                return status && (status.waiting || status.ended);
            },
            null,
            { timeout: 30000, polling: 10 },
        );
    await settled();
    await host.focus('#content');
    return {
        context,
        host,
        frame,
        async press(keys) {
            for (const key of keyNames(keys)) {
                await host.keyboard.press(key);
                await settled();
            }
        },
        // The page is left; what the platform holds then, and every SetValue of the session.
        async leave() {
            await host.evaluate(() => {
                document.getElementById('content').src = 'about:blank';
            });
            const v12 = standard === 'scorm12';
            await host.waitForFunction(v12 => (v12 ? window.API : window.API_1484_11).isTerminated(), v12);
            return host.evaluate(v12 => {
                const { cmi } = (v12 ? window.API : window.API_1484_11).renderCMIToJSONObject();
                const score = v12 ? cmi.core.score : cmi.score;
                return {
                    calls: window.calls,
                    interactions: Object.values(cmi.interactions || {}).map(interaction => ({
                        id: interaction.id,
                        type: interaction.type,
                        result: interaction.result,
                        response: v12 ? interaction.student_response : interaction.learner_response,
                        pattern: Object.values(interaction.correct_responses || {}).map(
                            each => each.pattern,
                        )[0],
                    })),
                    raw: score.raw,
                    scaled: v12 ? undefined : score.scaled,
                    status: v12 ? cmi.core.lesson_status : cmi.completion_status,
                    success: v12 ? undefined : cmi.success_status,
                    progress: v12 ? undefined : cmi.progress_measure,
                };
            }, v12);
        },
    };
}

// What a strict platform must have taken: every SetValue true with error 0.
function refusedCalls(data) {
    return data.calls
        .filter(call => call.result !== 'true' || call.error !== '0')
        .map(call => `${call.element} = ${JSON.stringify(call.value)}: ${call.result}, error ${call.error}`);
}

// Plays the runs side by side, six at a time, each in a page of its own (the drills play
// their tunes in real time), and fails with the first run that failed. All twelve pages at
// once kept a busy machine from giving each page the focus within 30 s.
async function atOnce(runs, play) {
    const failures = await eachAtOnce(
        runs,
        async run => {
            const setup = await hosted(run.drill, run.standard);
            try {
                await play(run, setup);
                return null;
            } catch (error) {
                return error;
            } finally {
                await setup.context.close();
            }
        },
        6,
    );
    for (const failure of failures) if (failure) throw failure;
}

describe("every drill's whole round on a platform that judges it", {
    skip: siteDrills().length !== 6,
}, () => {
    // Both versions of every drill; each drill passes in one and fails in the other.
    const runs = Object.keys(drills).flatMap((drill, d) =>
        Object.keys(standards).map((standard, s) => ({ drill, standard, passes: (d + s) % 2 === 0 })),
    );
    test('a whole round: every call taken, every answer and expected answer there, passed or failed at the mark', () =>
        atOnce(runs, async ({ drill, standard, passes }, setup) => {
            const size = drills[drill].roundSize;
            const mark = Math.ceil((size * Number(manifestPassing(drill, 'scorm12'))) / 100); // the fewest that pass
            const right = passes ? mark : mark - 1;
            await setup.press(roundKeys(drill, right));
            const data = await setup.leave();
            const v12 = standard === 'scorm12';
            const context = `${drill} ${standard}, ${right} of ${size} right`;
            assert.deepEqual(refusedCalls(data), [], context);
            assert.equal(data.interactions.length, size, context);
            assert.equal(data.interactions.filter(each => each.result === 'correct').length, right, context);
            for (const [n, interaction] of data.interactions.entries()) {
                const set = element =>
                    data.calls.some(call => call.element === `cmi.interactions.${n}.${element}`);
                assert.ok(
                    set(v12 ? 'student_response' : 'learner_response'),
                    `${context}: ${interaction.id}'s answer`,
                );
                assert.ok(
                    set('correct_responses.0.pattern'),
                    `${context}: ${interaction.id}'s expected answer`,
                );
                // A numeric interaction's answers are decimals, exponent forms written out.
                if (interaction.type === 'numeric') {
                    const decimal = '-?\\d+(\\.\\d+)?';
                    assert.match(
                        interaction.response,
                        new RegExp(`^${decimal}$`),
                        `${context}: ${interaction.id}`,
                    );
                    assert.match(
                        interaction.pattern,
                        new RegExp(`^${decimal}(\\[:\\]${decimal})?$`),
                        `${context}: ${interaction.id}`,
                    );
                }
            }
            if (noNumbers[drill].length)
                assert.ok(
                    data.interactions.some(each => each.type === 'fill-in'),
                    `${context}: an entry that is no number is a fill-in interaction`,
                );
            const percent = Math.floor((right * 10000) / size) / 100;
            assert.equal(Number(data.raw), percent, context);
            if (v12) assert.equal(data.status, passes ? 'passed' : 'failed', context);
            else {
                assert.equal(data.status, 'completed', context);
                assert.equal(data.success, passes ? 'passed' : 'failed', context);
                assert.equal(Number(data.progress), 1, context);
            }
            assert.deepEqual(setup.host.problems, [], context);
        }));

    test('one answer, then leaving: incomplete, with no score, never failed', () =>
        atOnce(runs, async ({ drill, standard }, setup) => {
            const context = `${drill} ${standard}`;
            const info = drills[drill];
            await setup.press(
                sessionKeys(
                    replayTool,
                    scratch,
                    drill,
                    info,
                    1,
                    (_, expected, play) => play.right(expected),
                    clock,
                ),
            );
            const v12 = standard === 'scorm12';
            if (!v12)
                assert.equal(
                    await setup.host.evaluate(() => window.API_1484_11.GetValue('cmi.success_status')),
                    'unknown',
                    `${context}: the platform's own verdict while the round goes on`,
                );
            const data = await setup.leave();
            assert.deepEqual(refusedCalls(data), [], context);
            assert.equal(data.interactions.length, 1, context);
            assert.equal(data.interactions[0].result, 'correct', context);
            assert.equal(data.raw, '', `${context}: no score before the round is complete`);
            assert.equal(data.status, 'incomplete', context);
            if (!v12) {
                assert.equal(data.success, 'unknown', context);
                assert.equal(Number(data.progress), Math.floor(1e7 / info.roundSize) / 1e7, context);
            }
        }));
});
