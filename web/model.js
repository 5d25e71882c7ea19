// What the page says of a run, worked out from what the program printed and what its source
// declares: pure functions, which the built page and the hosted page's editor share and the unit
// tests check. Nothing here touches the page.

export const bytesWord = (count) => `${count} ${count === 1 ? 'byte' : 'bytes'}`;

// An address as a number: BigInt, since a 64-bit one may need more bits than a double keeps.
const value = (hex) => BigInt(`0x${hex}`);

// The printed table: a header and the rows "pointer +n: ADDRESS ADDRESS" for n = 0, 1, 2 and on
// (two rows at least), each column stepping by one size: { addresses: [[left, right] for each
// row], sizes: [left, right] }, or null for text of any other form.
export function readTable(text) {
    const lines = text.split('\n');
    if (lines.length < 4 || lines[lines.length - 1] !== '') {
        return null;
    }
    const rows = lines.slice(1, -1).map((line) => /^pointer \+(\d+): +([0-9A-F]+) +([0-9A-F]+)$/.exec(line));
    if (rows.includes(null)) {
        return null;
    }
    const addresses = rows.map((row) => [row[2], row[3]]);
    const offset = (n, side) => value(addresses[n][side]) - value(addresses[0][side]);
    const sizes = [0, 1].map((side) => Number(offset(1, side)));
    const stepped = rows.every(
        (row, n) =>
            Number(row[1]) === n && sizes.every((size, side) => size > 0 && offset(n, side) === BigInt(n * size)),
    );
    return stepped ? { addresses, sizes } : null;
}

