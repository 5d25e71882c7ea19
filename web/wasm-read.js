// Reads WebAssembly's binary form: numbers, the imports, and the extent of each instruction, for
// guard.js (the learner's program) and cmake/web/stoppable.mjs (Clang's). Pure functions.

// How many LEB128 numbers follow each opcode, where it is not none; the 0xFC opcodes' by their
// second byte. br_table and a typed select have a count first.
const immediates = new Map([
    ...[0x02, 0x03, 0x04, 0x0c, 0x0d, 0x10, 0x12, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x3f, 0x40, 0x41, 0x42]
        .concat([0xd0, 0xd2])
        .map((op) => [op, 1]),
    [0x11, 2],
    [0x13, 2],
    ...Array.from({ length: 0x3e - 0x28 + 1 }, (_, n) => [0x28 + n, 2]),
]);
const none = (op) => [0x00, 0x01, 0x05, 0x0b, 0x0f, 0x1a, 0x1b, 0xd1].includes(op) || (op >= 0x45 && op <= 0xc4);
const prefixed = [0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1];
// The 0xFD (SIMD) opcodes that read or write memory (a memarg: alignment and offset), by their
// second number, those of one lane with a lane's byte after it; and what else they have.
export const simdMemory = {
    loads: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 92, 93],
    store: 11,
    lanes: [84, 85, 86, 87, 88, 89, 90, 91],
    laneLoads: [84, 85, 86, 87],
};
const simdBytes = (sub) => (sub === 12 || sub === 13 ? 16 : sub >= 21 && sub <= 34 ? 1 : 0);
const simdLast = 0x113; // relaxed SIMD's last

// A LEB128 number at bytes[at], and where it ends; signed or not, as only unsigned ones are used.
export function readNumber(bytes, at) {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
        if (at >= bytes.length) {
            throw new Error('a number runs past the end');
        }
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        if (!(byte & 0x80)) {
            return [value, at];
        }
    }
}

const decoder = new TextDecoder();

// The import section's entries, from its start at bytes[at]: each { module, name, kind, type },
// type the function's type index where kind is 0 (a function); and where the section ends.
export function readImports(bytes, at) {
    let count;
    [count, at] = readNumber(bytes, at);
    const imports = [];
    for (; count > 0; --count) {
        const names = [];
        for (let n = 0; n < 2; ++n) {
            const [length, after] = readNumber(bytes, at);
            names.push(decoder.decode(bytes.subarray(after, after + length)));
            at = after + length;
        }
        const kind = bytes[at++];
        let type = null;
        if (kind === 0) {
            [type, at] = readNumber(bytes, at);
        } else if (kind === 1 || kind === 2) {
            // A table's element type, then the limits of either: a flag, the least and a most.
            at += kind === 1 ? 1 : 0;
            const flag = bytes[at++];
            for (let n = flag & 1 ? 2 : 1; n > 0; --n) {
                at = readNumber(bytes, at)[1];
            }
        } else if (kind === 3) {
            // A global's value type and whether it may change.
            at += 2;
        } else {
            throw new Error(`an import of kind ${kind}`);
        }
        imports.push({ module: names[0], name: names[1], kind, type });
    }
    return [imports, at];
}

// The instruction at bytes[at]: its opcode (and, after 0xFC or 0xFD, the second), its numbers, and
// where it ends. One this does not know is thrown, named.
export function readInstruction(bytes, at) {
    const start = at;
    const op = bytes[at++];
    let sub = -1;
    let count = 0;
    const args = [];
    const read = () => {
        let value;
        [value, at] = readNumber(bytes, at);
        args.push(value);
        return value;
    };
    if (immediates.has(op)) {
        count = immediates.get(op);
    } else if (op === 0x0e) {
        count = read() + 1;
    } else if (op === 0x1c) {
        at += read();
    } else if (op === 0x43 || op === 0x44) {
        at += op === 0x43 ? 4 : 8;
    } else if (op === 0xfc) {
        [sub, at] = readNumber(bytes, at);
        if (sub >= prefixed.length) {
            throw new Error(`the instruction 0xfc ${sub}, at byte ${start}`);
        }
        count = prefixed[sub];
    } else if (op === 0xfd) {
        [sub, at] = readNumber(bytes, at);
        if (sub > simdLast) {
            throw new Error(`the instruction 0xfd ${sub}, at byte ${start}`);
        }
        const memory = simdMemory.loads.includes(sub) || sub === simdMemory.store || simdMemory.lanes.includes(sub);
        count = memory ? 2 : 0;
        at += simdBytes(sub);
    } else if (!none(op)) {
        throw new Error(`the instruction 0x${op.toString(16)}, at byte ${start}`);
    }
    for (let n = 0; n < count; ++n) {
        read();
    }
    if (op === 0xfd && simdMemory.lanes.includes(sub)) {
        at += 1;
    }
    return { op, sub, args, end: at };
}
