// drill-serve as a teacher starts it: its start lines, a kill -9 in the middle of a class and
// a restart on the same data, and the databases and options it refuses.
//   DRILL_SERVE=build/bin/drill-serve node --test tests/serve/serve.test.mjs
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { request } from 'node:http';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const program = process.env.DRILL_SERVE;
if (!program) throw new Error('DRILL_SERVE names the drill-serve program');

const folder = mkdtempSync(join(tmpdir(), 'serve-command-'));
after(() => rmSync(folder, { recursive: true, force: true }));
const web = join(folder, 'web');
mkdirSync(web);
writeFileSync(join(web, 'index.html'), '<!doctype html><title>drills</title>');

// Starts the server on a free loopback port; resolves with it once its start lines are out.
function startServer(data, extra = []) {
    const child = spawn(program, [
        '--port',
        '0',
        '--bind',
        '127.0.0.1',
        '--data',
        data,
        '--web',
        web,
        ...extra,
    ]);
    let out = '';
    const ended = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
    return new Promise((resolve, reject) => {
        child.stdout.on('data', chunk => {
            out += chunk;
            const address = /students open (http:\/\/127\.0\.0\.1:\d+\/)\n/.exec(out);
            if (address && /Ctrl\+C stops the server\n/.test(out))
                resolve({ child, address: address[1], out: () => out, ended });
        });
        child.stderr.on('data', chunk => reject(new Error(`drill-serve: ${chunk}`)));
        child.on('exit', code =>
            reject(new Error(`drill-serve ended (${code}) before its start lines: ${out}`)),
        );
    });
}

const token = data => readFileSync(join(data, 'teacher-token'), 'utf8').trim();

function record(n) {
    return new URLSearchParams({
        id: `kill-test-${n}`,
        time: '2027-01-05T10:00:00+01:00',
        student: `Student ${n % 30}`,
        drill: 'quastor',
        problem: String((n % 14) + 1),
        question: '1',
        tries: '1',
        outcome: n % 3 ? 'right' : 'missed',
        answer: `answer ${n}`,
        expected: '12',
        round: '1',
        score: '7.14',
    });
}

// Posts record n as page `page` does, from a loopback address of its own (the server limits
// each address's rate), again after a moment while the server says it is too busy. Resolves
// with the final status, or null when the connection failed.
function post(address, n, page) {
    const body = record(n).toString();
    return new Promise(resolve => {
        const sent = request(
            `${address}class/records`,
            {
                method: 'POST',
                localAddress: `127.0.0.${2 + page}`,
                headers: {
                    'Content-Type': 'application/x-www-form-urlencoded',
                    'Content-Length': Buffer.byteLength(body),
                },
            },
            answer => {
                answer.resume();
                answer.on('end', () => resolve(answer.statusCode));
            },
        );
        sent.on('error', () => resolve(null));
        sent.end(body);
    }).then(status =>
        status === 429
            ? new Promise(wait => setTimeout(wait, 1000)).then(() => post(address, n, page))
            : status,
    );
}

async function exportRows(address, data) {
    const answer = await fetch(`${address}class/results.csv`, {
        headers: { Authorization: `Bearer ${token(data)}` },
    });
    assert.equal(answer.status, 200);
    return (await answer.text()).split('\r\n').slice(1, -1);
}

