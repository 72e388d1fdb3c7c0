// Runs one browser test file (node --test FILE), as CTest's web-FILE-ENGINE tests do. When the
// file fails and a browser engine ended under it (a crash of the engine's own, which
// engines.mjs notes), it says so and runs the file once more, in new browsers; that second
// run's result stands, so a failure that comes again fails the test.
//   node run.mjs FILE
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

const file = process.argv[2];
const scratch = mkdtempSync(join(tmpdir(), 'drills-run-'));
const crashes = join(scratch, 'crashes');
const run = () =>
    spawnSync(process.execPath, ['--test', file], {
        stdio: 'inherit',
        env: { ...process.env, DRILLS_ENGINE_CRASHES: crashes },
    }).status;

let status = run();
let ended = '';
try {
    ended = readFileSync(crashes, 'utf8').trim().split('\n').join('; ');
} catch {
    // no engine ended
}
if (status !== 0 && ended) {
    rmSync(crashes, { force: true });
    console.log(
        `${basename(file)}: a browser engine ended under the tests (${ended}); running the file again, once`,
    );
    status = run();
}
rmSync(scratch, { recursive: true, force: true });
process.exit(status ?? 1);
