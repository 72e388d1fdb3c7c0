// Browser tests of the results in the page and of the learning platform's run-time: against
// scorm-again (a SCORM 1.2 and 2004 run-time of the kind learning platforms embed) and against
// a strict run-time of these tests (strict_scorm.js), which refuses what the standards refuse
// and keeps an attempt across launches. A host page on a loopback HTTP server makes the
// platform's side and frames the content: the run-time's scripts in a small page that plays
// the drill's side of their contract (what web.cpp calls), or a drill's page from the unpacked
// SCORM packages that ./drill web makes. And the packages' manifests against the schema files
// they carry.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
    copyFileSync,
    mkdirSync,
    mkdtempSync,
    readFileSync,
    readdirSync,
    rmSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { runInNewContext } from 'node:vm';
import { clock, launchBrowser, replayTool, root, site, startLoopbackServer } from './browser.mjs';

const drill = 'pellatch';
const scratch = mkdtempSync(join(tmpdir(), 'drills-results-'));
const mounts = {
    '/runtime/': join(root, 'tests/web/node_modules/scorm-again/dist'),
    '/source/': join(root, 'services/backends/web'),
    '/tests/': join(root, 'tests/web'),
    '/scorm12/': join(scratch, 'scorm12'),
    '/scorm2004/': join(scratch, 'scorm2004'),
};
let browser;
let server;
let origin;

// ?runtime=strict|again&standard=scorm12|scorm2004[&passing=VALUE][&both]&page=URL: the platform's
// side, then the content. The strict run-time gives each launch of the content a new session of
// the same attempt (the next one is ready as soon as a session finishes); with `both`, the
// other standard's interface is there too, as a platform may offer both.
const hostPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>host</title><link rel="icon" href="data:,">
<script src="/runtime/scorm12.min.js"></script><script src="/runtime/scorm2004.min.js"></script>
<script src="/tests/strict_scorm.js"></script>
</head><body><iframe id="content" style="width: 960px; height: 720px"></iframe>
<script>
  const query = new URLSearchParams(location.search);
  const version = query.get('standard') === 'scorm12' ? '1.2' : '2004';
  const name = { '1.2': 'API', '2004': 'API_1484_11' };
  const passing = query.has('passing') ? query.get('passing') : null;
  if (query.get('runtime') === 'strict') {
    window.attempt = new StrictScormAttempt(version, { passing });
    const install = () => { window[name[version]] = attempt.launch(); };
    attempt.onFinish = install;
    install();
    if (query.has('both')) {
      const other = version === '1.2' ? '2004' : '1.2';
      window.otherAttempt = new StrictScormAttempt(other);
      window[name[other]] = otherAttempt.launch();
    }
  } else if (version === '1.2') {
    window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
    if (passing !== null) API.loadFromJSON({ student_data: { mastery_score: passing } });
  } else {
    window.API_1484_11 = new Scorm2004API({ autocommit: false, logLevel: 5 });
    if (passing !== null) API_1484_11.loadFromJSON({ scaled_passing_score: passing });
  }
  document.getElementById('content').src = query.get('page');
</script></body></html>`;

// The run-time's scripts and the end line as the drill's page runs them, without the drill: the
// test calls Module.drillResults as web.cpp does, and shows the end line as the backend does.
// Of the page's other scripts, the end line has what it calls.
const contentPage = version => `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>content</title><link rel="icon" href="data:,"></head>
<body data-drill="${drill}"${version ? ` data-scorm="${version}"` : ''}>
<div id="end" hidden><span id="end-text"></span> <a id="again" href="">Start again (Enter)</a></div>
<a id="to-list" href="index.html">Back to the list</a>
<script>var Module = { drillStatus: {}, drillKeys: { stop: () => false }, drillScreen: { layout() {} },
  drillReader: { ended() {} } };</script>