// The arrays main.cpp declares, as the compiler's debug information tells them (Clang's LLVM IR,
// built with -g -S -emit-llvm): [{ name, line, count, type, size, pointee }] in the order of the
// source, where type is the element's type as the compiler names it, or null where it has no
// plain name; size its sizeof in bytes; and pointee, for an element that is a pointer, the type
// it points to ('' where that has no plain name), or null. An array of arrays is one array of
// count elements, each an array.
export function readArrays(ir) {
    const nodes = new Map();
    for (const [, id, kind, fields] of ir.matchAll(/^!(\d+) = (?:distinct )?!(\w*)\((.*)\)$/gm)) {
        nodes.set(id, { kind, fields });
    }
    for (const [, id, list] of ir.matchAll(/^!(\d+) = (?:distinct )?!\{(.*)\}$/gm)) {
        nodes.set(id, { kind: 'tuple', fields: list });
    }
    const field = (node, key) =>
        new RegExp(`(?:^|, )${key}: ("(?:[^"\\\\]|\\\\.)*"|[^,]+)`).exec(node?.fields ?? '')?.[1] ?? null;
    const quoted = (text) => (text === null ? null : JSON.parse(text));
    const node = (ref) => nodes.get(/^!(\d+)$/.exec(ref ?? '')?.[1]);
    const unit = node(/^!llvm\.dbg\.cu = !\{(!\d+)/m.exec(ir)?.[1]);
    // main.cpp, which may be more than one node, named from the folder of the compile or not.
    const fileName = (ref) => {
        const [name, folder] = ['filename', 'directory'].map((key) => quoted(field(node(ref), key)));
        return name?.startsWith('/') ? name : `${folder}/${name}`;
    };
    const file = fileName(field(unit, 'file'));
    // The element counts of an array type, outermost first.
    const counts = (array) =>
        (node(field(array, 'elements'))?.fields ?? '').split(', ').map((ref) => Number(field(node(ref), 'count')));
    // A type's name, as C++ writes it, and its size in bits, each null where there is none, with
    // the typedefs and qualifiers that have no size of their own looked through for it.
    const describe = (ref, depth = 0) => {
        const type = node(ref);
        const tag = field(type, 'tag');
        const size = Number(field(type, 'size')) || null;
        if (ref === 'null' && depth > 0) {
            return { name: 'void', size: null };
        }
        if (!type || depth > 32) {
            return { name: null, size: null };
        }
        const base = () => describe(field(type, 'baseType'), depth + 1);
        if (
            type.kind === 'DIBasicType' ||
            tag === 'DW_TAG_typedef' ||
            /_(structure|class|union|enumeration)_type$/.test(tag)
        ) {
            return { name: quoted(field(type, 'name')), size: size ?? (tag === 'DW_TAG_typedef' ? base().size : null) };
        }
        if (tag === 'DW_TAG_pointer_type') {
            const to = base();
            return { name: to.name && `${to.name}*`, size, pointee: to.name ?? '' };
        }
        if (tag === 'DW_TAG_const_type' || tag === 'DW_TAG_volatile_type') {
            const of = base();
            const word = tag === 'DW_TAG_const_type' ? 'const' : 'volatile';
            return {
                name: of.name && (of.pointee === undefined ? `${word} ${of.name}` : `${of.name} ${word}`),
                size: of.size,
            };
        }
        if (tag === 'DW_TAG_array_type') {
            const of = base();
            return {
                name:
                    of.name &&
                    `${of.name}${counts(type)
                        .map((count) => `[${count}]`)
                        .join('')}`,
                size,
            };
        }
        return { name: null, size };
    };
    // An array variable's type, through any typedef or qualifier of the array as a whole.
    const arrayOf = (ref, depth = 0) => {
        const type = node(ref);
        const tag = field(type, 'tag');
        if (tag === 'DW_TAG_array_type') {
            return type;
        }
        return depth < 32 && /^DW_TAG_(typedef|const_type|volatile_type)$/.test(tag)
            ? arrayOf(field(type, 'baseType'), depth + 1)
            : null;
    };
    const arrays = [];
    for (const variable of nodes.values()) {
        // A parameter is a pointer, whatever its declaration says; a string literal has no name.
        const array =
            /^DI(Local|Global)Variable$/.test(variable.kind) &&
            !field(variable, 'arg') &&
            field(variable, 'name') &&
            fileName(field(variable, 'file')) === file
                ? arrayOf(field(variable, 'type'))
                : null;
        const [count, ...inner] = array ? counts(array) : [];
        const whole = array && describe(field(array, 'baseType'));
        if (!count || !whole?.size || Number(field(array, 'size')) % count) {
            continue;
        }
        const element = inner.length
            ? { name: whole.name && `${whole.name}${inner.map((n) => `[${n}]`).join('')}` }
            : whole;
        arrays.push({
            name: quoted(field(variable, 'name')),
            line: Number(field(variable, 'line')),
            count,
            type: element.name,
            size: Number(field(array, 'size')) / count / 8,
            pointee: element.pointee ?? null,
        });
    }
    return arrays.sort((a, b) => a.line - b.line);
}

// How one step of a column reads in base 16, worked on the digits that change.
export function hexStep(from, to, size, type) {
    let start = 0;
    while (from[start] === to[start]) {
        ++start;
    }
    start = Math.min(start, from.length - 2);
    const worth = (digits) => {
        const terms = [...digits].map((digit, place) => {
            const weight = 16 ** (digits.length - 1 - place);
            return weight === 1 ? String(parseInt(digit, 16)) : `${parseInt(digit, 16)} \u00d7 ${weight}`;
        });
        return `${digits} is ${terms.join(' + ')} = ${parseInt(digits, 16)}`;
    };
    const a = from.slice(start);
    const b = to.slice(start);
    return (
        'The addresses are written in hexadecimal, base 16: after 0 to 9 its digits go on with A to F for ten to ' +
        'fifteen, and each place is worth 16 times the place to its right. ' +
        `Row 1 of the ${type} column ends in \u2026${b}, row 0 in \u2026${a}: ${worth(b)} and ${worth(a)}, and ` +
        `${parseInt(b, 16)} \u2212 ${parseInt(a, 16)} = ${size}.`
    );
}

// What the compiler said, counted: errors (fatal ones and the linker's among them) and warnings;
// the lines of main.cpp they were said of, in order, where one said of a library's header counts
// at the line of main.cpp that led there (the first note of main.cpp after it, or else the
// include); and the names the linker found no definition of.
export function readDiagnostics(text) {
    const counts = { error: 0, warning: 0 };
    const lines = new Set();
    const undefinedNames = [];
    let included = null;
    let placed = true;
    let fallback = null;
    const place = () => {
        if (!placed && fallback !== null) {
            lines.add(fallback);
        }
        placed = true;
    };
    for (const line of text.split('\n')) {
        const said = /^(.*?):(\d+):\d+: (fatal error|error|warning|note):/.exec(line);
        const include = /^In file included from main\.cpp:(\d+):/.exec(line);
        const link = /^wasm-ld: error: (?:.*?undefined symbol: (.*))?/.exec(line);
        if (include) {
            included ??= Number(include[1]);
        } else if (link) {
            counts.error += 1;
            if (link[1]) {
                undefinedNames.push(link[1]);
            }
        } else if (said && said[3] !== 'note') {
            place();
            counts[said[3] === 'warning' ? 'warning' : 'error'] += 1;
            if (said[1] === 'main.cpp') {
                lines.add(Number(said[2]));
            } else {
                placed = false;
                fallback = included;
            }
            included = null;
        } else if (said && said[1] === 'main.cpp' && !placed) {
            lines.add(Number(said[2]));
            placed = true;
        }
    }
    place();
    return { ...counts, lines: [...lines].sort((a, b) => a - b), undefinedNames };
}

const counted = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;

// The counts and lines in words: "1 error and 2 warnings, on lines 5, 9", or '' for none.
export function diagnosticWords({ error, warning, lines, undefinedNames = [] }) {
    const words = [];
    if (error) {
        words.push(counted(error, 'error'));
    }
    if (warning) {
        words.push(counted(warning, 'warning'));
    }
    if (!words.length) {
        return '';
    }
    // A flood of warnings names its first lines only, for the status line is spoken whole.
    const named = lines.slice(0, 10).join(', ') + (lines.length > 10 ? ` and ${lines.length - 10} more` : '');
    const where = lines.length ? `, on ${lines.length === 1 ? 'line' : 'lines'} ${named}` : '';
    const linked = undefinedNames.length
        ? `; the linker found no definition of ${undefinedNames.join(', ')}, declared but never written`
        : '';
    return words.join(' and ') + where + linked;
}

const numberWords = ['no', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten'];
const numberWord = (count) => numberWords[count] ?? String(count);

// The arrays main.cpp declares (readArrays'), in words, as parts: text, and { code } for a name
// or a type, which the page shows as code: "shorts, an array of four short, and doubles, one of
// four double".
export function declaredParts(arrays) {
    if (!arrays?.length) {
        return [arrays ? 'no array' : 'arrays the compiler did not tell of'];
    }
    const parts = [];
    arrays.forEach(({ name, count, type }, n) => {
        parts.push(n === 0 ? '' : n === arrays.length - 1 ? ', and ' : ', ', { code: name });
        parts.push(`, ${n === 0 ? 'an array' : 'one'} of ${numberWord(count)} `);
        parts.push(type === null ? 'elements of a type with no plain name' : { code: type });
    });
    return parts.filter(Boolean);
}

const sides = ['left', 'right'];

// Which array each printed column steps through: the one element type main.cpp declares an array
// of whose size is the column's step, never the order of the declarations. { columns: [{ type,
// size, count, pointee } for each column] } or, where a column fits no such type or more than
// one, or where the compiler did not tell of the arrays (null), { unexplained: why }.
export function followColumns(table, arrays) {
    if (!arrays) {
        return { unexplained: 'The compiler did not tell of the arrays.' };
    }
    // The arrays come from JSON in the built page: their keys are quoted, or closure would rename
    // them.
    const columns = [];
    for (let side = 0; side < table.sizes.length; ++side) {
        const size = table.sizes[side];
        const fits = arrays.filter((array) => array['size'] === size);
        const types = [...new Set(fits.map((array) => array['type']))];
        const column = `The ${sides[side]}-hand column steps by ${bytesWord(size)}`;
        if (!fits.length) {
            return {
                unexplained: `${column}, the size of no element of an array main.cpp declares: the page cannot say what it steps through.`,
            };
        }
        if (types.length > 1 || types[0] === null) {
            return {
                unexplained: `${column}, the size of an element of ${fits.map((array) => array['name']).join(' and of ')}: the page cannot tell which it shows.`,
            };
        }
        columns.push({
            type: types[0],
            size,
            count: Math.min(...fits.map((array) => array['count'])),
            pointee: fits[0]['pointee'],
        });
    }
    return { columns };
}

// A run as the page shows it: { stdout, stderr, status (its words), arrays (readArrays'), table
// (readTable's, or null), columns (followColumns', or null) and unexplained, why there is no
// table to explain ('' where there is) }. The built program's run is always this; an edited
// program's has more (describeRun).
export function exitedRun(stdout, stderr, status, arrays) {
    const shown = { stdout, stderr, status: String(status), arrays, table: readTable(stdout), columns: null };
    const followed = shown.table
        ? followColumns(shown.table, arrays)
        : {
              unexplained:
                  "What it printed is not a table of addresses like the built program's: a header, then rows " +
                  '"pointer +n:" of two evenly stepping addresses.',
          };
    shown.columns = followed.columns || null;
    shown.unexplained = followed.unexplained ? `${followed.unexplained} The sizes and the picture are left out.` : '';
    if (!shown.columns) {
        shown.table = null;
    }
    return shown;
}

// Why WebAssembly stopped a program, from the engine's words for the trap (each engine has its
// own) and where the program's stack pointer then stood: below 0, the stack, which starts at the
// bottom of memory, had run out. 'stack', 'abort', 'bounds', or '' for another fault.
export function crashCause(fault, stackPointer) {
    if (stackPointer < 0 || /call stack|too much recursion/i.test(fault)) {
        return 'stack';
    }
    if (/unreachable/i.test(fault)) {
        return 'abort';
    }
    return /out of bounds/i.test(fault) ? 'bounds' : '';
}

const crashWords = {
    stack: 'its stack overflowed: a function called itself, or others, too deep; does a recursion never end?',
    abort: 'it called abort(), or came where the compiler had it trap: the end of a function that returns no value, say',
    bounds: 'it read or wrote outside its memory, through a pointer that points nowhere it may',
    '': 'WebAssembly stopped it',
};

// An edited program's run, as the editor has it: ran is { stdout, stderr, status, end: 'exited',
// 'stopped', 'halted' (by the learner), 'unstarted', 'cut', 'memory' or 'crashed', fault,
// stackPointer, waited }, and limits is { timeLimit, outputLimit, memoryLimit }. To exitedRun's it adds ending, how the run ended, in
// words. For anything but 'exited' there is nothing to explain. (The keys are quoted for closure,
// which would rename them.)
export function describeRun(ran, arrays, limits) {
    const endings = {
        'exited': () => [String(ran.status), `It ran, with exit status ${ran.status}.`],
        'stopped': () => [
            'none: it was stopped',
            `It was stopped after ${limits.timeLimit} seconds, still running: does a loop never end?`,
        ],
        'unstarted': () => [
            'none: it was stopped',
            `It had not started after ${ran.waited} seconds, so it was stopped: the machine may be busy, run it again.`,
        ],
        'halted': () => ['none: it was stopped', 'You stopped it while it ran.'],
        'cut': () => [
            'none: it was stopped',
            `It printed more than ${limits.outputLimit / 1024} KiB, so it was stopped and what it printed is cut there.`,
        ],
        'memory': () => [
            'none: it was stopped',
            `It ran out of memory: it asked for more than the ${limits.memoryLimit / 2 ** 20} MiB a program may have here, so it was stopped.`,
        ],
        'crashed': () => [
            'none: it crashed',
            `It crashed: ${crashWords[crashCause(ran.fault, ran.stackPointer)]} (WebAssembly: ${ran.fault}).`,
        ],
    };
    const [status, ending] = endings[ran.end]();
    const shown = { ...exitedRun(ran.stdout, ran.stderr, status, arrays), ending };
    if (ran.end !== 'exited') {
        Object.assign(shown, { table: null, columns: null, unexplained: '' });
    }
    return shown;
}
