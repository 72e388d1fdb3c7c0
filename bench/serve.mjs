// The class's results server under a class's load: 300 simulated students on loopback, each
// from an address of its own and over a kept-alive connection as a browser has it, each
// posting a graded record a second for a minute (with one record in twenty sent twice, as a
// page does that missed an acknowledgement); then every record is looked for in the
// server's export: none lost, none doubled. Prints the latency of an acknowledgement (p50,
// p99) and the server's memory, each against its target.
//   node bench/serve.mjs     (after building drill-serve; ./drill bench runs it)
//   DRILLS_SERVE_BENCH_SECONDS=10 node bench/serve.mjs     (a shorter minute, for a quick look)
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { Agent, request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const program = process.env.DRILL_SERVE || join(root, 'build/bin/drill-serve');
const students = 300;
const seconds = Number(process.env.DRILLS_SERVE_BENCH_SECONDS) || 60;
const p99Target = 50; // ms
const memoryTarget = 64; // MiB, the server's peak resident memory

const folder = mkdtempSync(join(tmpdir(), 'serve-bench-'));
const web = join(folder, 'web');
mkdirSync(web);
writeFileSync(join(web, 'index.html'), '<!doctype html><title>drills</title>');
const server = spawn(
    program,
    ['--port', '0', '--bind', '127.0.0.1', '--data', join(folder, 'data'), '--web', web],
    {
        stdio: ['ignore', 'pipe', 'inherit'],
    },
);
const address = await new Promise((done, fail) => {
    let out = '';
    server.stdout.on('data', chunk => {
        out += chunk;
        const found = /students open (http:\/\/127\.0\.0\.1:\d+\/)\n/.exec(out);
        if (found && out.includes('Ctrl+C')) done(found[1]);
    });
    server.on('exit', code => fail(new Error(`drill-serve ended (${code}): ${out}`)));
});
const token = readFileSync(join(folder, 'data', 'teacher-token'), 'utf8').trim();

const drills = ['trelvin', 'quastor', 'bramlin', 'vodrick', 'halvane', 'pellatch'];
function record(student, n) {
    return new URLSearchParams({
        id: `bench-${student}-${n}`,
        time: new Date().toISOString().replace('Z', '+00:00'),
        student: `Student ${student}`,
        drill: drills[student % drills.length],
        problem: String((n % 10) + 1),
        question: '1',
        tries: String((n % 3) + 1),
        outcome: n % 4 ? 'right' : 'missed',
        answer: `${student}/${n}`,
        expected: '12',
        round: '1',
        score: '10',
    }).toString();
}

// One POST from the student's own address and connection: the status and the milliseconds.
function post(agent, body) {
    const start = process.hrtime.bigint();
    return new Promise(done => {
        const sent = request(
            `${address}class/records`,
            {
                method: 'POST',
                agent,
                headers: {
                    'Content-Type': 'application/x-www-form-urlencoded',
                    'Content-Length': Buffer.byteLength(body),
                },
            },
            answer => {
                answer.resume();
                answer.on('end', () =>
                    done({ status: answer.statusCode, ms: Number(process.hrtime.bigint() - start) / 1e6 }),
                );
            },
        );
        sent.on('error', error =>
            done({ status: `error ${error.code}`, ms: Number(process.hrtime.bigint() - start) / 1e6 }),
        );
        sent.end(body);
    });
}

const latencies = [];
const failures = new Map();
let sent = 0;
async function student(k) {
    // 127.0.1.0 onwards: an address a student, as on a class's network.
    const agent = new Agent({
        keepAlive: true,
        maxSockets: 1,
        localAddress: `127.0.${1 + (k >> 8)}.${k & 255}`,
    });
    await new Promise(done => setTimeout(done, (k / students) * 1000)); // the class spread over the first second
    const start = Date.now();
    for (let n = 0; n < seconds; n++) {
        const body = record(k, n);
        for (let copy = 0; copy < (n % 20 === 7 ? 2 : 1); copy++) {
            const { status, ms } = await post(agent, body);
            if (status === 200) latencies.push(ms);
            else failures.set(status, (failures.get(status) || 0) + 1);
        }
        sent++;
        const next = start + (n + 1) * 1000;
        await new Promise(done => setTimeout(done, Math.max(0, next - Date.now())));
    }
    agent.destroy();
}

console.log(`serve: ${students} students, a record a second each for ${seconds} s, on loopback`);
await Promise.all(Array.from({ length: students }, (_, k) => student(k)));
const status = readFileSync(`/proc/${server.pid}/status`, 'utf8');
const peakMiB = Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024;

const exported = await fetch(`${address}class/results.csv`, {
    headers: { Authorization: `Bearer ${token}` },
});
const rows = (await exported.text()).split('\r\n').slice(1, -1);
const stored = new Map();
for (const row of rows) {
    const key = row.split(',')[7];
    stored.set(key, (stored.get(key) || 0) + 1);
}
let lost = 0;
for (let k = 0; k < students; k++) for (let n = 0; n < seconds; n++) if (!stored.has(`${k}/${n}`)) lost++;
const doubled = [...stored.values()].filter(count => count > 1).length;
server.kill('SIGTERM');
await new Promise(done => server.on('exit', done));
rmSync(folder, { recursive: true, force: true });

latencies.sort((a, b) => a - b);
const quantile = q => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
const verdict = ok => (ok ? 'ok' : 'MISSED');
console.log(
    `serve: ${sent} records sent, ${rows.length} stored, ${lost} lost, ${doubled} doubled   ${verdict(!lost && !doubled && rows.length === sent)}`,
);
if (failures.size)
    console.log(
        `serve: refused or failed: ${[...failures].map(([what, count]) => `${count} × ${what}`).join(', ')}`,
    );
console.log(
    `serve: acknowledged in p50 ${quantile(0.5).toFixed(1)} ms, p99 ${quantile(0.99).toFixed(1)} ms (target p99 under ${p99Target} ms)   ${verdict(quantile(0.99) < p99Target)}`,
);
console.log(
    `serve: the server's peak memory ${peakMiB.toFixed(1)} MiB (target under ${memoryTarget} MiB)   ${verdict(peakMiB < memoryTarget)}`,
);