<script src="/csv.js"></script><script src="/source/platform.js"></script><script src="/source/class_server.js"></script>
<script src="/source/results.js"></script><script src="/source/end.js"></script>
</body></html>`;

before(async () => {
    for (const standard of ['scorm12', 'scorm2004'])
        execFileSync('unzip', [
            '-q',
            join(site, 'scorm', `${drill}-${standard}.zip`),
            '-d',
            join(scratch, standard),
        ]);
    server = await startLoopbackServer({
        pages: {
            '/host.html': () => hostPage,
            '/content.html': url => contentPage(url.searchParams.get('scorm')),
            // The CSV field as the page's build puts it before results.js: its exports dropped.
            '/csv.js': () =>
                readFileSync(join(root, 'services/results/csv.mjs'), 'utf8').replace(/^export /gm, ''),
        },
        mounts,
    });
    origin = server.origin;
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

const versions = { scorm12: '1.2', scorm2004: '2004' };

// The host with the run-time's scripts in its frame, and the platform's side.
async function hosted({ runtime = 'strict', standard, passing, both = false, page }) {
    const context = await browser.newContext({
        permissions: ['clipboard-read', 'clipboard-write'],
        acceptDownloads: true,
    });
    const host = await context.newPage();
    host.problems = [];
    host.warnings = [];
    host.on('console', message => {
        if (message.type() === 'error') host.problems.push(`console: ${message.text()}`);
        if (message.type() === 'warning') host.warnings.push(message.text());
    });
    host.on('pageerror', error => host.problems.push(`page error: ${error.message}`));
    const content = page || `/content.html?scorm=${versions[standard]}`;
    const query = new URLSearchParams({ runtime, standard, page: content });
    if (passing !== undefined) query.set('passing', passing);
    if (both) query.set('both', '');
    await host.goto(`${origin}/host.html?${query}`);
    const frame = () => host.frames().find(each => each !== host.mainFrame());
    await host.waitForFunction(() => {
        const content = document.getElementById('content').contentWindow;
        return content?.Module?.drillResults;
    });
    return { context, host, frame, standard };
}

// The drill's side: question i of a round of `size` (each numbered from 1), right or not, with
// the score so far as the drill gives it.
function question(i, right, rightSoFar, { size = 3, round = 1, builtInMastery = 0.8 } = {}) {
    const complete = i === size;
    return {
        row: `2026-12-30T10:00:00+00:00,,${drill},1,${i},1,${right ? 'right' : 'missed'},${right ? 100 * i : 7},${100 * i} Ω\r\n`,
        id: `r${round}-p1-q${i}`,
        type: 'numeric',
        description: `The resistance of resistor R${i}, in ohms`,
        response: right ? String(100 * i) : '7',
        expected: `${100 * i} Ω`,
        right,
        tries: 1,
        round,
        score: { raw: (100 * rightSoFar) / size, min: 0, max: 100, scaled: rightSoFar / size },
        progress: Math.floor((1e7 * i) / size) / 1e7,
        roundComplete: complete,
        passed: complete ? rightSoFar / size >= builtInMastery : null,
        resume: complete ? `round ${round + 1}` : `round ${round} after ${i}`,
    };
}
const header = 'time,student,drill,problem,question,tries,outcome,answer,expected\r\n';

// Calls into the content's Module.drillResults; each step [method, argument]. After end, the
// end line is shown, as after the drill's last screen.
async function drive(setup, steps) {
    return setup.frame().evaluate(steps => {
        const results = window.Module.drillResults;
        const answers = [];
        for (const [method, argument] of steps) {
            answers.push(results[method](argument));
            if (method === 'end') window.Module.drillEnd.show('');
        }
        return answers;
    }, steps);
}
const startStep = ['start', { drill, header, roundSize: 3, mastery: 80 }];
const endStep = resume => ['end', { summary: 'the summary', resume }];
async function startAgain(setup) {
    await Promise.all([setup.frame().waitForNavigation(), setup.frame().click('#again')]);
    await setup.host.waitForFunction(
        () => document.getElementById('content').contentWindow.Module?.drillResults,
    );
}

// Leaves the content (the frame goes elsewhere), and waits for the platform to hear of it.
async function leave(setup) {
    const launches = await setup.host.evaluate(() => (window.attempt ? window.attempt.exits.length : 0));
    await setup.host.evaluate(() => {
        document.getElementById('content').src = 'about:blank';
    });
    await setup.host.waitForFunction(
        ({ launches, standard }) => {
            if (window.attempt) return window.attempt.exits.length > launches;
            return (standard === 'scorm12' ? window.API : window.API_1484_11).isTerminated();
        },
        { launches, standard: setup.standard },
    );
}
// Launches the content again in the frame.
async function relaunch(setup) {
    await setup.host.evaluate(page => {
        document.getElementById('content').src = page;
    }, `/content.html?scorm=${versions[setup.standard]}`);
    await setup.host.waitForFunction(() => {
        const content = document.getElementById('content').contentWindow;
        return content && content.location.pathname === '/content.html' && content.Module?.drillResults;
    });
}

// Loads a page outside a package in the frame again (a reload, as far as the page can tell).
async function relaunchPlain(setup, page) {
    await setup.host.evaluate(() => {
        document.getElementById('content').src = 'about:blank';
    });
    await setup.host.waitForFunction(
        () => document.getElementById('content').contentWindow.location.href === 'about:blank',
    );
    await setup.host.evaluate(page => {
        document.getElementById('content').src = page;
    }, page);
    await setup.host.waitForFunction(
        () => document.getElementById('content').contentWindow.Module?.drillResults,
    );
}

// What the platform holds, the same for either run-time and either standard.
function platformData(setup) {
    return setup.host.evaluate(standard => {
        const v12 = standard === 'scorm12';
        if (window.attempt) {
            const data = Object.fromEntries(window.attempt.data);
            const get = (name12, name2004) => data[v12 ? name12 : name2004];
            return {
                interactions: window.attempt.interactionList(),
                raw: get('cmi.core.score.raw', 'cmi.score.raw'),
                min: get('cmi.core.score.min', 'cmi.score.min'),
                max: get('cmi.core.score.max', 'cmi.score.max'),
                scaled: data['cmi.score.scaled'],
                progress: data['cmi.progress_measure'],
                // 2004's statuses as the platform decides them from what the page stored.
                status: v12
                    ? data['cmi.core.lesson_status']
                    : window.attempt.status2004('cmi.completion_status'),
                success: v12 ? undefined : window.attempt.status2004('cmi.success_status'),
                suspendData: data['cmi.suspend_data'],
                exits: window.attempt.exits,
                launches: window.attempt.launches,
                attempts: window.attempt.attempts,
                refusals: window.attempt.refusals(),
                calls: window.attempt.log.map(call => call.method),
            };
        }
        const api = v12 ? window.API : window.API_1484_11;
        const { cmi } = api.renderCMIToJSONObject();
        const interactions = Object.values(cmi.interactions || {}).map(interaction => ({
            id: interaction.id,
            type: interaction.type,
            result: interaction.result,
            response: v12 ? interaction.student_response : interaction.learner_response,
            pattern: Object.values(interaction.correct_responses || {}).map(response => response.pattern)[0],
            latency: interaction.latency,
            description: interaction.description,
        }));
        const score = v12 ? cmi.core.score : cmi.score;
        return {
            interactions,
            raw: score.raw,
            min: score.min,
            max: score.max,
            scaled: v12 ? undefined : score.scaled,
            progress: v12 ? undefined : cmi.progress_measure,
            status: v12 ? cmi.core.lesson_status : cmi.completion_status,
            success: v12 ? undefined : cmi.success_status,
            suspendData: cmi.suspend_data,
            exit: v12 ? cmi.core.exit : cmi.exit,
            finished: api.isTerminated(),
            sessionTime: v12 ? cmi.core.session_time : cmi.session_time,
        };
    }, setup.standard);
}

const third = n => Number(((100 * n) / 3).toFixed(7)); // a percentage as the page writes it
const unset = value => value === undefined || value === null || value === '';
// The packages' passing score as their manifests give it (./drill web's 80 %).
const manifestPassing = { scorm12: '80', scorm2004: '0.8' };
const runtimes = [
    ['strict', 'scorm12'],
    ['strict', 'scorm2004'],
    ['again', 'scorm12'],
    ['again', 'scorm2004'],
];

describe('the strict run-time of these tests', () => {
    const StrictScormAttempt = runInNewContext(
        `${readFileSync(join(root, 'tests/web/strict_scorm.js'), 'utf8')}; StrictScormAttempt`,
    );
    // Calls in order, each [method, ...arguments, the error code it leaves].
    const refused = {
        1.2: [
            ['LMSGetValue', 'cmi.core.lesson_status', '301'],
            ['LMSInitialize', '', '0'],
            ['LMSInitialize', '', '101'],
            ['LMSSetValue', 'cmi.core.lesson_status', 'done', '405'],
            ['LMSSetValue', 'cmi.core.lesson_status', 'not attempted', '405'],
            ['LMSSetValue', 'cmi.core.student_name', 'x', '403'],
            ['LMSGetValue', 'cmi.core.session_time', '404'],
            ['LMSSetValue', 'cmi.core.score.raw', '150', '405'],
            ['LMSSetValue', 'cmi.core.session_time', 'PT1S', '405'],
            ['LMSSetValue', 'cmi.nonsense', 'x', '401'],
            ['LMSSetValue', 'cmi.interactions._count', '1', '402'],
            ['LMSSetValue', 'cmi.interactions.1.id', 'a', '201'],
            ['LMSSetValue', 'cmi.interactions.0.id', 'a b', '405'],
            ['LMSSetValue', 'cmi.interactions.0.id', 'a', '0'],
            ['LMSGetValue', 'cmi.interactions.0.id', '404'],
            ['LMSSetValue', 'cmi.interactions.0.type', 'numeric', '0'],
            ['LMSSetValue', 'cmi.interactions.0.student_response', 'seven', '405'],
            ['LMSSetValue', 'cmi.interactions.0.result', 'incorrect', '405'],
            ['LMSSetValue', 'cmi.suspend_data', 'x'.repeat(4097), '405'],
            ['LMSCommit', 'x', '201'],
            // The standards' value types: a timespan's minutes, a time of day's hours.
            ['LMSSetValue', 'cmi.core.session_time', '0000:60:00', '405'],
            ['LMSSetValue', 'cmi.interactions.0.time', '24:00:00', '405'],
            ['LMSSetValue', 'cmi.interactions.0.time', '10:42:16.5', '0'],
            ['LMSFinish', '', '0'],
            ['LMSGetValue', 'cmi.core.entry', '301'],
            ['LMSInitialize', '', '101'],
        ],
        2004: [
            ['SetValue', 'cmi.location', 'x', '132'],
            ['Commit', '', '142'],
            ['Initialize', '', '0'],
            ['Initialize', '', '103'],
            ['SetValue', 'cmi.completion_status', 'passed', '406'],
            ['SetValue', 'cmi.score.scaled', '1.5', '407'],
            ['SetValue', 'cmi.learner_id', 'x', '404'],
            ['GetValue', 'cmi.exit', '405'],
            ['GetValue', 'cmi.score.raw', '403'],
            ['SetValue', 'cmi.session_time', '00:01:00', '406'],
            ['SetValue', 'cmi.score.raw', '1e3', '406'],
            ['SetValue', 'cmi.interactions.0.result', 'correct', '408'],
            ['SetValue', 'cmi.interactions.1.id', 'a', '351'],
            ['SetValue', 'cmi.interactions.0.id', 'a', '0'],
            ['SetValue', 'cmi.interactions.0.learner_response', '7', '408'],
            ['SetValue', 'cmi.interactions.0.type', 'number', '406'],
            ['SetValue', 'cmi.interactions.0.type', 'numeric', '0'],
            ['SetValue', 'cmi.interactions.0.correct_responses.0.pattern', '7', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2026-13-01T10:00:00', '406'],
            ['SetValue', 'cmi.interactions.0.result', 'wrong', '406'],
            ['SetValue', 'cmi.interactions.1.id', 'a', '351'],
            ['SetValue', 'cmi.interactions.0.description', 'x'.repeat(251), '406'],
            // time: a zone only after a fraction of a second, a year from 1970 to 2038, each
            // part in its range.
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T22:42:16+00:00', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T22:42:16.0+00:00', '0'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T22:42:16.25Z', '0'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T22:42:16.123', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '1969-12-31T23:59:59.0Z', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-02-29', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2028-02-29T10', '0'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T24:00', '406'],
            ['SetValue', 'cmi.interactions.0.timestamp', '2027-01-04T22:42:16.0+24:00', '406'],
            // real(10,7): ten digits before the point, seven after, no exponent.
            ['SetValue', 'cmi.interactions.0.learner_response', '25E6', '406'],
            ['SetValue', 'cmi.interactions.0.learner_response', '25000000', '0'],
            ['SetValue', 'cmi.interactions.0.learner_response', '0.00000001', '406'],
            ['SetValue', 'cmi.interactions.0.learner_response', '12345678901', '406'],
            ['SetValue', 'cmi.interactions.0.correct_responses.0.pattern', '6E-05[:]6E-05', '406'],
            ['SetValue', 'cmi.interactions.0.correct_responses.0.pattern', '0.00006[:]0.00006', '0'],
            ['SetValue', 'cmi.progress_measure', '1.5', '407'],
            ['SetValue', 'cmi.progress_measure', '0.33333333', '406'],
            ['SetValue', 'cmi.progress_measure', '0.3333333', '0'],
            // timeinterval: seconds to two decimals, a T with something after it.
            ['SetValue', 'cmi.session_time', 'PT1.234S', '406'],
            ['SetValue', 'cmi.session_time', 'PT', '406'],
            ['SetValue', 'cmi.session_time', 'P1DT', '406'],
            ['SetValue', 'cmi.session_time', 'PT1H2M3.4S', '0'],
            // characterstring limits, and a fill-in's text that starts with a brace.
            ['SetValue', 'cmi.location', 'x'.repeat(1001), '406'],
            ['SetValue', 'cmi.suspend_data', 'x'.repeat(64001), '406'],
            ['SetValue', 'cmi.interactions.1.id', 'b', '0'],
            ['SetValue', 'cmi.interactions.1.type', 'fill-in', '0'],
            ['SetValue', 'cmi.interactions.1.learner_response', 'x'.repeat(251), '406'],
            ['SetValue', 'cmi.interactions.1.learner_response', 'x'.repeat(250), '0'],
            ['SetValue', 'cmi.interactions.1.learner_response', '{x', '406'],
            ['SetValue', 'cmi.interactions.1.learner_response', '{lang=en}{x', '0'],
            ['SetValue', 'cmi.interactions.1.learner_response', '', '0'],
            ['Terminate', '', '0'],
            ['Terminate', '', '113'],
            ['GetValue', 'cmi.entry', '123'],
            ['Initialize', '', '104'],
        ],
    };
    for (const [version, calls] of Object.entries(refused))
        test(`refuses what SCORM ${version} refuses, with its error codes`, () => {
            const api = new StrictScormAttempt(version).launch();
            const lastError = version === '1.2' ? 'LMSGetLastError' : 'GetLastError';
            for (const [method, ...rest] of calls) {
                const code = rest.pop();
                api[method](...rest);
                assert.equal(api[lastError](), code, `${method}(${rest.join(', ').slice(0, 60)})`);
            }
        });

    // The status model, each case a session's calls and what the platform then shows: 1.2's
    // lesson status as the next session reads it (decided at the end of the one before), 2004's
    // success and completion as GetValue answers them.
    const statusCases = [
        [
            '1.2',
            { passing: '80' },
            [
                ['cmi.core.lesson_status', 'incomplete'],
                ['cmi.core.score.raw', '10'],
            ],
            'failed',
        ],
        ['1.2', { passing: '80' }, [['cmi.core.lesson_status', 'incomplete']], 'incomplete'],
        [
            '1.2',
            { passing: '80' },
            [
                ['cmi.core.lesson_status', 'completed'],
                ['cmi.core.score.raw', '80'],
            ],
            'passed',
        ],
        ['1.2', {}, [['cmi.core.score.raw', '10']], 'completed'],
        ['2004', { passing: '0.8' }, [['cmi.success_status', 'failed']], 'unknown'],
        [
            '2004',
            { passing: '0.8' },
            [
                ['cmi.success_status', 'failed'],
                ['cmi.score.scaled', '0.8'],
            ],
            'passed',
        ],
        [
            '2004',
            { passing: '0.8' },
            [
                ['cmi.success_status', 'passed'],
                ['cmi.score.scaled', '0.7999999'],
            ],
            'failed',
        ],
        ['2004', {}, [['cmi.success_status', 'failed']], 'failed'],
        ['2004', { completionThreshold: '1' }, [['cmi.completion_status', 'completed']], 'unknown'],
        [
            '2004',
            { completionThreshold: '1' },
            [
                ['cmi.completion_status', 'completed'],
                ['cmi.progress_measure', '0.5'],
            ],
            'incomplete',
        ],
    ];
    test('decides the statuses as a platform does', () => {
        for (const [version, options, values, expected] of statusCases) {
            const attempt = new StrictScormAttempt(version, options);
            let api = attempt.launch();
            const v12 = version === '1.2';
            api[v12 ? 'LMSInitialize' : 'Initialize']('');
            for (const [element, value] of values) api[v12 ? 'LMSSetValue' : 'SetValue'](element, value);
            let element = values[0][0].startsWith('cmi.completion')
                ? 'cmi.completion_status'
                : 'cmi.success_status';
            if (v12) {
                api.LMSSetValue('cmi.core.exit', 'suspend');
                api.LMSFinish('');
                api = attempt.launch();
                api.LMSInitialize('');
                element = 'cmi.core.lesson_status';
            }
            assert.equal(api[v12 ? 'LMSGetValue' : 'GetValue'](element), expected, JSON.stringify(values));
        }
    });
});

describe('the learning platform run-time', () => {
    // Round of three: each case's answers, and what the platform holds after the page is left.
    const rounds = [
        {
            name: 'a whole round, all right',
            answers: [true, true, true],
            status12: 'passed',
            completion: 'completed',
            success: 'passed',
            raw: 100,
        },
        {
            name: 'a whole round below the mastery',
            answers: [true, false, true],
            status12: 'failed',
            completion: 'completed',
            success: 'failed',
            raw: third(2),
        },
        {
            name: 'one answer, then the drill is quit',
            answers: [true],
            status12: 'incomplete',
            completion: 'incomplete',
            success: undefined,
            raw: null, // no score before the round is complete
        },
    ];
    for (const [runtime, standard] of runtimes)
        for (const round of rounds)
            test(`${round.name} (${runtime} ${standard})`, async () => {
                const setup = await hosted({ runtime, standard, passing: manifestPassing[standard] });
                try {
                    let right = 0;
                    const steps = round.answers.map((isRight, i) => {
                        right += isRight;
                        return ['record', question(i + 1, isRight, right)];
                    });
                    await drive(setup, [startStep, ...steps, endStep(steps.at(-1)[1].resume)]);
                    assert.equal(await setup.frame().isHidden('#to-list'), true); // a package holds no list
                    await leave(setup);
                    const data = await platformData(setup);
                    const v12 = standard === 'scorm12';
                    assert.deepEqual(
                        data.interactions.map(({ id, type, result }) => ({ id, type, result })),
                        round.answers.map((isRight, i) => ({
                            id: `r1-p1-q${i + 1}`,
                            type: 'numeric',
                            result: isRight ? 'correct' : v12 ? 'wrong' : 'incorrect',
                        })),
                    );
                    for (const [i, interaction] of data.interactions.entries()) {
                        const expected = String(100 * (i + 1));
                        const response =
                            interaction.response ??
                            interaction.student_response ??
                            interaction.learner_response;
                        assert.equal(response, round.answers[i] ? expected : '7');
                        const pattern = interaction.pattern ?? interaction.correct_responses[0];
                        assert.equal(pattern, v12 ? expected : `${expected}[:]${expected}`);
                        if (!v12)
                            assert.equal(
                                interaction.description,
                                `{lang=en}The resistance of resistor R${i + 1}, in ohms`,
                            );
                        if (runtime === 'strict') {
                            assert.match(
                                interaction.latency,
                                v12 ? /^\d{2,4}:\d\d:\d\d\.\d\d$/ : /^PT\d+H\d+M[\d.]+S$/,
                            );
                            assert.match(
                                interaction[v12 ? 'time' : 'timestamp'],
                                v12 ? /^\d\d:\d\d:\d\d$/ : /^\d{4}-\d\d-\d\dT[\d:]{8}\.\d\d[-+]\d\d:\d\d$/,
                            );
                        }
                    }
                    if (round.raw === null) {
                        assert.ok(unset(data.raw) && unset(data.scaled), `no score yet: ${data.raw}`);
                        if (!v12)
                            assert.equal(
                                Number(data.progress),
                                Math.floor((1e7 * round.answers.length) / 3) / 1e7,
                            );
                    } else {
                        assert.equal(Number(data.raw), round.raw);
                        assert.equal(Number(data.min), 0);
                        assert.equal(Number(data.max), 100);
                        if (!v12) {
                            assert.equal(Number(data.scaled), Number((round.raw / 100).toFixed(7)));
                            assert.equal(Number(data.progress), 1);
                        }
                    }
                    if (v12) assert.equal(data.status, round.status12);
                    else {
                        assert.equal(data.status, round.completion);
                        assert.equal(data.success === 'unknown' ? undefined : data.success, round.success);
                    }
                    assert.equal(data.suspendData, steps.at(-1)[1].resume);
                    const exit = 'suspend'; // the next launch goes on, in this round or the next
                    if (runtime === 'strict') {
                        assert.deepEqual(data.exits, [exit]);
                        assert.deepEqual(data.refusals, []);
                    } else {
                        assert.equal(data.exit, exit);
                        assert.equal(data.finished, true);
                        assert.match(
                            data.sessionTime,
                            v12 ? /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/ : /^PT\d+H\d+M\d+(\.\d{1,2})?S$/,
                        );
                    }
                    assert.deepEqual(setup.host.problems, []);
                } finally {
                    await setup.context.close();
                }
            });

    // Two of three right against a passing value at the edge: the platform's value, compared
    // as the platform compares the score the page wrote (66.6666667 % and 0.6666667), decides;
    // without one, the drill's own verdict does.
    const edges = [
        { standard: 'scorm12', passing: '66.67', builtIn: true, status: 'failed' },
        { standard: 'scorm12', passing: '66.66', builtIn: false, status: 'passed' },
        { standard: 'scorm12', passing: undefined, builtIn: true, status: 'passed' },
        { standard: 'scorm2004', passing: '0.6667', builtIn: true, status: 'failed' },
        { standard: 'scorm2004', passing: '0.6666', builtIn: false, status: 'passed' },
        { standard: 'scorm2004', passing: undefined, builtIn: false, status: 'failed' },
    ];
    for (const runtime of ['strict', 'again'])
        test(`at the mastery's edge the platform's own comparison decides (${runtime})`, async () => {
            for (const { standard, passing, builtIn, status } of edges) {
                const setup = await hosted({ runtime, standard, passing });
                try {
                    const last = { ...question(3, true, 2), passed: builtIn };
                    await drive(setup, [
                        startStep,
                        ['record', question(1, true, 1)],
                        ['record', question(2, false, 1)],
                        ['record', last],
                    ]);
                    const data = await platformData(setup);
                    const found = standard === 'scorm12' ? data.status : data.success;
                    assert.equal(
                        found,
                        status,
                        `${standard} passing ${passing}, the drill's verdict ${builtIn}`,
                    );
                    if (runtime === 'strict') assert.deepEqual(data.refusals, []);
                } finally {
                    await setup.context.close();
                }
            }
        });

    for (const standard of ['scorm12', 'scorm2004']) {
        test(`leave and resume: the round goes on, interactions appended, nothing lowered (${standard})`, async () => {
            const setup = await hosted({ standard });
            try {
                // A first round passed, a second begun with "Start again", then the page left.
                const firstRound = [1, 2, 3].map(i => ['record', question(i, true, i)]);
                await drive(setup, [startStep, ...firstRound, endStep('round 2')]);
                await startAgain(setup);
                assert.deepEqual(await drive(setup, [['resumeState']]), ['round 2']);
                await drive(setup, [startStep, ['record', question(1, false, 0, { round: 2 })]]);
                await leave(setup);
                // The next launch resumes the second round where it was left.
                await relaunch(setup);
                assert.deepEqual(await drive(setup, [['resumeState']]), ['round 2 after 1']);
                await drive(setup, [startStep, ['record', question(2, true, 1, { round: 2 })]]);
                await leave(setup);
                const data = await platformData(setup);
                assert.deepEqual(
                    data.interactions.map(interaction => interaction.id),
                    ['r1-p1-q1', 'r1-p1-q2', 'r1-p1-q3', 'r2-p1-q1', 'r2-p1-q2'],
                );
                assert.equal(data.launches, 2);
                assert.equal(data.attempts, 1);
                assert.deepEqual(data.exits, ['suspend', 'suspend']);
                // The first round's score and status stand over the second's lower progress.
                assert.equal(Number(data.raw), 100);
                if (standard === 'scorm12') assert.equal(data.status, 'passed');
                else assert.deepEqual([data.status, data.success, data.scaled], ['completed', 'passed', '1']);
                assert.equal(data.suspendData, 'round 2 after 2');
                assert.deepEqual(data.refusals, []);
                assert.deepEqual(setup.host.problems, []);
            } finally {
                await setup.context.close();
            }
        });

        test(`Start again inside a package goes on in the same session (${standard})`, async () => {
            const setup = await hosted({ standard });
            try {
                await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('round 1 after 1')]);
                await startAgain(setup);
                assert.deepEqual(await drive(setup, [['resumeState']]), ['round 1 after 1']);
                await drive(setup, [startStep, ['record', question(2, true, 2)], endStep('round 1 after 2')]);
                let data = await platformData(setup);
                assert.deepEqual(data.exits, []); // nothing finished yet
                assert.deepEqual(
                    data.calls.filter(method => /Initialize|Terminate|Finish/.test(method)),
                    [standard === 'scorm12' ? 'LMSInitialize' : 'Initialize'],
                );
                await leave(setup);
                data = await platformData(setup);
                assert.deepEqual(
                    data.interactions.map(interaction => interaction.id),
                    ['r1-p1-q1', 'r1-p1-q2'],
                );
                assert.deepEqual(data.exits, ['suspend']);
                assert.equal(data.launches, 1);
                assert.deepEqual(data.refusals, []);
            } finally {
                await setup.context.close();
            }
        });

        test(`a page shown again from the back-forward cache reloads and resumes (${standard})`, async () => {
            const setup = await hosted({ standard });
            try {
                await drive(setup, [startStep, ['record', question(1, true, 1)]]);
                // What a browser does for a page kept in its back-forward cache: pagehide, then pageshow.
                await Promise.all([
                    setup.frame().waitForNavigation(),
                    setup.frame().evaluate(() => {
                        window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
                        window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
                    }),
                ]);
                await setup.host.waitForFunction(
                    () => document.getElementById('content').contentWindow.Module?.drillResults,
                );
                assert.deepEqual(await drive(setup, [['resumeState']]), ['round 1 after 1']);
                await drive(setup, [startStep, ['record', question(2, true, 2)]]);
                await leave(setup);
                const data = await platformData(setup);
                assert.equal(data.launches, 2);
                assert.deepEqual(data.exits, ['suspend', 'suspend']);
                assert.deepEqual(
                    data.interactions.map(interaction => interaction.id),
                    ['r1-p1-q1', 'r1-p1-q2'],
                );
                assert.deepEqual(data.refusals, []);
            } finally {
                await setup.context.close();
            }
        });

        test(`a ${standard} package speaks only its own interface, though the platform offers both`, async () => {
            const setup = await hosted({ standard, both: true });
            try {
                await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('x')]);
                await leave(setup);
                const calls = await setup.host.evaluate(() => ({
                    own: window.attempt.log.length,
                    other: window.otherAttempt.log.length,
                }));
                assert.ok(calls.own > 0);
                assert.equal(calls.other, 0);
            } finally {
                await setup.context.close();
            }
        });

        test(`past the platform's 250 interactions the score and status stay right (${standard})`, async () => {
            const setup = await hosted({ standard });
            try {
                const size = 260;
                const steps = Array.from({ length: size }, (_, i) => [
                    'record',
                    question(i + 1, true, i + 1, { size }),
                ]);
                await drive(setup, [startStep, ...steps]);
                const data = await platformData(setup);
                assert.equal(data.interactions.length, 250);
                assert.equal(Number(data.raw), 100);
                if (standard === 'scorm12') assert.equal(data.status, 'passed');
                else assert.deepEqual([data.status, data.success], ['completed', 'passed']);
                assert.deepEqual(
                    data.refusals.map(refusal => refusal.replace(/\(.*\)/, '()')),
                    [
                        `${standard === 'scorm12' ? 'LMSSetValue' : 'SetValue'}(): ${standard === 'scorm12' ? '101' : '351'}`,
                    ],
                );
            } finally {
                await setup.context.close();
            }
        });
    }

    test('the learner the platform names is the student; a page outside a package reports nowhere', async () => {
        for (const standard of ['scorm12', 'scorm2004']) {
            const setup = await hosted({ standard });
            try {
                assert.deepEqual(await drive(setup, [['student']]), ['Doe, Jane (student-7)']);
            } finally {
                await setup.context.close();
            }
        }
        const setup = await hosted({ standard: 'scorm2004', page: '/content.html' });
        try {
            await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('x')]);
            assert.deepEqual((await platformData(setup)).calls, []);
            assert.deepEqual(await drive(setup, [['student'], ['resumeState']]), ['', '']);
        } finally {
            await setup.context.close();
        }
    });

    test('a platform that refuses every call never stops the drill: one console warning', async () => {
        const context = await browser.newContext();
        const page = await context.newPage();
        const warnings = [];
        page.on('console', message => {
            if (message.type() === 'warning') warnings.push(message.text());
        });
        try {
            await page.route(`${origin}/refusing.html`, route =>
                route.fulfill({
                    contentType: 'text/html',
                    body: `<!doctype html><body><iframe id="content" src="/content.html?scorm=1.2"></iframe>
                       <script>const no = () => 'false'; window.API = { LMSInitialize: () => 'true', LMSSetValue: no,
                       LMSGetValue: () => '', LMSCommit: () => { throw new Error('gone'); }, LMSFinish: no,
                       LMSGetLastError: () => '101' };</script></body>`,
                }),
            );
            await page.goto(`${origin}/refusing.html`);
            await page.waitForFunction(
                () => document.getElementById('content').contentWindow.Module?.drillResults,
            );
            const setup = { host: page, frame: () => page.frames()[1] };
            await drive(setup, [
                startStep,
                ['record', question(1, true, 1)],
                ['record', question(2, false, 1)],
                endStep('x'),
            ]);
            assert.equal(await setup.frame().textContent('#results-summary'), 'the summary.');
            assert.equal(
                warnings.filter(text => text.includes('learning platform')).length,
                1,
                warnings.join('\n'),
            );
        } finally {
            await context.close();
        }
    });
});

