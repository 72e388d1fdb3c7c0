// Browser tests of the drills' results in the page: the end line's summary, the copied and
// saved CSV, and the SCORM run-time against scorm-again, a real SCORM 1.2 and 2004 run-time
// of the kind learning platforms embed. A host page on a loopback HTTP server creates the API
// and frames the drill's page, taken from the unpacked SCORM packages that ./drill web makes.
// And the packages' manifests against the schema files they carry.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { keyScript, launchBrowser, replayTool, root, site } from './browser.mjs';

const clock = 43200;
const drill = 'pellatch';
const scratch = mkdtempSync(join(tmpdir(), 'drills-results-'));
const runtime = join(root, 'tests/web/node_modules/scorm-again/dist');
let browser;
let server;
let origin;

// Each package unpacked into a folder of its own, served as /scorm12/ and /scorm2004/.
const packages = { scorm12: join(scratch, 'scorm12'), scorm2004: join(scratch, 'scorm2004') };
const hostPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>host</title><link rel="icon" href="data:,">
<script src="/runtime/scorm12.min.js"></script><script src="/runtime/scorm2004.min.js"></script>
</head><body><iframe id="content" style="width: 960px; height: 720px"></iframe>
<script>
  // ?standard=scorm12|scorm2004&passing=SCORE&page=URL: the platform's side, then the content.
  const query = new URLSearchParams(location.search);
  const settings = { autocommit: false, logLevel: 5 };
  if (query.get('standard') === 'scorm12') {
    window.API = new Scorm12API(settings);
    if (query.has('passing')) window.API.loadFromJSON({ student_data: { mastery_score: query.get('passing') } });
  } else {
    window.API_1484_11 = new Scorm2004API(settings);
    if (query.has('passing')) window.API_1484_11.loadFromJSON({ scaled_passing_score: query.get('passing') });
  }
  document.getElementById('content').src = query.get('page');
