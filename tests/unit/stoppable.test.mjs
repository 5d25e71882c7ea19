// Clang made stoppable (cmake/web/stoppable.mjs), on a module of a loop, a call and a return that
// binaryen instruments as the build does: what is left calls the count once at each turn of a loop
// and nowhere else, and computes what it did, and its memory grows no further than the limit
// given; an instruction it does not know, or a limit that does not fit, fails, named.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const folder = mkdtempSync(join(tmpdir(), 'stoppable-'));
after(() => rmSync(folder, { recursive: true, force: true }));
const stoppable = new URL('../../cmake/web/stoppable.mjs', import.meta.url).pathname;

// The text assembled, logged as the build logs Clang, and made stoppable: the status and what
// stoppable.mjs said, and the module.
function made(text, features = [], memory = 2 * 65536) {
    const [source, logged, output] = ['module.wat', 'logged.wasm', 'stoppable.wasm'].map((name) => join(folder, name));
    writeFileSync(source, text);
    execFileSync('wasm-as', [...features, source, '-o', join(folder, 'module.wasm')]);
    execFileSync('wasm-opt', [
        '--log-execution',
        '--pass-arg=log-execution@env',
        ...features,
        join(folder, 'module.wasm'),
        '-o',
        logged,
    ]);
    const run = spawnSync('node', [stoppable, logged, output, String(memory)], { encoding: 'utf8' });
    return { status: run.status, said: run.stdout + run.stderr, module: run.status === 0 && readFileSync(output) };
}

test('only the loops call the count, once a turn, and the module computes as before', () => {
    // Imports of each kind before the count's, so that it is found by its name, past them.
    const { status, said, module } = made(`(module
  (import "env" "other" (func $other (param i32)))
  (import "env" "table" (table 1 2 funcref))
  (import "env" "base" (global $base i32))
  (memory (export "memory") 1 65536)
  (func (export "grow") (param $pages i32) (result i32)
    (memory.grow (local.get $pages)))
  (func $leaf (result i32)
    (return (i32.const 7)))
  (func (export "run") (param $turns i32) (result i32)
    (local $turn i32)
    (loop $again
      (local.set $turn (i32.add (local.get $turn) (i32.const 1)))
      (br_if $again (i32.lt_u (local.get $turn) (local.get $turns))))
    (call $other (local.get $turn))
    (i32.add (i32.add (local.get $turn) (global.get $base)) (call $leaf))))
`);
    assert.equal(status, 0, said);
    assert.match(said, /kept the calls at 1 loops, made [1-9]\d* others nops/);
    let calls = 0;
    let other = 0;
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(module), {
        env: {
            log_execution: () => ++calls,
            other: (turn) => (other = turn),
            table: new WebAssembly.Table({ initial: 1, maximum: 2, element: 'anyfunc' }),
            base: new WebAssembly.Global({ value: 'i32' }, 0),
        },
    });
    assert.equal(exports.run(1000), 1007);
    assert.equal(other, 1000);
    assert.equal(calls, 1000);
    assert.equal(exports.grow(2), -1, 'memory grown past the limit');
    assert.equal(exports.grow(1), 1, 'memory grown to the limit');
});

test('a memory limit that is no count of pages, or too wide for where the most is written, fails', () => {
    const module = '(module\n  (memory 1 65536)\n  (func (loop)))\n';
    for (const memory of [65536 * 2 ** 21, 1000]) {
        const { status, said } = made(module, [], memory);
        assert.equal(status, 1, said);
        assert.match(said, new RegExp(`a memory of ${memory} bytes, which is no count of pages that fits in 3 bytes`));
    }
});

test('an instruction it does not know fails, naming it', () => {
    const { status, said } = made(
        `(module
  (memory 1 2)
  (func (export "run")
    (loop $again)
    (atomic.fence)))
`,
        ['--enable-threads'],
    );
    assert.equal(status, 1);
    assert.match(said, /the instruction 0xfe, at byte \d+: see cmake\/web\/stoppable\.mjs/);
});