describe("a drill's page in its package", () => {
    // The resistances of the first two mode 1 problems at the tests' clock, from the replay tool.
    const [first, second] = (() => {
        const events = join(scratch, 'events.jsonl');
        execFileSync(replayTool, [
            drill,
            '--clock',
            String(clock),
            '--keys',
            '11{Enter}11{Enter}23',
            '--events',
            events,
        ]);
        return readFileSync(events, 'utf8')
            .split('\n')
            .filter(Boolean)
            .map(line => JSON.parse(line))
            .filter(event => 'result' in event)
            .map(event => event.result.question);
    })();
    // One right answer, then the continue prompt's 2 and the menu's 3: the drill's own end.
    const oneRightThenQuit = resistance => ['1', ...String(resistance), 'Enter', '2', '3'];
    const packagePage = standard => `/${standard}/${drill}.html?clock=${clock}`;

    async function settleFrame(setup) {
        await setup
            .frame()
            .waitForFunction(
                () => window.drillStatus && (window.drillStatus.waiting || window.drillStatus.ended),
                null,
                { timeout: 20000, polling: 10 },
            );
    }
    async function play(setup, keys) {
        await settleFrame(setup);
        await setup.host.focus('#content');
        for (const key of keys) {
            await setup.host.keyboard.press(key);
            await settleFrame(setup);
        }
    }

    for (const [runtime, standard] of runtimes)
        test(`one right answer, then the drill quit: 1 of a round of 10, incomplete (${runtime} ${standard})`, async () => {
            const setup = await hosted({
                runtime,
                standard,
                passing: manifestPassing[standard],
                page: packagePage(standard),
            });
            try {
                await play(setup, oneRightThenQuit(first));
                assert.equal(await setup.frame().evaluate(() => window.drillStatus.ended), true);
                assert.equal(await setup.frame().isHidden('#to-list'), true);
                await leave(setup);
                const data = await platformData(setup);
                const v12 = standard === 'scorm12';
                const [interaction] = data.interactions;
                assert.equal(data.interactions.length, 1);
                assert.deepEqual(
                    [interaction.id, interaction.type, interaction.result],
                    ['r1-p1-q1', 'numeric', 'correct'],
                );
                assert.equal(
                    interaction.response ?? interaction.student_response ?? interaction.learner_response,
                    String(first),
                );
                assert.equal(
                    interaction.pattern ?? interaction.correct_responses[0],
                    v12 ? String(first) : `${first}[:]${first}`,
                );
                if (!v12) assert.match(interaction.description, /^\{lang=en\}\S/);
                // No score before the round is complete: 2004 says how far it has got.
                assert.ok(unset(data.raw) && unset(data.scaled), `no score yet: ${data.raw}`);
                if (!v12) assert.equal(Number(data.progress), 0.1);
                assert.equal(data.status, 'incomplete');
                if (runtime === 'strict') {
                    assert.deepEqual(data.exits, ['suspend']);
                    assert.deepEqual(data.refusals, []);
                    assert.match(data.suspendData, /^v2;pellatch;/);
                } else assert.equal(data.exit, 'suspend');
                assert.deepEqual(setup.host.problems, []);
            } finally {
                await setup.context.close();
            }
        });

    for (const standard of ['scorm12', 'scorm2004'])
        test(`left and launched again, the drill goes on with its round; Start again goes on in the same session (${standard})`, async () => {
            const setup = await hosted({
                standard,
                passing: manifestPassing[standard],
                page: packagePage(standard),
            });
            try {
                await play(setup, oneRightThenQuit(first));
                await leave(setup);
                await setup.host.evaluate(page => {
                    document.getElementById('content').src = page;
                }, packagePage(standard));
                await setup.host.waitForFunction(
                    () => document.getElementById('content').contentWindow.drillStatus,
                );
                // The round's second problem, as a run straight through would have asked it.
                await play(setup, oneRightThenQuit(second));
                let data = await platformData(setup);
                assert.deepEqual(
                    data.interactions.map(interaction => [interaction.id, interaction.result]),
                    [
                        ['r1-p1-q1', 'correct'],
                        ['r1-p2-q1', 'correct'],
                    ],
                );
                assert.ok(unset(data.raw));
                if (standard === 'scorm2004') assert.equal(Number(data.progress), 0.2);
                // Start again, a second after the end: the same session, the round goes on.
                await setup.host.waitForFunction(
                    () => document.getElementById('content').contentWindow.drillStatus.endKeysTaken,
                );
                await Promise.all([setup.frame().waitForNavigation(), setup.host.keyboard.press('Enter')]);
                await setup.host.waitForFunction(
                    () => document.getElementById('content').contentWindow.drillStatus,
                );
                await settleFrame(setup);
                await play(setup, ['1', '1', 'Enter', '2', '3']); // the third problem, missed
                await leave(setup);
                data = await platformData(setup);
                assert.deepEqual(
                    data.interactions.map(interaction => interaction.id),
                    ['r1-p1-q1', 'r1-p2-q1', 'r1-p3-q1'],
                );
                assert.ok(unset(data.raw));
                if (standard === 'scorm2004') assert.equal(Number(data.progress), 0.3);
                assert.equal(data.status, 'incomplete');
                assert.equal(data.launches, 2);
                assert.deepEqual(data.exits, ['suspend', 'suspend']);
                assert.deepEqual(data.refusals, []);
                assert.deepEqual(setup.host.problems, []);
            } finally {
                await setup.context.close();
            }
        });

    // The platform hands a state back that the drill never wrote; a NUL before a state or after
    // one makes it none either (a state the drill did write, that resumed would go on at r1-p2-q1).
    const written = 'v2;pellatch;1;-;1;;0123456789abcdef;O4T120L4MNMF;1;-';
    for (const [what, state] of [
        ['never written', 'v1;pellatch;1;2.1;;;0'],
        ['after a NUL', `\0${written}`],
        ['with a NUL and more after it', `${written}\0junk`],
    ])
        test(`a resume state that is none of the drill's (${what}) is one console warning, and the drill starts afresh`, async () => {
            const setup = await hosted({ standard: 'scorm2004', page: packagePage('scorm2004') });
            try {
                await settleFrame(setup);
                await setup.host.evaluate(
                    state => window.API_1484_11.SetValue('cmi.suspend_data', state),
                    state,
                );
                await leave(setup);
                await setup.host.evaluate(page => {
                    document.getElementById('content').src = page;
                }, packagePage('scorm2004'));
                await setup.host.waitForFunction(
                    () => document.getElementById('content').contentWindow.drillStatus,
                );
                await play(setup, oneRightThenQuit(first)); // the first problem of a fresh start
                const data = await platformData(setup);
                assert.deepEqual(
                    data.interactions.map(interaction => [interaction.id, interaction.result]),
                    [['r1-p1-q1', 'correct']],
                );
                const refused = setup.host.warnings.filter(warning => warning.includes('resume state'));
                assert.equal(refused.length, 1, setup.host.warnings.join('\n'));
                assert.match(refused[0], /^pellatch: the resume state.*; the drill starts afresh$/);
                assert.deepEqual(setup.host.problems, []);
            } finally {
                await setup.context.close();
            }
        });
});

