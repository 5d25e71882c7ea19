// The hosted page's guards on a learner's program, added to its WebAssembly after the link, where
// nothing the program defines or asks of the compiler can take them out:
// - a count at the head of each loop, and on entry to each function that calls one of the
//   program's own (only loops and recursion can run without end), which calls
//   pointer_stride.running once in countsPerCall, so that a program past its time limit is stopped
//   wherever it is: some engines cannot end a worker's WebAssembly from outside;
// - a check of each address read or written (SIMD's too), which calls pointer_stride.null_address
//   where it is in the first page of memory, where a null pointer leads: natively that is a
//   segmentation fault, where WebAssembly's memory would let the program read and write there and
//   go on.
//   The compiler's own check (-fsanitize=null) comes first where it can, as it knows the line, but
//   it leaves out volatile pointers and the library's code.
// A pure function: run.js guards the program before it compiles it.
import { nullZone } from './limits.js';
import { readImports, readInstruction, readNumber, simdMemory } from './wasm-read.js';

export const countsPerCall = 65536; // counts of loops' turns and entries for each call of running

// A number as WebAssembly writes it: LEB128, unsigned.
function number(value) {
    const bytes = [];
    do {
        const low = value % 128;
        value = Math.floor(value / 128);
        bytes.push(value ? low | 0x80 : low);
    } while (value);
    return bytes;
}
// The same, signed, as i32.const reads it, of a value not below 0.
function signed(value) {
    const bytes = [];
    for (;;) {
        const low = value % 128;
        value = Math.floor(value / 128);
        if (!value && !(low & 0x40)) {
            bytes.push(low);
            return bytes;
        }
        bytes.push(low | 0x80);
    }
}
const named = (text) => [...number(text.length), ...new TextEncoder().encode(text)];

const i32 = 0x7f;
const i64 = 0x7e;
const f32 = 0x7d;
const f64 = 0x7c;
const v128 = 0x7b;
// What each store writes, by opcode from 0x36.
const stored = [i32, i64, f32, f64, i32, i32, i64, i64, i64];