</script></body></html>`;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript' };
function serve(request, response) {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const mounts = { '/runtime/': runtime, '/scorm12/': packages.scorm12, '/scorm2004/': packages.scorm2004 };
    if (path === '/host.html') {
        response.writeHead(200, { 'content-type': types['.html'] });
        response.end(hostPage);
        return;
    }
    for (const [prefix, folder] of Object.entries(mounts)) {
        if (!path.startsWith(prefix)) continue;
        const file = join(folder, normalize(path.slice(prefix.length)).replace(/^(\.\.[/\\])+/, ''));
        try {
            const body = readFileSync(file);
            response.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' });
            response.end(body);
        } catch {
            break;
        }
        return;
    }
    response.writeHead(404);
    response.end();
}

before(async () => {
    for (const [standard, folder] of Object.entries(packages))
        execFileSync('unzip', ['-q', join(site, 'scorm', `${drill}-${standard}.zip`), '-d', folder]);
    server = createServer(serve);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The resistances of the first two mode 1 problems at this clock, from the replay tool.
function firstProblems() {
    const events = join(scratch, 'events.jsonl');
    execFileSync(replayTool, [drill, '--clock', String(clock), '--keys', '11{Enter}11{Enter}23', '--events', events]);
    return readFileSync(events, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line))
        .filter((event) => 'result' in event).map((event) => event.result.question);
}

// The host page with the drill's page from a package in its frame; the frame has the keyboard.
async function hostedDrill(standard, passing, query = '') {
    const context = await browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'], acceptDownloads: true });
    const page = await context.newPage();
    page.problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
    const content = `/${standard}/${drill}.html?clock=${clock}${query}`;
    await page.goto(`${origin}/host.html?standard=${standard}&passing=${passing}&page=${encodeURIComponent(content)}`);
    const frame = await (await page.waitForSelector('#content')).contentFrame();
    await settle(frame);
    await page.focus('#content');
    return { context, page, frame };
}

async function settle(frame) {
    await frame.waitForFunction(() => window.drillStatus && (window.drillStatus.waiting || window.drillStatus.ended),
                                null, { timeout: 20000, polling: 10 });
}

async function press(host, keys) {
    for (const key of keys) {
        await host.page.keyboard.press(key);
        await settle(host.frame);
    }
}

// What the platform's run-time holds: its data model as it would send it on, read on the host's side.
function platformData(host, standard) {
    return host.page.evaluate((standard) => {
        const api = standard === 'scorm12' ? window.API : window.API_1484_11;
        const { cmi } = api.renderCMIToJSONObject();
        const interactions = Object.values(cmi.interactions || {}).map((interaction) => ({
            id: interaction.id,
            type: interaction.type,
            response: standard === 'scorm12' ? interaction.student_response : interaction.learner_response,
            result: interaction.result,
        }));
        const finished = api.isTerminated();
        if (standard === 'scorm12')
            return { interactions, raw: cmi.core.score.raw, min: cmi.core.score.min, max: cmi.core.score.max,
                     status: cmi.core.lesson_status, sessionTime: cmi.core.session_time, exit: cmi.core.exit, finished };
        return { interactions, raw: cmi.score.raw, min: cmi.score.min, max: cmi.score.max, scaled: cmi.score.scaled,
                 status: cmi.completion_status, success: cmi.success_status, sessionTime: cmi.session_time,
                 exit: cmi.exit, finished };
    }, standard);
}

const sessionTimes = { scorm12: /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/, scorm2004: /^PT\d+H\d+M\d+(\.\d{1,2})?S$/ };

describe('results in the page and on a learning platform', () => {
    const [first, second] = firstProblems();
    // One right answer, one missed, then the continue prompt's 2 and the menu's 3: the drill's own end.
    const session = ['1', ...String(first), 'Enter', '1', '1', 'Enter', '2', '3'];
    assert.equal(keyScript(session), `1${first}{Enter}11{Enter}23`);

    for (const [standard, passing] of [['scorm12', '40'], ['scorm2004', '0.8']]) {
        test(`a ${standard} package reports a whole session, and the end line offers its results`, async () => {
            const host = await hostedDrill(standard, passing);
            try {
                await press(host, session);
                assert.ok(await host.frame.evaluate(() => window.drillStatus.ended));
                assert.equal(await host.frame.isVisible('#to-list'), false); // the package has no list of drills
                const data = await platformData(host, standard);
                const wrong = standard === 'scorm12' ? 'wrong' : 'incorrect';
                assert.deepEqual(data.interactions, [
                    { id: 'r1-p1-q1', type: 'numeric', response: String(first), result: 'correct' },
                    { id: 'r1-p2-q1', type: 'numeric', response: '1', result: wrong },
                ]);
                assert.equal(Number(data.raw), 10); // 1 right of a round of 10
                assert.equal(Number(data.min), 0);
                assert.equal(Number(data.max), 100);
                if (standard === 'scorm2004') {
                    assert.equal(Number(data.scaled), 0.1);
                    assert.equal(data.success, 'failed'); // the run-time's own comparison: 0.1 is below the 0.8 to pass
                }
                assert.equal(data.status, 'completed');
                assert.match(data.sessionTime, sessionTimes[standard]);
                assert.equal(data.exit, standard === 'scorm12' ? '' : 'normal');
                assert.equal(data.finished, true);

                // The end line: the summary, the CSV copied, the CSV saved under its name.
                assert.equal(await host.frame.textContent('#results-summary'), '2 questions, 1 right (1 on the first try), 1 missed');
                const csv = await host.frame.evaluate(() => window.drillResults.csv());
                const rows = csv.split('\r\n');
                assert.equal(rows[0], 'time,student,drill,problem,question,tries,outcome,answer,expected');
                assert.match(rows[1], new RegExp(`^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[-+]\\d\\d:\\d\\d,[^,]*,pellatch,1,${first},1,right,${first},${first} Ω$`));
                assert.match(rows[2], new RegExp(`,pellatch,1,${second},1,missed,1,${second} Ω$`));
                assert.equal(rows.length, 4); // and the last row's line break
                await host.frame.click('#copy-results');
                await host.frame.waitForFunction(() => document.getElementById('copy-results').textContent === 'Copied');
                assert.equal(await host.page.evaluate(() => navigator.clipboard.readText()), csv);
                const [download] = await Promise.all([host.page.waitForEvent('download'), host.frame.click('#save-results')]);
                assert.match(download.suggestedFilename(), /^pellatch-results-\d{4}-\d\d-\d\d-\d{4}\.csv$/);
                assert.equal(readFileSync(await download.path(), 'utf8'), csv);
                assert.deepEqual(host.page.problems, []);
            } finally {
                await host.context.close();
            }
        });

        test(`a ${standard} session left mid-drill is suspended, incomplete, with its time`, async () => {
            const host = await hostedDrill(standard, passing);
            try {
                await press(host, ['1', ...String(first), 'Enter', '1']); // one right, then the next problem
                await host.page.evaluate(() => {
                    document.getElementById('content').src = 'about:blank';
                });
                await host.page.waitForFunction((standard) => (standard === 'scorm12' ? window.API : window.API_1484_11).isTerminated(),
                                                standard, { timeout: 10000 });
                const data = await platformData(host, standard);
                assert.deepEqual(data.interactions.map((interaction) => interaction.result), ['correct']);
                assert.equal(Number(data.raw), 10);
                assert.equal(data.status, 'incomplete');
                assert.match(data.sessionTime, sessionTimes[standard]);
                assert.equal(data.exit, 'suspend');
                assert.deepEqual(host.page.problems, []);
            } finally {
                await host.context.close();
            }
        });
    }

    test('a platform that refuses every call never stops the drill: one console warning', async () => {
        const context = await browser.newContext();
        const page = await context.newPage();
        const warnings = [];
        page.on('console', (message) => {
            if (message.type() === 'warning') warnings.push(message.text());
        });
        try {
            await page.route(`${origin}/host.html*`, (route) => route.fulfill({
                contentType: 'text/html',
                body: `<!doctype html><body><iframe id="content" src="/scorm12/${drill}.html?clock=${clock}"></iframe>
                       <script>const no = () => 'false'; window.API = { LMSInitialize: () => 'true', LMSSetValue: no,
                       LMSGetValue: () => '', LMSCommit: () => { throw new Error('gone'); }, LMSFinish: no,
                       LMSGetLastError: () => '101' };</script></body>`,
            }));
            await page.goto(`${origin}/host.html`);
            const frame = await (await page.waitForSelector('#content')).contentFrame();
            await settle(frame);
            await page.focus('#content');
            const host = { page, frame };
            await press(host, session);
            assert.ok(await frame.evaluate(() => window.drillStatus.ended));
            assert.equal(await frame.textContent('#results-summary'), '2 questions, 1 right (1 on the first try), 1 missed');
            assert.equal(warnings.filter((text) => text.includes('learning platform')).length, 1, warnings.join('\n'));
        } finally {
            await context.close();
        }
    });
});

const versions = { scorm12: '1.2', scorm2004: '2004' };

describe('the SCORM packages', () => {
    // The manifest against the schema files the package carries: every file its
    // xsi:schemaLocation names is in the package, and the manifest validates against them all.
    function validate(folder) {
        const manifest = readFileSync(join(folder, 'imsmanifest.xml'), 'utf8');
        const locations = /xsi:schemaLocation="([^"]+)"/.exec(manifest)[1].trim().split(/\s+/);
        const imports = [];
        for (let i = 0; i < locations.length; i += 2) {
            assert.ok(readdirSync(folder).includes(locations[i + 1]), `${locations[i + 1]} is in the package`);
            imports.push(`<xsd:import namespace="${locations[i]}" schemaLocation="${locations[i + 1]}"/>`);
        }
        writeFileSync(join(folder, 'all-named.xsd'), `<?xml version="1.0"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">${imports.join('')}</xsd:schema>`);
        // Throws on a manifest that does not validate (the 1.2 xml namespace's schema draws a
        // warning of libxml2's, no error).
        execFileSync('xmllint', ['--noout', '--nonet', '--schema', 'all-named.xsd', 'imsmanifest.xml'],
                     { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
        rmSync(join(folder, 'all-named.xsd'));
        return manifest;
    }

    test('every package validates against its schemas, names its drill and page, and passes at 80 %', () => {
        const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
        for (const name of drills)
            for (const [standard, version] of [['scorm12', '1.2'], ['scorm2004', '2004 4th Edition']]) {
                const folder = join(scratch, `${name}-${standard}`);
                execFileSync('unzip', ['-q', join(site, 'scorm', `${name}-${standard}.zip`), '-d', folder]);
                const manifest = validate(folder);
                assert.match(manifest, new RegExp(`<schemaversion>${version}</schemaversion>`));
                assert.match(manifest, new RegExp(`href="${name}\\.html"`));
                assert.match(manifest, standard === 'scorm12' ? /<adlcp:masteryscore>80<\/adlcp:masteryscore>/
                    : /<imsss:minNormalizedMeasure>0\.8<\/imsss:minNormalizedMeasure>/);
                const page = readFileSync(join(folder, `${name}.html`), 'utf8');
                assert.match(page, new RegExp(`<body data-drill="${name}" data-scorm="${versions[standard]}"[ >]`));
            }
        assert.match(readFileSync(join(scratch, 'pellatch-scorm12', 'imsmanifest.xml'), 'utf8'), /<title>Resistor colour code<\/title>/);
    });

    test('./drill web --mastery PERCENT sets the passing score of both manifests', () => {
        const cases = [['66.67', '66.67', '0.6667'], ['100', '100', '1'], ['0', '0', '0'], ['72.5', '72.5', '0.725']];
        for (const [given, masteryScore, measure] of cases) {
            const folder = join(scratch, `site-${given}`);
            mkdirSync(folder);
            writeFileSync(join(folder, 'drills.txt'), `${drill}\n`);
            copyFileSync(join(site, `${drill}.html`), join(folder, `${drill}.html`));
            execFileSync('node', [join(root, 'tools/web/make_scorm.mjs'), folder, given], { stdio: 'ignore' });
            for (const standard of ['scorm12', 'scorm2004']) {
                const unpacked = join(folder, standard);
                execFileSync('unzip', ['-q', join(folder, 'scorm', `${drill}-${standard}.zip`), '-d', unpacked]);
                const manifest = validate(unpacked);
                assert.match(manifest, standard === 'scorm12' ? new RegExp(`<adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>`)
                    : new RegExp(`<imsss:minNormalizedMeasure>${measure}</imsss:minNormalizedMeasure>`));
            }
        }
        for (const wrong of ['101', '-1', '80%', '66.667'])
            assert.throws(() => execFileSync('node', [join(root, 'tools/web/make_scorm.mjs'), scratch, wrong], { stdio: 'ignore' }));
    });
});