test("the start lines name the students' address, the teacher's page and a QR code; the token only on a terminal", async () => {
    const data = join(folder, 'start');
    const server = await startServer(data);
    const lines = server.out().split('\n');
    assert.match(
        lines[1],
        /^drill-serve: the teacher's page: http:\/\/127\.0\.0\.1:\d+\/teacher#token= followed by the token of .*teacher-token \(shown on a terminal only\)$/,
    );
    assert.ok(!server.out().includes(token(data)), 'the token is kept out of output that may be a log');
    const qr = lines.filter(line => /^[█▀▄ ]+$/.test(line));
    assert.ok(qr.length >= 12, `a QR code of at least 12 lines: ${server.out()}`);
    assert.equal(new Set(qr.map(line => [...line].length)).size, 1, 'every line of the code as wide');
    assert.equal(statSync(data).mode & 0o777, 0o700);
    assert.equal(statSync(join(data, 'teacher-token')).mode & 0o777, 0o600);
    assert.equal(statSync(join(data, 'class.sqlite')).mode & 0o777, 0o600);
    server.child.kill('SIGTERM');
    assert.deepEqual(await server.ended, { code: 0, signal: null });
    assert.match(server.out(), /drill-serve: stopped; 0 records kept in .*class\.sqlite\n$/);

    // On a terminal (script(1) gives it one) the teacher's line carries the token; --new-token replaces it.
    const old = token(data);
    const shown = spawnSync(
        'script',
        [
            '-qec',
            `timeout -s INT 2 '${program}' --port 0 --bind 127.0.0.1 --data '${data}' --web '${web}' --new-token`,
            '/dev/null',
        ],
        { encoding: 'utf8' },
    );
    assert.notEqual(token(data), old);
    assert.match(
        shown.stdout,
        new RegExp(
            `the teacher's page \\(keep this address to yourself\\): http://127\\.0\\.0\\.1:\\d+/teacher#token=${token(data)}\\r?\\n`,
        ),
    );
});

test('kill -9 in the middle of a class loses no acknowledged record, and a restart goes on with the same data', async () => {
    const data = join(folder, 'killed');
    let server = await startServer(data);
    const acknowledged = new Set();
    let next = 0;
    let killed = false;
    // Twenty pages sending one record after another until the server is killed under them.
    const pages = Array.from({ length: 20 }, async (_, page) => {
        while (!killed) {
            const n = next++;
            if ((await post(server.address, n, page)) === 200) acknowledged.add(n);
        }
    });
    while (acknowledged.size < 300) await new Promise(resolve => setTimeout(resolve, 5));
    killed = true;
    server.child.kill('SIGKILL');
    assert.equal((await server.ended).signal, 'SIGKILL');
    await Promise.all(pages);
    const sent = next;

    server = await startServer(data);
    const rows = await exportRows(server.address, data);
    const stored = rows.map(row => Number(/,answer (\d+),/.exec(row)[1]));
    for (const n of acknowledged) assert.ok(stored.includes(n), `record ${n} was acknowledged and is kept`);
    assert.equal(new Set(stored).size, stored.length, 'no record twice');

    // The pages send again what was not acknowledged (and some of what was): each is kept once.
    for (let n = 0; n < sent; n++) assert.equal(await post(server.address, n, n % 20), 200);
    const again = await exportRows(server.address, data);
    assert.equal(again.length, sent);
    server.child.kill('SIGTERM');
    await server.ended;
});

test('a damaged database is refused with one line and left as it is', () => {
    const data = join(folder, 'damaged');
    mkdirSync(data, { mode: 0o700 });
    const pages = 'this database lost its pages on a USB stick pulled out too early'.repeat(80);
    const damaged = `SQLite format 3\0${pages}`;
    writeFileSync(join(data, 'class.sqlite'), damaged, { mode: 0o600 });
    const run = spawnSync(program, ['--port', '0', '--bind', '127.0.0.1', '--data', data, '--web', web], {
        encoding: 'utf8',
    });
    assert.equal(run.status, 2);
    assert.equal(run.stdout, '');
    assert.match(
        run.stderr,
        /^drill-serve: .*class\.sqlite: is (damaged|no class database) \(.*\); it is left as it is: move it away, or put back a copy, to start afresh\n$/,
    );
    assert.equal(readFileSync(join(data, 'class.sqlite'), 'latin1'), damaged);
});

test('a mistake in the options or the folders is one line and status 2', () => {
    const data = join(folder, 'options');
    for (const [args, line] of [
        [['--port', '70000'], /--port takes a port number from 1 to 65535/],
        [['--bind', 'everywhere'], /--bind takes an IP address of this machine/],
        [['--colour'], /unknown option --colour/],
        [['--web', join(folder, 'nowhere')], /no web folder of the drills here/],
        [['--data'], /--data needs a value/],
    ]) {
        const run = spawnSync(program, ['--data', data, '--web', web, ...args], { encoding: 'utf8' });
        assert.equal(run.status, 2, args.join(' '));
        assert.match(run.stderr, line);
        assert.equal(run.stderr.split('\n').length, 2, run.stderr);
    }
});
