// The drills' pages served by drill-serve, in Chromium, Firefox and WebKitGTK (DRILLS_ENGINES:
// a comma-separated few): a page asks the student's name once and sends each graded question,
// the teacher's page shows them as they arrive, the records graded while the server is gone
// (killed with kill -9) wait in the page and are sent once it is back, each stored once, and
// the server's export equals the page's own saved CSV, and "Clear the class" asks first. The
// teacher's page without the token shows nothing of the class.
//   DRILL_SERVE=build/bin/drill-serve node --test tests/serve/pages.test.mjs   (after ./drill web)
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { axeViolations, clock, pressKeys, root, settle, site, siteDrills } from '../web/browser.mjs';
import { engineNames, launchEngine } from '../web/engines.mjs';

const program = process.env.DRILL_SERVE;
if (!program) throw new Error('DRILL_SERVE names the drill-serve program');
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const drill = 'pellatch';
const folder = mkdtempSync(join(tmpdir(), 'serve-pages-'));
const launched = [];
after(async () => {
    for (const engine of launched) await engine.close();
    rmSync(folder, { recursive: true, force: true });
});

// drill-serve on loopback with a data folder; port 0 for any free one. Resolves once its
// start lines are out, with its address and a way to stop it.
function startServer(data, port = 0) {
    const child = spawn(program, [
        '--port',
        String(port),
        '--bind',
        '127.0.0.1',
        '--data',
        data,
        '--web',
        site,
    ]);
    const ended = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
    let out = '';
    return new Promise((resolve, reject) => {
        child.stdout.on('data', chunk => {
            out += chunk;
            const found = /students open (http:\/\/127\.0\.0\.1:(\d+)\/)\n/.exec(out);
            if (found && out.includes('Ctrl+C stops the server'))
                resolve({ address: found[1], port: Number(found[2]), child, ended });
        });
        child.on('exit', code => reject(new Error(`drill-serve ended (${code}): ${out}`)));
    });
}
const tokenOf = data => readFileSync(join(data, 'teacher-token'), 'utf8').trim();
async function exported(server, data) {
    const answer = await fetch(`${server.address}class/results.csv`, {
        headers: { Authorization: `Bearer ${tokenOf(data)}` },
    });
    assert.equal(answer.status, 200);
    return Buffer.from(await answer.arrayBuffer()).toString('utf8'); // its byte-order mark kept
}

// axe-core's findings on the teacher's page, in Chromium: its policy allows no eval, so the
// script goes in as a script element of the page's own (Playwright's), as inline scripts may.
async function teacherAxeViolations(page) {
    await page.raw.addScriptTag({ path: join(root, 'tests/web/node_modules/axe-core/axe.min.js') });
    return page.evaluate(async () => {
        const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
        return violations.map(
            ({ id, nodes }) => `${id}: ${nodes.map(node => node.target.join(' ')).join(', ')}`,
        );
    });
}