describe('the results in the browser', () => {
    // The content page outside a package (its query given), with the storage of its context.
    const plainPage = (query = '') => `/content.html${query}`;
    async function endLineSave(setup, typed) {
        if (typed !== null) await setup.frame().fill('#student-name', typed);
        const [download] = await Promise.all([
            setup.host.waitForEvent('download'),
            setup.frame().click('#save-results'),
        ]);
        return { name: download.suggestedFilename(), text: readFileSync(await download.path(), 'utf8') };
    }

    // Whose results: the page's ?student=, a name typed at the end line, the platform's learner.
    const names = [
        { query: '?student=Ada%20Lovelace', typed: null, file: 'Ada-Lovelace', column: 'Ada Lovelace' },
        { query: '', typed: "Zoë O'Brien, Jr.", file: 'Zoë-O-Brien-Jr', column: '"Zoë O\'Brien, Jr."' },
        { query: '', typed: '李小龍', file: '李小龍', column: '李小龍' },
        { query: '', typed: 'Say "hi"\t!', file: 'Say-hi', column: '"Say ""hi""\t!"' },
        { query: '', typed: '=HYPERLINK("x")', file: 'HYPERLINK-x', column: '"\'=HYPERLINK(""x"")"' },
        { standard: 'scorm12', typed: null, file: 'Doe-Jane-student-7', column: '"Doe, Jane (student-7)"' },
    ];
    test('saved files are named DRILL-STUDENT-YYYYMMDD-HHMMSS.csv, and each row says whose it is', async () => {
        for (const { query, standard, typed, file, column } of names) {
            const setup = await hosted(
                standard ? { standard } : { standard: 'scorm2004', page: plainPage(query) },
            );
            try {
                await drive(setup, [
                    startStep,
                    ['record', question(1, true, 1)],
                    ['record', question(2, false, 1)],
                    endStep('x'),
                ]);
                assert.equal(await setup.frame().locator('#student-name').count(), typed === null ? 0 : 1);
                const saved = await endLineSave(setup, typed);
                const stamp = new RegExp(`^${drill}-${file}-(\\d{8})-(\\d{6})\\.csv$`).exec(saved.name);
                assert.ok(stamp, `${saved.name} for ${typed ?? query ?? standard}`);
                const now = new Date();
                const today = `${now.getFullYear()}${String(now.getMonth() + 1).padStart(2, '0')}${String(now.getDate()).padStart(2, '0')}`;
                assert.equal(stamp[1], today);
                assert.ok(saved.text.startsWith(`\uFEFF${header}`), 'a byte-order mark, then the header');
                const rows = saved.text
                    .slice(1 + header.length)
                    .split('\r\n')
                    .filter(Boolean);
                assert.equal(rows.length, 2);
                for (const row of rows)
                    assert.ok(row.startsWith(`2026-12-30T10:00:00+00:00,${column},${drill},`), row);
                assert.match(
                    await setup.frame().textContent('#results-said'),
                    new RegExp(`Saved as ${saved.name.replace(/[.]/g, '\\.')}`),
                );
            } finally {
                await setup.context.close();
            }
        }
    });

    test('without a name the end line asks for one before saving, and offers it next time', async () => {
        const setup = await hosted({ standard: 'scorm2004', page: plainPage() });
        try {
            await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('x')]);
            let downloads = 0;
            setup.host.on('download', () => downloads++);
            await setup.frame().click('#save-results');
            assert.equal(await setup.frame().textContent('#results-said'), 'Type your name first.');
            assert.equal(await setup.frame().evaluate(() => document.activeElement.id), 'student-name');
            assert.equal(downloads, 0);
            await setup.frame().fill('#student-name', 'Grace');
            await Promise.all([
                setup.host.waitForEvent('download'),
                setup.frame().press('#student-name', 'Enter'),
            ]);
            await relaunchPlain(setup, plainPage());
            await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('x')]);
            assert.equal(await setup.frame().inputValue('#student-name'), 'Grace');
        } finally {
            await setup.context.close();
        }
    });

    test('sessions not saved stay in the browser until saved or copied, and are saved together', async () => {
        const setup = await hosted({ standard: 'scorm2004', page: plainPage('?student=Ada') });
        try {
            // A session left in the middle (a reload), then one that ends.
            await drive(setup, [
                startStep,
                ['record', question(1, true, 1)],
                ['record', question(2, true, 2)],
            ]);
            await relaunchPlain(setup, plainPage('?student=Ada'));
            await drive(setup, [startStep, ['record', question(1, false, 0)], endStep('x')]);
            assert.match(
                await setup.frame().textContent('#unsaved'),
                /^Not saved yet: this session and 1 earlier \(\d\d:\d\d, 2 questions, left before the end\)\.$/,
            );
            const saved = await endLineSave(setup, null);
            assert.deepEqual(
                saved.text
                    .split('\r\n')
                    .filter(Boolean)
                    .slice(1)
                    .map(row => row.split(',').slice(6, 7)[0]),
                ['right', 'right', 'missed'],
            );
            // Saved: nothing is offered again.
            await relaunchPlain(setup, plainPage('?student=Ada'));
            assert.deepEqual(await setup.frame().evaluate(() => window.drillResults.unsaved()), []);
            // Copied: the same.
            await drive(setup, [startStep, ['record', question(1, true, 1)], endStep('x')]);
            await setup.frame().click('#copy-results');
            await setup
                .frame()
                .waitForFunction(() => document.getElementById('results-said').textContent === 'Copied.');
            assert.equal(
                await setup.host.evaluate(() => navigator.clipboard.readText()),
                header + question(1, true, 1).row.replace(',,', ',Ada,'),
            );
            await relaunchPlain(setup, plainPage('?student=Ada'));
            assert.deepEqual(await setup.frame().evaluate(() => window.drillResults.unsaved()), []);
        } finally {
            await setup.context.close();
        }
    });
});

