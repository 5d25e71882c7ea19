// The page's guards on a learner's program (web/guard.js), on modules assembled by binaryen: the
// count calls running once in countsPerCall turns of a loop or entries of a function that calls
// another, and nowhere else; each read and write in the first page calls null_address with how
// and where (SIMD's too), and nothing else does; what the module computes and whom it calls is as
// before, with imports and globals of every kind in their places; an instruction it does not know
// is thrown.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { countsPerCall, guarded } from '../../web/guard.js';
import { nullZone } from '../../web/limits.js';
import { readImports } from '../../web/wasm-read.js';

const folder = mkdtempSync(join(tmpdir(), 'guard-'));
after(() => rmSync(folder, { recursive: true, force: true }));

function assembled(text, features = ['--enable-bulk-memory']) {
    writeFileSync(join(folder, 'module.wat'), text);
    execFileSync('wasm-as', [...features, join(folder, 'module.wat'), '-o', join(folder, 'module.wasm')]);
    return new Uint8Array(readFileSync(join(folder, 'module.wasm')));
}

// The module guarded and instantiated, with what its hooks were called with.
function instance(wasm) {
    const called = { running: 0, nulls: [] };
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(guarded(wasm)), {
        env: { seen: (value) => value + 1 },
        pointer_stride: {
            running: () => ++called.running,
            null_address: (access, address) => {
                called.nulls.push({ access, address });
                throw new Error('null');
            },
        },
    });
    return { exports, called };
}

const counting = assembled(`(module
  (import "env" "seen" (func $seen (param i32) (result i32)))
  (global $started (mut i32) (i32.const 0))
  (table 2 funcref)
  (elem (i32.const 0) $leaf $down)
  (func $leaf (param $x i32) (result i32)
    (i32.add (local.get $x) (i32.const 3)))
  (func $down (param $n i32) (result i32)
    (if (result i32) (local.get $n)
      (then (i32.add (call $down (i32.sub (local.get $n) (i32.const 1))) (i32.const 1)))
      (else (i32.const 0))))
  (func $start
    (global.set $started (call $seen (i32.const 41))))
  (start $start)
  (func (export "turns") (param $turns i32) (result i32)
    (local $turn i32)
    (local $sum i32)
    (loop $again
      (local.set $sum (call $leaf (local.get $sum)))
      (local.set $turn (i32.add (local.get $turn) (i32.const 1)))
      (br_if $again (i32.lt_u (local.get $turn) (local.get $turns))))
    (local.get $sum))
  (func (export "down") (param $n i32) (result i32)
    (call_indirect (param i32) (result i32) (local.get $n) (i32.const 1)))
  (func (export "started") (result i32)
    (global.get $started)))
`);

test('the count calls running once in countsPerCall loop turns or entries of a function that calls', () => {
    const cases = [
        // [what, what it calls, its result, calls of running]: a loop, whose leaf adds no count; a
        // recursion of 1,001 entries, reached through the table from another, 66 times (1,002
        // counts each, as the function it is reached from calls); each at the mark and under
        ['turns(3 × countsPerCall)', (run) => run.turns(3 * countsPerCall), 9 * countsPerCall, 3],
        ['turns(countsPerCall - 1)', (run) => run.turns(countsPerCall - 1), 3 * (countsPerCall - 1), 0],
        ['down(1000), 66 times', (run) => [...Array(66)].reduce((sum) => sum + run.down(1000), 0), 66000, 1],
        ['down(1000), 65 times', (run) => [...Array(65)].reduce((sum) => sum + run.down(1000), 0), 65000, 0],
    ];
    for (const [what, run, result, calls] of cases) {
        const { exports, called } = instance(counting);
        assert.equal(run(exports), result, what);
        assert.equal(called.running, calls, `running, for ${what}`);
        assert.equal(exports.started(), 42, 'the start function, which calls an import');
    }
});

const memory = assembled(
    `(module
  (memory 1)
  (func (export "load32") (param $p i32) (result i32) (i32.load (local.get $p)))
  (func (export "load32at8") (param $p i32) (result i32) (i32.load offset=8 (local.get $p)))
  (func (export "loadf32") (param $p i32) (result f32) (f32.load (local.get $p)))
  (func (export "load8") (param $p i32) (result i32) (i32.load8_s (local.get $p)))
  (func (export "store64") (param $p i32) (i64.store (local.get $p) (i64.const 7)))
  (func (export "storef64") (param $p i32) (f64.store offset=4 (local.get $p) (f64.const 1.5)))
  (func (export "store8") (param $p i32) (i32.store8 (local.get $p) (i32.const 300)))
  (func (export "fill") (param $p i32) (param $n i32) (memory.fill (local.get $p) (i32.const 9) (local.get $n)))
  (func (export "copyTo") (param $p i32) (memory.copy (local.get $p) (i32.const 5000) (i32.const 4)))
  (func (export "copyFrom") (param $p i32) (memory.copy (i32.const 6000) (local.get $p) (i32.const 4)))
  (func (export "loadVector") (param $p i32) (result i32) (i32x4.extract_lane 1 (v128.load (local.get $p))))
  (func (export "storeVector") (param $p i32) (v128.store offset=16 (local.get $p) (v128.const i32x4 5 6 7 8)))
  (func (export "loadLane") (param $p i32) (result i32)
    (i32x4.extract_lane 2 (v128.load32_lane 2 (local.get $p) (v128.const i32x4 0 0 0 0))))
  (func (export "storeLane") (param $p i32) (v128.store8_lane 3 (local.get $p) (v128.const i8x16 0 0 0 9 0 0 0 0 0 0 0 0 0 0 0 0))))
`,
    ['--enable-bulk-memory', '--enable-simd'],
);