// Until check() holds (asked every 50 ms), for at most 30 seconds.
async function until(check, what) {
    for (const end = Date.now() + 30000; !(await check()); ) {
        if (Date.now() > end) throw new Error(`30 s passed waiting for ${what}`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

// Pellatch's first menu choice, then a wrong resistance for each of `count` problems (each a
// graded record), going on after all but the last.
const missed = count => [
    '1',
    ...Array.from({ length: count }, (_, k) => ['1', 'Enter', ...(k < count - 1 ? ['1'] : [])]).flat(),
];
const quit = ['2', '3']; // the continue prompt's 2 (to the menu), the menu's 3: the drill's end

// Types the name into the box the page offers, and sends it.
async function giveName(page, name) {
    await page.waitForFunction(() => document.activeElement?.id === 'class-name-box');
    await page.evaluate(() => {
        document.getElementById('class-name-box').value = '';
    });
    for (const key of name) await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('class-name'));
}
const endSays = (page, pattern) =>
    page.waitForFunction(
        source => new RegExp(source).test(document.getElementById('class-sent')?.textContent ?? ''),
        pattern.source,
        { timeout: 30000 },
    );

for (const engineName of engines)
    describe(`in ${engineName}, a page served by drill-serve`, {
        skip: !siteDrills().includes(drill),
    }, () => {
        let engine;
        // WebKitGTK's WebDriver reports no console: only the pages it opens from file:// log
        // their own problems (engines.mjs).
        const reportsProblems = engineName !== 'webkit';
        before(async () => {
            engine = await launchEngine(engineName);
            launched.push(engine);
        });

        test("sends its records, and the teacher's page shows them as they arrive", async () => {
            const data = join(folder, `${engineName}-class`);
            const server = await startServer(data);
            const student = await engine.newPage();
            const teacher = await engine.newPage();
            try {
                await teacher.goto(`${server.address}teacher#token=${tokenOf(data)}`);
                await teacher.waitForFunction(() =>
                    /^0 results from the class/.test(document.getElementById('live-status').textContent),
                );

                await student.goto(`${server.address}${drill}.html?clock=${clock}`);
                await settle(student);
                await student.waitForFunction(() => document.getElementById('class-name-box'));
                if (engineName === 'chromium') assert.deepEqual(await axeViolations(student), []); // the name asked
                await giveName(student, '@Zoe N'); // a name a spreadsheet would take for a formula
                await pressKeys(student, missed(2));
                await teacher.waitForFunction(() =>
                    /^2 results from the class/.test(document.getElementById('live-status').textContent),
                );
                assert.match(
                    await teacher.evaluate(() => document.querySelector('table.class tbody').textContent),
                    /@Zoe N\s*0\/10 \(0 %\), in progress/,
                );
                await teacher.click('table.class th button[data-column="0"]'); // sorted by the students
                await pressKeys(student, ['1', '1', 'Enter', ...quit]);
                await endSays(student, /^Sent to your teacher\.$/);
                if (engineName === 'chromium') assert.deepEqual(await axeViolations(student), []); // the end line
                await teacher.waitForFunction(() =>
                    /^3 results from the class/.test(document.getElementById('live-status').textContent),
                );
                assert.deepEqual(
                    await teacher.evaluate(() => {
                        const { sorted, order } = document.querySelector('table.class').dataset;
                        return { sorted, order };
                    }),
                    { sorted: '0', order: 'ascending' },
                    'shown again sorted as it was',
                );

                // The server's export is the page's own "Save results", to the byte.
                const saved = await student
                    .evaluate(async () => {
                        let blob = null;
                        const create = URL.createObjectURL;
                        URL.createObjectURL = value => {
                            blob = value;
                            return create.call(URL, value);
                        };
                        document.getElementById('save-results').click();
                        URL.createObjectURL = create;
                        return Array.from(new Uint8Array(await blob.arrayBuffer()));
                    })
                    .then(bytes => Buffer.from(bytes).toString('utf8'));
                assert.ok(saved.startsWith('\ufefftime,student,'), saved);
                assert.equal(saved.split('\r\n').length, 5); // the header, three rows, the end
                assert.equal(await exported(server, data), saved);

                // A page started again asks no name more (the same tab), and its records go too.
                await student.goto(`${server.address}${drill}.html?clock=${clock}`);
                await settle(student);
                assert.equal(
                    await student.evaluate(() => Boolean(document.getElementById('class-name'))),
                    false,
                );
                await pressKeys(student, [...missed(1), ...quit]);
                await endSays(student, /^Sent to your teacher\.$/);
                assert.equal(
                    (await exported(server, data)).split('\r\n').filter(row => row.includes(",'@Zoe N,"))
                        .length,
                    4,
                );

                // "Clear the class" asks first: kept at "Keep them", cleared at "Clear the class".
                await teacher.waitForFunction(() =>
                    /^4 results from the class/.test(document.getElementById('live-status').textContent),
                );
                if (engineName === 'chromium') assert.deepEqual(await teacherAxeViolations(teacher), []);
                await teacher.click('#clear');
                await teacher.waitForFunction(() => document.getElementById('clear-dialog').open);
                if (engineName === 'chromium') assert.deepEqual(await teacherAxeViolations(teacher), []);
                await teacher.click('#clear-keep');
                await teacher.waitForFunction(() => !document.getElementById('clear-dialog').open);
                assert.equal((await exported(server, data)).split('\r\n').length, 6);
                await teacher.click('#clear');
                await teacher.waitForFunction(() => document.getElementById('clear-dialog').open);
                await teacher.click('#clear-confirm');
                await teacher.waitForFunction(() =>
                    /^0 results from the class/.test(document.getElementById('live-status').textContent),
                );
                assert.equal(
                    await exported(server, data),
                    '\ufefftime,student,drill,problem,question,tries,outcome,answer,expected\r\n',
                );
                if (reportsProblems) {
                    assert.deepEqual(await student.problems(), []);
                    assert.deepEqual(await teacher.problems(), []);
                }
            } finally {
                await student.close();
                await teacher.close();
                server.child.kill('SIGTERM');
                await server.ended;
            }
        });

        test('keeps what it graded while the server was killed, and sends each record once when it is back', async () => {
            const data = join(folder, `${engineName}-killed`);
            let server = await startServer(data);
            const student = await engine.newPage();
            try {
                await student.goto(`${server.address}${drill}.html?clock=${clock}&student=Ada`);
                await settle(student);
                await pressKeys(student, missed(2));
                await until(
                    async () => (await exported(server, data)).split('\r\n').length === 4,
                    'the two records',
                ); // and the header
                server.child.kill('SIGKILL');
                await server.ended;
                await pressKeys(student, ['1', '1', 'Enter', '1', '1', 'Enter', ...quit]);
                await endSays(
                    student,
                    /^2 results wait to be sent to your teacher; they go as soon as the network is back\.$/,
                );
                server = await startServer(data, server.port);
                await endSays(student, /^Sent to your teacher\.$/);
                const rows = (await exported(server, data)).split('\r\n').slice(1, -1);
                assert.equal(rows.length, 4);
                assert.equal(new Set(rows).size, 4);
                assert.ok(
                    rows.every(row => row.includes(',Ada,pellatch,1,')),
                    rows.join('\n'),
                );
                if (reportsProblems)
                    assert.deepEqual(
                        (await student.problems()).filter(
                            problem => !/Failed to load resource|NetworkError|fetch/i.test(problem),
                        ),
                        [],
                    );
            } finally {
                await student.close();
                server.child.kill('SIGTERM');
                await server.ended;
            }
        });

        test("the teacher's page without its token shows nothing of the class", async () => {
            const data = join(folder, `${engineName}-token`);
            const server = await startServer(data);
            const page = await engine.newPage();
            try {
                await fetch(`${server.address}class/records`, {
                    method: 'POST',
                    body: new URLSearchParams({
                        id: 'token-test-1',
                        time: '2027-01-05T10:00:00+01:00',
                        student: 'Secret Name',
                        drill,
                        problem: '1',
                        question: '470',
                        tries: '1',
                        outcome: 'right',
                        answer: '470',
                        expected: '470 Ω',
                        round: '1',
                        score: '10',
                    }),
                });
                for (const fragment of ['', `#token=${'0'.repeat(64)}`]) {
                    await page.goto(`${server.address}teacher${fragment}`);
                    await page.waitForFunction(() =>
                        /no valid teacher's token/.test(document.getElementById('live-status').textContent),
                    );
                    assert.equal(
                        await page.evaluate(() => document.body.textContent.includes('Secret Name')),
                        false,
                    );
                }
            } finally {
                await page.close();
                server.child.kill('SIGTERM');
                await server.ended;
            }
        });
    });
