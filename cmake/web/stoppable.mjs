// Makes Clang's WebAssembly stoppable in every engine. WebKit runs a terminated worker's
// WebAssembly on until native code calls into JavaScript (loader.mjs hands Clang such a call);
// binaryen's log-execution has each loop, function entry and return call the import
// env.log_execution. This keeps the loops' calls and makes each other one nops of the same bytes:
// the entries and returns cost a compile with <iostream> nearly twice its time, and a loop is all
// that can run without end (a recursion overflows the stack). Each call is counted
// (stoppable.wat), and one in 65,536 goes on into JavaScript. An instruction this does not know
// (web/wasm-read.js reads them, for the learner's program too) fails the build, naming it.
// It also sets the most memory Clang may grow to, MEMORY bytes: a template without end would
// otherwise grow each of the page's two Clangs to gigabytes in the minute of its time limit, under
// which WebKitGTK's page has crashed.
// Usage: node stoppable.mjs LOGGED.wasm OUTPUT.wasm MEMORY
import { readFileSync, writeFileSync } from 'node:fs';
import { argv, exit } from 'node:process';
import { readImports, readInstruction, readNumber } from '../../web/wasm-read.js';

const [input, output, memory] = argv.slice(2);
const bytes = readFileSync(input);
let at = 8;
// The number at at, read past: only unsigned ones matter here.
function leb() {
    let value;
    [value, at] = readNumber(bytes, at);
    return value;
}
function fail(why) {
    console.error(`${input}: ${why}: see cmake/web/stoppable.mjs`);
    exit(1);
}

// The function index of env.log_execution, where the code section starts, and where the memory's
// most is written and how wide.
let logger = -1;
let code = -1;
let most = null;
while (at < bytes.length) {
    const id = bytes[at++];
    const end = leb() + at;
    if (id === 5 && leb() === 1 && bytes[at++] & 1) {
        leb();
        const start = at;
        leb();
        most = { start, width: at - start };
    } else if (id === 2) {
        let imports;
        try {
            [imports] = readImports(bytes, at);
        } catch (error) {
            fail(error.message);
        }
        logger = imports
            .filter(({ kind }) => kind === 0)
            .findIndex(({ module, name }) => module === 'env' && name === 'log_execution');
    } else if (id === 10) {
        code = at;
    }
    at = end;
}
if (logger < 0 || code < 0 || !most) {
    fail('no import env.log_execution, no code, or no one memory with a most');
}

const patched = Buffer.from(bytes);
let kept = 0;
let cleared = 0;
at = code;
for (let count = leb(); count > 0; --count) {
    const end = leb() + at;
    for (let groups = leb(); groups > 0; --groups) {
        leb();
        at += 1;
    }
    // The opcodes of the last two instructions, and where the last began.
    let [before, last, lastAt] = [-1, -1, -1];
    while (at < end) {
        const start = at;
        let instruction;
        try {
            instruction = readInstruction(bytes, at);
        } catch (error) {
            fail(error.message);
        }
        const { op, args } = instruction;
        if (op === 0x10 && last === 0x41 && args[0] === logger) {
            if (before === 0x03) {
                ++kept;
            } else {
                patched.fill(0x01, lastAt, instruction.end);
                ++cleared;
            }
        }
        at = instruction.end;
        [before, last, lastAt] = [last, op, start];
    }
    if (at !== end) {
        fail(`a function that ends past its size, at byte ${at}`);
    }
}
if (kept === 0) {
    fail("no loop's call is a loop's first instruction, as binaryen puts it");
}
// In pages of 64 KiB, written as wide as it was (a LEB128 number may be wider than it needs).
let pages = Number(memory) / 65536;
if (!Number.isInteger(pages) || pages < 1 || pages >= 2 ** (7 * most.width)) {
    fail(`a memory of ${memory} bytes, which is no count of pages that fits in ${most.width} bytes`);
}
for (let n = 0; n < most.width; ++n, pages = Math.floor(pages / 128)) {
    patched[most.start + n] = (pages % 128) | (n < most.width - 1 ? 0x80 : 0);
}
writeFileSync(output, patched);
console.log(`kept the calls at ${kept} loops, made ${cleared} others nops, memory at most ${memory} bytes`);