// The program's WebAssembly, guarded; throws where it holds what this does not know.
export function guarded(program) {
    const wasm = withSections(program, [2, 6]);
    const sections = [];
    for (let at = 8; at < wasm.length;) {
        const id = wasm[at];
        const [size, start] = readNumber(wasm, at + 1);
        sections.push({ id, start, end: start + size, whole: wasm.subarray(at, start + size) });
        at = start + size;
    }
    const section = (id) => sections.find((each) => each.id === id);
    for (const id of [1, 3, 10]) {
        if (!section(id)) {
            throw new Error(`no section ${id}`);
        }
    }
    // Each function type's count of parameters; each function's type, imports first.
    const vectorOf = ({ start }, each) => {
        let [count, at] = readNumber(wasm, start);
        const items = [];
        for (; count > 0; --count) {
            const item = {};
            at = each(item, at);
            items.push(item);
        }
        return items;
    };
    const types = vectorOf(section(1), (item, at) => {
        if (wasm[at] !== 0x60) {
            throw new Error(`a type of form 0x${wasm[at].toString(16)}`);
        }
        [item.parameters, at] = readNumber(wasm, at + 1);
        at += item.parameters;
        const [results, after] = readNumber(wasm, at);
        return after + results;
    });
    const [imports] = readImports(wasm, section(2).start);
    const functionTypes = imports.filter(({ kind }) => kind === 0).map(({ type }) => type);
    const importedFunctions = functionTypes.length;
    const importedGlobals = imports.filter(({ kind }) => kind === 3).length;
    vectorOf(section(3), (item, at) => {
        const [type, after] = readNumber(wasm, at);
        functionTypes.push(type);
        return after;
    });
    const definedGlobals = readNumber(wasm, section(6).start)[0];

    // What is added: two types, two imports (running, null_address), so each function defined
    // here moves up by two, and the count's global.
    const runningType = types.length;
    const nullType = types.length + 1;
    const running = importedFunctions;
    const nullAddress = importedFunctions + 1;
    const moved = (index) => (index < importedFunctions ? index : index + 2);
    const count = importedGlobals + definedGlobals;

    // A count down, in a local (got, set: 0x20, 0x21) or a global (0x23, 0x24), which at 0 starts
    // again and calls running. A function that calls is counted in the global, as each call has
    // locals of its own; a loop in a local, which costs a loop of calls less.
    const countDown = (index, get, set) => [
        ...[get, ...index, 0x41, 1, 0x6b, set, ...index, get, ...index, 0x45, 0x04, 0x40],
        ...[0x41, ...signed(countsPerCall), set, ...index, 0x10, ...number(running), 0x0b],
    ];
    const entered = countDown(number(count), 0x23, 0x24);

    // A constant expression, written with its function index moved where it has one; where it
    // ends.
    const expression = (at) => {
        for (;;) {
            const instruction = readInstruction(wasm, at);
            const { op, args, end } = instruction;
            out.put(op === 0xd2 ? [op, ...number(moved(args[0]))] : wasm.subarray(at, end));
            at = end;
            if (op === 0x0b) {
                return at;
            }
        }
    };

    // What the module becomes, written as it is read; and each function's code, written apart
    // first, as whether it calls or loops decides what comes before it.
    const out = writer(wasm.length * 2);
    const code = writer(1 << 16);
    // The guards' snippets, by what decides them, made once.
    const made = new Map();
    const once = (key, make) => made.get(key) ?? made.set(key, make()).get(key);

    const body = (at, end, type) => {
        let groups;
        [groups, at] = readNumber(wasm, at);
        let locals = types[type].parameters;
        const declared = at;
        for (let group = 0; group < groups; ++group) {
            let many;
            [many, at] = readNumber(wasm, at);
            locals += many;
            ++at;
        }
        const declaredEnd = at;
        // The guards' own locals, after the function's: an address, and the other two operands of
        // a store (what it writes, by type) or of memory.copy and memory.fill; loops' turns; and,
        // where the function reads or writes SIMD's v128, one of those.
        const [address, other, length, turns, wide, single, double, vector] = [0, 1, 2, 3, 4, 5, 6, 7].map((n) =>
            number(locals + n),
        );
        const valued = { [i32]: other, [i64]: wide, [f32]: single, [f64]: double, [v128]: vector };
        let vectors = false;
        // A local (got, or set and kept, 0x22), against the first page.
        const below = (local, how = 0x20) => [how, ...local, 0x41, ...signed(nullZone), 0x49];
        const checked = (offset, kind) => [
            ...[0x22, ...address, 0x41, ...signed(nullZone - offset), 0x49, 0x04, 0x40],
            ...[0x41, kind, 0x20, ...address, 0x41, ...signed(offset), 0x6a],
            ...[0x10, ...number(nullAddress), 0x00, 0x0b, 0x20, ...address],
        ];
        const key = `${locals}:`;
        code.reset();
        let from = at;
        const insert = (to, bytes, next = to) => {
            code.put(wasm.subarray(from, to));
            code.put(bytes);
            from = next;
        };
        let calls = false;
        let loops = false;
        while (at < end) {
            const instruction = readInstruction(wasm, at);
            const { op, sub, args } = instruction;
            const offset = args[1];
            calls ||= (op === 0x10 && args[0] >= importedFunctions) || (op >= 0x11 && op <= 0x13);
            if (op >= 0x28 && op <= 0x35 && offset < nullZone) {
                insert(
                    at,
                    once(key + offset, () => checked(offset, 0)),
                );
            } else if (op >= 0x36 && op <= 0x3e && offset < nullZone) {
                insert(
                    at,
                    once(`${key}${op}:${offset}`, () => {
                        const value = valued[stored[op - 0x36]];
                        return [0x21, ...value, ...checked(offset, 1), 0x20, ...value];
                    }),
                );
            } else if (op === 0xfd && simdMemory.loads.includes(sub) && offset < nullZone) {
                insert(
                    at,
                    once(key + offset, () => checked(offset, 0)),
                );
            } else if (
                op === 0xfd &&
                (sub === simdMemory.store || simdMemory.lanes.includes(sub)) &&
                offset < nullZone
            ) {
                // A v128 as well as the address: one lane loaded into it, or it (or a lane) stored.
                const kind = simdMemory.laneLoads.includes(sub) ? 0 : 1;
                insert(
                    at,
                    once(`${key}v${kind}:${offset}`, () => [
                        0x21,
                        ...vector,
                        ...checked(offset, kind),
                        0x20,
                        ...vector,
                    ]),
                );
                vectors = true;
            } else if (op === 0xfc && (sub === 10 || sub === 11)) {
                // memory.copy (to, from, length) and memory.fill (to, byte, length), checked where
                // the length is not 0; a copy from the first page reads there.
                insert(at, [
                    ...[0x21, ...length, 0x21, ...other, ...below(address, 0x22)],
                    ...(sub === 10 ? [...below(other), 0x72] : []),
                    ...[0x20, ...length, 0x41, 0, 0x47, 0x71, 0x04, 0x40],
                    ...[0x41, 1, 0x41, 0, ...below(address), 0x1b],
                    ...[0x20, ...address, 0x20, ...other, ...below(address), 0x1b],
                    ...[0x10, ...number(nullAddress), 0x00, 0x0b],
                    ...[0x20, ...address, 0x20, ...other, 0x20, ...length],
                ]);
            } else if (op === 0x10 || op === 0x12 || op === 0xd2) {
                insert(at, [op, ...number(moved(args[0]))], instruction.end);
            } else if (op === 0x03) {
                insert(
                    instruction.end,
                    once(`${key}loop`, () => countDown(turns, 0x20, 0x21)),
                );
                loops = true;
            }
            at = instruction.end;
        }
        code.put(wasm.subarray(from, end));
        out.put(number(groups + (vectors ? 5 : 4)));
        out.put(wasm.subarray(declared, declaredEnd));
        out.put([4, i32, 1, i64, 1, f32, 1, f64, ...(vectors ? [1, v128] : [])]);
        out.put(calls ? entered : []);
        out.put(loops ? [0x41, ...signed(countsPerCall), 0x21, ...turns] : []);
        out.put(code.bytes());
    };

    // Sections are read as they stand and written again where they change.
    out.put(wasm.subarray(0, 8));
    const rewrite = (id, write) => {
        out.put([id]);
        const sized = out.size();
        write();
        sized();
    };
    // A vector's items as they stand, and more after them.
    const added = (start, end, count, more) => {
        const [, at] = readNumber(wasm, start);
        out.put(number(count));
        out.put(wasm.subarray(at, end));
        out.put(more);
    };
    // A vector whose items are each written anew.
    const rewritten = (start, each) => {
        const [count, at] = readNumber(wasm, start);
        out.put(number(count));
        for (let n = 0, next = at; n < count; ++n) {
            next = each(next, n);
        }
    };
    for (const { id, start, end, whole } of sections) {
        if (id === 1) {
            rewrite(id, () => added(start, end, types.length + 2, [0x60, 0, 0, 0x60, 2, i32, i32, 0]));
        } else if (id === 2) {
            const imports = readNumber(wasm, start)[0];
            rewrite(id, () =>
                added(start, end, imports + 2, [
                    ...[...named('pointer_stride'), ...named('running'), 0, ...number(runningType)],
                    ...[...named('pointer_stride'), ...named('null_address'), 0, ...number(nullType)],
                ]),
            );
        } else if (id === 6) {
            rewrite(id, () => added(start, end, definedGlobals + 1, [i32, 1, 0x41, ...signed(countsPerCall), 0x0b]));
        } else if (id === 7) {
            rewrite(id, () =>
                rewritten(start, (at) => {
                    const [length, after] = readNumber(wasm, at);
                    const kind = wasm[after + length];
                    const [index, next] = readNumber(wasm, after + length + 1);
                    out.put(wasm.subarray(at, after + length + 1));
                    out.put(number(kind === 0 ? moved(index) : index));
                    return next;
                }),
            );
        } else if (id === 8) {
            rewrite(id, () => out.put(number(moved(readNumber(wasm, start)[0]))));
        } else if (id === 9) {
            rewrite(id, () => rewritten(start, element));
        } else if (id === 10) {
            rewrite(id, () =>
                rewritten(start, (at, n) => {
                    const [length, after] = readNumber(wasm, at);
                    const sized = out.size();
                    body(after, after + length, functionTypes[importedFunctions + n]);
                    sized();
                    return after + length;
                }),
            );
        } else if (!(id === 0 && customName(wasm, start) === 'name')) {
            // (The functions' names are by index, which has moved: they are left out.)
            out.put(whole);
        }
    }
    return out.bytes().slice();

    // An element segment (its flags say which parts it has), its functions' indices moved.
    function element(at) {
        let flags;
        [flags, at] = readNumber(wasm, at);
        out.put(number(flags));
        if (flags & 2 && !(flags & 1)) {
            const [, next] = readNumber(wasm, at);
            out.put(wasm.subarray(at, next));
            at = next;
        }
        if (!(flags & 1)) {
            at = expression(at);
        }
        if (flags & 3) {
            out.put([wasm[at++]]);
        }
        let many;
        [many, at] = readNumber(wasm, at);
        out.put(number(many));
        for (; many > 0; --many) {
            if (flags & 4) {
                at = expression(at);
            } else {
                const [index, next] = readNumber(wasm, at);
                out.put(number(moved(index)));
                at = next;
            }
        }
        return at;
    }
}