test('each read and write in the first page calls null_address, with how and where, and no other', () => {
    const cases = [
        // [export, arguments, the null_address call or none]: 0 read, 1 written
        ['load32', [0], { access: 0, address: 0 }],
        ['load32', [nullZone - 4], { access: 0, address: nullZone - 4 }],
        ['load32', [nullZone], null],
        ['load32at8', [0], { access: 0, address: 8 }],
        ['load32at8', [nullZone - 8], null],
        ['loadf32', [16], { access: 0, address: 16 }],
        ['load8', [1], { access: 0, address: 1 }],
        ['store64', [0], { access: 1, address: 0 }],
        ['store64', [nullZone], null],
        ['storef64', [0], { access: 1, address: 4 }],
        ['store8', [100], { access: 1, address: 100 }],
        ['fill', [8, 4], { access: 1, address: 8 }],
        ['fill', [8, 0], null],
        ['fill', [nullZone, 4], null],
        ['copyTo', [12], { access: 1, address: 12 }],
        ['copyTo', [7000], null],
        ['copyFrom', [20], { access: 0, address: 20 }],
        ['loadVector', [0], { access: 0, address: 0 }],
        ['storeVector', [0], { access: 1, address: 16 }],
        ['storeVector', [nullZone], null],
        ['loadLane', [8], { access: 0, address: 8 }],
        ['storeLane', [4], { access: 1, address: 4 }],
    ];
    for (const [name, args, expected] of cases) {
        const { exports, called } = instance(memory);
        const what = `${name}(${args})`;
        if (expected) {
            assert.throws(() => exports[name](...args), /null/, what);
        } else {
            exports[name](...args);
        }
        assert.deepEqual(called.nulls, expected ? [expected] : [], what);
    }
    // What the guarded module reads and writes, past the first page, is what it did.
    const { exports } = instance(memory);
    exports.store8(nullZone, 0);
    assert.equal(exports.load8(nullZone), 44, 'a byte of 300 stored and read back');
    exports.fill(nullZone + 16, 4);
    assert.equal(exports.load32(nullZone + 16), 0x09090909);
    exports.storef64(nullZone);
    exports.copyFrom(nullZone + 4);
    assert.equal(exports.loadf32(6000), new Float32Array(new Float64Array([1.5]).buffer)[0]);
    exports.storeVector(nullZone);
    assert.equal(exports.loadVector(nullZone + 16), 6, "a v128's lane 1 stored and read back");
    assert.equal(exports.loadLane(nullZone + 24), 7, 'a lane loaded from memory');
    exports.storeLane(nullZone + 40);
    assert.equal(exports.load8(nullZone + 40), 9, 'a lane stored to memory');
});

test("imports of every kind keep their places, and the program's own globals theirs", () => {
    const wasm = assembled(`(module
  (import "env" "seen" (func $seen (param i32) (result i32)))
  (import "env" "table" (table 1 funcref))
  (import "env" "memory" (memory 1))
  (import "env" "base" (global $base i32))
  (global $step (mut i32) (i32.const 3))
  (func $twice (param i32) (result i32)
    (i32.mul (local.get 0) (i32.const 2)))
  (func (export "run") (param $turns i32) (result i32)
    (local $total i32)
    (loop $again
      (local.set $total (i32.add (local.get $total) (global.get $step)))
      (br_if $again (local.tee $turns (i32.sub (local.get $turns) (i32.const 1)))))
    (i32.store (i32.const 8192) (local.get $total))
    (call $seen (i32.add (call $twice (i32.load (i32.const 8192))) (global.get $base)))))
`);
    let running = 0;
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(guarded(wasm)), {
        env: {
            seen: (value) => value + 1,
            table: new WebAssembly.Table({ initial: 1, element: 'anyfunc' }),
            memory: new WebAssembly.Memory({ initial: 1 }),
            base: new WebAssembly.Global({ value: 'i32' }, 100),
        },
        pointer_stride: { running: () => ++running, null_address: () => assert.fail('no null here') },
    });
    for (let run = 0; run < 2; ++run) {
        assert.equal(exports.run(2 * countsPerCall), 2 * 3 * 2 * countsPerCall + 100 + 1);
    }
    assert.equal(running, 4);
});

test('the imports are read past a table, a memory and a global, in an order binaryen does not write', () => {
    const name = (text) => [text.length, ...Buffer.from(text)];
    const section = [
        ...[4, ...name('m'), ...name('t'), 1, 0x70, 1, 1, 2],
        ...[...name('m'), ...name('memory'), 2, 0, 1],
        ...[...name('m'), ...name('g'), 3, 0x7f, 0],
        ...[...name('m'), ...name('f'), 0, 5],
    ];
    assert.deepEqual(readImports(new Uint8Array(section), 0), [
        [
            { module: 'm', name: 't', kind: 1, type: null },
            { module: 'm', name: 'memory', kind: 2, type: null },
            { module: 'm', name: 'g', kind: 3, type: null },
            { module: 'm', name: 'f', kind: 0, type: 5 },
        ],
        section.length,
    ]);
});

test('an instruction it does not know is thrown, named', () => {
    const atomic = assembled(
        `(module
  (memory 1 1)
  (func (export "run")
    (atomic.fence)))
`,
        ['--enable-threads'],
    );
    assert.throws(() => guarded(atomic), /the instruction 0xfe, at byte \d+/);
});