describe('the SCORM packages', () => {
    // The manifest against the schema files the package carries: every file its
    // xsi:schemaLocation names is in the package, and the manifest validates against them all.
    function validate(folder) {
        const manifest = readFileSync(join(folder, 'imsmanifest.xml'), 'utf8');
        const locations = /xsi:schemaLocation="([^"]+)"/.exec(manifest)[1].trim().split(/\s+/);
        const imports = [];
        for (let i = 0; i < locations.length; i += 2) {
            assert.ok(
                readdirSync(folder).includes(locations[i + 1]),
                `${locations[i + 1]} is in the package`,
            );
            imports.push(`<xsd:import namespace="${locations[i]}" schemaLocation="${locations[i + 1]}"/>`);
        }
        writeFileSync(
            join(folder, 'all-named.xsd'),
            `<?xml version="1.0"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">${imports.join('')}</xsd:schema>`,
        );
        // Throws on a manifest that does not validate (the 1.2 xml namespace's schema draws a
        // warning of libxml2's, no error).
        execFileSync('xmllint', ['--noout', '--nonet', '--schema', 'all-named.xsd', 'imsmanifest.xml'], {
            cwd: folder,
            stdio: ['ignore', 'pipe', 'pipe'],
        });
        rmSync(join(folder, 'all-named.xsd'));
        return manifest;
    }

    test('every package validates against its schemas, names its drill and page, and passes at 80 %', () => {
        const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
        for (const name of drills)
            for (const [standard, version] of [
                ['scorm12', '1.2'],
                ['scorm2004', '2004 4th Edition'],
            ]) {
                const folder = join(scratch, `${name}-${standard}`);
                execFileSync('unzip', ['-q', join(site, 'scorm', `${name}-${standard}.zip`), '-d', folder]);
                const manifest = validate(folder);
                assert.match(manifest, new RegExp(`<schemaversion>${version}</schemaversion>`));
                assert.match(manifest, new RegExp(`href="${name}\\.html"`));
                assert.match(
                    manifest,
                    standard === 'scorm12'
                        ? /<adlcp:masteryscore>80<\/adlcp:masteryscore>/
                        : /<imsss:minNormalizedMeasure>0\.8<\/imsss:minNormalizedMeasure>/,
                );
                const page = readFileSync(join(folder, `${name}.html`), 'utf8');
                assert.match(
                    page,
                    new RegExp(`<body data-drill="${name}" data-scorm="${versions[standard]}"[ >]`),
                );
            }
        assert.match(
            readFileSync(join(scratch, 'pellatch-scorm12', 'imsmanifest.xml'), 'utf8'),
            /<title>Resistor colour code<\/title>/,
        );
    });

    test('./drill web --mastery PERCENT sets the passing score of both manifests', () => {
        const cases = [
            ['66.67', '66.67', '0.6667'],
            ['100', '100', '1'],
            ['0', '0', '0'],
            ['72.5', '72.5', '0.725'],
        ];
        for (const [given, masteryScore, measure] of cases) {
            const folder = join(scratch, `site-${given}`);
            mkdirSync(folder);
            writeFileSync(join(folder, 'drills.txt'), `${drill}\n`);
            copyFileSync(join(site, `${drill}.html`), join(folder, `${drill}.html`));
            execFileSync('node', [join(root, 'tools/web/make_scorm.mjs'), folder, given], {
                stdio: 'ignore',
            });
            for (const standard of ['scorm12', 'scorm2004']) {
                const unpacked = join(folder, standard);
                execFileSync('unzip', [
                    '-q',
                    join(folder, 'scorm', `${drill}-${standard}.zip`),
                    '-d',
                    unpacked,
                ]);
                const manifest = validate(unpacked);
                assert.match(
                    manifest,
                    standard === 'scorm12'
                        ? new RegExp(`<adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>`)
                        : new RegExp(`<imsss:minNormalizedMeasure>${measure}</imsss:minNormalizedMeasure>`),
                );
            }
        }
        for (const wrong of ['101', '-1', '80%', '66.667'])
            assert.throws(() =>
                execFileSync('node', [join(root, 'tools/web/make_scorm.mjs'), scratch, wrong], {
                    stdio: 'ignore',
                }),
            );
    });
});