// A growing array of bytes. size() sets five bytes aside for a number to come, and hands back
// what writes there the count of bytes put since (a LEB128 number may be written wider than it
// needs, as WebAssembly reads it).
function writer(capacity) {
    let bytes = new Uint8Array(capacity);
    let length = 0;
    const put = (part) => {
        if (length + part.length > bytes.length) {
            const larger = new Uint8Array(2 * (length + part.length));
            larger.set(bytes.subarray(0, length));
            bytes = larger;
        }
        bytes.set(part, length);
        length += part.length;
    };
    const size = () => {
        put([0x80, 0x80, 0x80, 0x80, 0]);
        const at = length;
        return () => {
            for (let n = 0, value = length - at; n < 5; ++n, value = Math.floor(value / 128)) {
                bytes[at - 5 + n] = (value % 128) | (n < 4 ? 0x80 : 0);
            }
        };
    };
    return {
        put,
        size,
        reset: () => (length = 0),
        bytes: () => bytes.subarray(0, length),
    };
}

// The sections' order in a module, by id (0, a custom one, may stand anywhere).
const order = [1, 2, 3, 4, 5, 13, 6, 7, 8, 9, 12, 10, 11];
// The module with an empty section of each of ids that it lacks, in its place: the imports and
// globals, which guarded adds to.
function withSections(wasm, ids) {
    const lacking = ids.filter((id) => {
        for (let at = 8; at < wasm.length;) {
            const [size, start] = readNumber(wasm, at + 1);
            if (wasm[at] === id) {
                return false;
            }
            at = start + size;
        }
        return true;
    });
    if (!lacking.length) {
        return wasm;
    }
    const parts = [wasm.subarray(0, 8)];
    let at = 8;
    for (const id of lacking) {
        let place = at;
        while (place < wasm.length && (wasm[place] === 0 || order.indexOf(wasm[place]) < order.indexOf(id))) {
            const [size, start] = readNumber(wasm, place + 1);
            place = start + size;
        }
        parts.push(wasm.subarray(at, place), new Uint8Array([id, 1, 0]));
        at = place;
    }
    parts.push(wasm.subarray(at));
    return joined(parts);
}

// Arrays of bytes, one after another.
function joined(parts) {
    const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    parts.reduce((at, part) => (whole.set(part, at), at + part.length), 0);
    return whole;
}

function customName(wasm, start) {
    const [length, at] = readNumber(wasm, start);
    return new TextDecoder().decode(wasm.subarray(at, at + length));
}
