// The pages' wasm-opt (tools/web/wasm_opt.mjs) on a small module of its own: a remove list that
// leaves uninstrumented a function that can wait fails with the path to the wait, one that
// does not passes and goes to ASYNCIFY as exact names, and a pattern that matches no function
// of any page is reported as stale. Binaryen's wasm-as and wasm-opt build and run it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const tool = fileURLToPath(new URL('../../tools/web/wasm_opt.mjs', import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'drills-wasm-opt-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// waiter waits, and caller calls it; recorder calls through the table, where one function
// waits, and user calls recorder.
const module = `(module
  (type $v (func))
  (import "env" "__asyncjs__web_wait" (func $wait))
  (table 2 funcref)
  (elem (i32.const 0) $waits_too $quiet)
  (func $waiter (call $wait))
  (func $caller (call $waiter))
  (func $waits_too (call $wait) (call $wait))
  (func $quiet)
  (func $recorder (param $slot i32) (call_indirect (type $v) (local.get $slot)))
  (func $user (param $slot i32) (call $recorder (local.get $slot)))
  (export "caller" (func $caller)) (export "user" (func $user)) (export "recorder" (func $recorder)))`;
writeFileSync(join(scratch, 'module.wat'), module);
const assembled = spawnSync('wasm-as', [
    '-g',
    join(scratch, 'module.wat'),
    '-o',
    join(scratch, 'linked.wasm'),
]);
assert.equal(assembled.status, 0, String(assembled.stderr));

function link(list) {
    writeFileSync(join(scratch, 'list.txt'), `# the list\n${list.join('\n')}\n`);
    writeFileSync(join(scratch, 'page.wasm'), readFileSync(join(scratch, 'linked.wasm')));
    return spawnSync(
        'node',
        [
            tool,
            '-O1',
            '--asyncify',
            '--pass-arg=asyncify-imports@env.__asyncjs__*',
            '--pass-arg=asyncify-removelist@stand-in',
            join(scratch, 'page.wasm'),
            '-o',
            join(scratch, 'page.wasm'),
        ],
        {
            encoding: 'utf8',
            env: {
                ...process.env,
                DRILLS_WASM_OPT: 'wasm-opt',
                DRILLS_ASYNCIFY_REMOVE: join(scratch, 'list.txt'),
            },
        },
    );
}

test('a function of the list that cannot wait is left uninstrumented, quietly', () => {
    const run = link(['recorder']);
    assert.equal(run.status, 0, run.stderr);
    assert.equal(run.stderr, '');
    assert.equal(readFileSync(join(scratch, 'page.asyncify.txt'), 'utf8'), '2\n'); // the list's line 2 matched
    const instrumented = spawnSync('wasm-dis', [join(scratch, 'page.names.wasm')], {
        encoding: 'utf8',
    }).stdout;
    assert.match(instrumented, /asyncify/); // caller and user are instrumented
});

test('a function of the list that can wait fails the link, with its way to the wait', () => {
    for (const [name, path] of [
        ['caller', 'caller -> waiter -> wait'], // a direct call
        ['user', 'user -> recorder -> waits_too -> wait'], // an indirect call of a function not listed
    ]) {
        const run = link([name]);
        assert.equal(run.status, 1, name);
        assert.match(
            run.stderr,
            new RegExp(`list\\.txt:2: '${name}' leaves ${name} uninstrumented, which can wait: ${path}`),
        );
    }
});

test('a pattern that matches no function of any page is stale', () => {
    writeFileSync(join(scratch, 'list.txt'), '# the list\nrecorder\nnothing*\n');
    writeFileSync(join(scratch, 'a.asyncify.txt'), '2\n');
    writeFileSync(join(scratch, 'b.asyncify.txt'), '');
    const args = [
        tool,
        '--unmatched',
        join(scratch, 'list.txt'),
        join(scratch, 'a.asyncify.txt'),
        join(scratch, 'b.asyncify.txt'),
    ];
    const run = spawnSync('node', args, { encoding: 'utf8' });
    assert.equal(run.status, 1);
    assert.match(run.stderr, /list\.txt:3: 'nothing\*' matches no function of any page: remove it/);
    assert.doesNotMatch(run.stderr, /recorder/);
});
