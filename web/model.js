// What the page says of a run, worked out from what the program printed and what its source
// declares: pure functions, which the built page and the hosted page's editor share and the unit
// tests check. Nothing here touches the page.
import { nullZone } from './limits.js';

export const bytesWord = (count) => `${count} ${count === 1 ? 'byte' : 'bytes'}`;

// How one step of a column reads in base 16, worked on the digits that change: from and to are
// rows 0 and 1, to the greater, and name the array the column steps through.
export function hexStep(from, to, size, name) {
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
    return `Row 1 of the ${name} column ends in \u2026${b}, row 0 in \u2026${a}: ${worth(b)} and ${worth(a)}, and ${parseInt(b, 16)} \u2212 ${parseInt(a, 16)} = ${size}.`;
}

// What the compiler said, counted: errors (fatal ones and the linker's among them) and warnings;
// the lines of main.cpp they were said of, in order, where one said of a library's header counts
// at the line of main.cpp that led there (the first note of main.cpp after it, or else the
// include); the names the linker found no definition of; and those it found defined twice, in
// main.cpp and in the page's stop.cpp (linked beside it), whose names are the page's own; and
// whether Clang refused a throw or a try. The linker knows no lines: those of the page's names
// come from the compiler's record of main.cpp, in diagnosticWords and diagnosticLines.
export function readDiagnostics(text) {
    const counts = { error: 0, warning: 0 };
    const lines = new Set();
    const undefinedNames = [];
    const pageNames = [];
    let twice = null;
    let exceptions = false;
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
        const link = /^wasm-ld: error: (?:.*?undefined symbol: (.*)|duplicate symbol: (.*))?/.exec(line);
        exceptions ||= / error: cannot use '(?:throw|try)' with exceptions disabled$/.test(line);
        if (link?.[2]) {
            twice = link[2];
        } else if (twice && line === '>>> defined in stop.o') {
            pageNames.push(twice);
            twice = null;
        }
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
    return { ...counts, lines: [...lines].sort((a, b) => a - b), undefinedNames, pageNames, exceptions };
}

const counted = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;

// The line where main.cpp defines a function of that name, by the compiler's record, or null;
// the names with their lines, where the record has them; and the lines alone.
const definedAt = (name, program) => program?.defined?.find((one) => one.name === name)?.line ?? null;
const namedAt = (names, program) =>
    names.map((name) => {
        const line = definedAt(name, program);
        return line ? `${name} (line ${line})` : name;
    });
const definedLines = (names, program) => names.map((name) => definedAt(name, program)).filter(Boolean);

// The lines of main.cpp that what the compiler said names, and those that a run's ending names:
// where it defines a name the page needs.
export const diagnosticLines = (read, program) => [...read.lines, ...definedLines(read.pageNames, program)];
export const endingLines = (ran, program) => (ran.end === 'refused' ? definedLines(ran.taken, program) : []);

// The counts and lines in words: "1 error and 2 warnings, on lines 5, 9", or '' for none;
// program is the compiler's record of main.cpp (readProgram's), or null.
export function diagnosticWords(
    { error, warning, lines, undefinedNames = [], pageNames = [], exceptions = false },
    program = null,
) {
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
    const taken = pageNames.length
        ? `; main.cpp defines ${namedAt(pageNames, program).join(' and ')}, which the page's stop.cpp defines for itself, to say where a null pointer is used: give ${pageNames.length === 1 ? 'it' : 'them'} another name`
        : '';
    // The C++ library the page compiles with is built without exceptions: it has no __cxa_throw.
    const thrown = exceptions
        ? "; throw and try are refused here, as the page's C++ library for WebAssembly is built without exceptions"
        : '';
    return words.join(' and ') + where + linked + taken + thrown;
}

const numberWords = ['no', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten'];
const numberWord = (count) => numberWords[count] ?? String(count);

// The arrays that the printed columns step through, in words, as parts: text, and { code } for a
// name or a type, which the page shows as code: "shorts, an array of four short of 2 bytes, and
// doubles, one of four double of 8 bytes".
export function declaredParts(arrays) {
    if (!arrays?.length) {
        return [arrays ? 'no array that it prints the addresses of' : 'arrays the compiler did not tell of'];
    }
    const parts = [];
    arrays.forEach(({ name, count, type, size }, n) => {
        parts.push(n === 0 ? '' : n === arrays.length - 1 ? ', and ' : ', ', { code: name });
        parts.push(`, ${n === 0 ? 'an array' : 'one'} of ${numberWord(count)} `);
        parts.push(type === null ? 'elements of a type with no plain name' : { code: type });
        if (size) {
            parts.push(` of ${bytesWord(size)}`);
        }
    });
    return parts.filter(Boolean);
}

// A printed number as what it is: BigInt, since a 64-bit address may need more bits than a
// double keeps.
const number = (digits, base) => BigInt(base === 16 ? `0x${digits}` : base === 8 ? `0o${digits}` : digits);

// What the run printed, read as the compiler's facts of the program tell (readPrints, ir.js): each
// printed address column with its rows, in the order of the calls that print them and of their
// arguments. A column is { array, type, size, count, pointee, line, ir, why, rows: [{
// address (as printed), bytes (past row 0), index (the element it points to), past ('' inside
// the array, 'end' one past its last element, 'outside' any other place), lies (what another column's
// array has there, as 'doubles[0]', or null) }], even (each row one element past the one above),
// hex (one step in base 16, in words, or '') }; why says, for a column the page cannot follow,
// why not, and it then has no rows.
export function readColumns(stdout, prints) {
    // Each call's words where they begin a line, in the first 16 KiB: a table is short, and each
    // pattern's pieces are bounded (ir.js), so this takes a bounded time whatever was printed.
    const text = stdout.slice(0, 16384);
    const found = prints.map((site) => [...text.matchAll(new RegExp(`(?<=^|\\n)(?:${site['pattern']})`, 'g'))]);
    // Two calls whose words match the same text cannot be told apart.
    const spans = found.map((matches) => matches.map((match) => [match.index, match.index + match[0].length]));
    const clashes = (k) =>
        spans.some((other, j) => j !== k && other.some(([a, b]) => spans[k].some(([c, d]) => a < d && c < b)));
    const columns = [];
    prints.forEach((site, k) => {
        for (const fact of site['columns']) {
            const column = {
                array: fact['array'] ?? null,
                type: fact['type'] ?? null,
                size: fact['size'] ?? null,
                count: fact['count'] ?? null,
                pointee: fact['pointee'] ?? null,
                line: fact['line'] ?? site['line'],
                ir: fact['ir'] ?? null,
                why: fact['why'] ? `It cannot be followed: ${fact['why']}.` : '',
                rows: [],
                even: false,
                hex: '',
            };
            columns.push(column);
            if (column.why) {
                continue;
            }
            if (!found[k].length || clashes(k)) {
                column.why = found[k].length
                    ? 'Another call prints words that read the same.'
                    : `Nothing printed reads as line ${site['line']}'s call.`;
                continue;
            }
            const base = fact['base'];
            const values = found[k].map((match) => number(match[fact['group']], base));
            const counters = fact['counter'] ? found[k].map((match) => Number(match[fact['counter']])) : null;
            const size = BigInt(column.size);
            const first = values[0];
            const startIndex = fact['start'] ?? 0;
            if (values.some((value) => (value - first) % size !== BigInt(0))) {
                column.why = `Its rows are not whole elements of ${bytesWord(column.size)} apart.`;
                continue;
            }
            column.rows = found[k].map((match, n) => {
                const steps = Number((values[n] - first) / size);
                // Row 0's element: the pointer's start, n elements on where n is printed beside it.
                const index = startIndex + (counters ? counters[0] : 0) + steps;
                return {
                    address: match[fact['group']],
                    value: values[n],
                    bytes: Number(values[n] - first),
                    index,
                    past: index === column.count ? 'end' : index < 0 || index > column.count ? 'outside' : '',
                    lies: null,
                };
            });
            column.even = column.rows.every((row, n) => row.index === column.rows[0].index + n);
            if (base === 16 && column.rows.length > 1 && column.rows[1].bytes > 0) {
                const [from, to] = column.rows.map((row) => row.address.toUpperCase());
                column.hex = hexStep(from.padStart(to.length, '0'), to, column.rows[1].bytes, column.array);
            }
        }
    });
    // Where a row points past its array, what another column's array has there.
    const followed = columns.filter((column) => column.rows.length);
    for (const column of followed) {
        for (const row of column.rows.filter((one) => one.past)) {
            for (const other of followed) {
                const start = other.rows[0].value - BigInt(other.rows[0].index * other.size);
                const offset = row.value - start;
                if (other !== column && offset >= BigInt(0) && offset < BigInt(other.count * other.size)) {
                    const index = Number(offset / BigInt(other.size));
                    row.lies = `${other.array}[${index}]${offset % BigInt(other.size) ? ', inside it' : ''}`;
                    break;
                }
            }
        }
    }
    for (const column of columns) {
        for (const row of column.rows) {
            delete row.value;
        }
    }
    return columns;
}

// The lesson's arrays: those a followed column steps through, once each, in the order of the
// columns.
export const lessonArrays = (columns) => {
    const arrays = [];
    // (No destructuring in a for...of: Debian 12's Emscripten optimises it away.)
    for (const column of columns) {
        if (!column.why && !arrays.some((one) => one.name === column.array)) {
            arrays.push({ name: column.array, count: column.count, type: column.type, size: column.size });
        }
    }
    return arrays;
};

// A run as the page shows it: { stdout, stderr, status (its words), arrays (the lesson's, for
// declaredParts), columns (readColumns'), rows (the most any column has), unexplained (why no
// column is explained, or '') }. program is { prints } as readProgram (ir.js) gives it, or null
// where the compiler did not tell of the program. The built program's run is always this; an
// edited program's has more (describeRun).
export function exitedRun(stdout, stderr, status, program) {
    const columns = program ? readColumns(stdout, program['prints']) : [];
    const shown = {
        stdout,
        stderr,
        status: String(status),
        arrays: program ? lessonArrays(columns) : null,
        columns,
        rows: Math.max(0, ...columns.map((column) => column.rows.length)),
        unexplained: '',
    };
    if (!program) {
        shown.unexplained = 'The compiler did not tell of the program.';
    } else if (!columns.length) {
        shown.unexplained = 'It printed no address that the page can follow back to an array.';
    }
    return shown;
}

// Why WebAssembly stopped a program, from the engine's words for the trap (each engine has its
// own) and where the program's stack pointer then stood: in the first page or below 0, the stack,
// which grows down to the bottom of memory, had run out. 'stack', 'abort', 'bounds', or '' for
// another fault.
export function crashCause(fault, stackPointer) {
    if ((stackPointer !== null && stackPointer < nullZone) || /call stack|too much recursion/i.test(fault)) {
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

// How a program used a null pointer, by the compiler's number for it (stop.cpp).
const nullUses = [
    'reads through',
    'writes through',
    'makes a reference from',
    'reaches a member through',
    'calls a member function through',
    'constructs an object at',
];
function nullWords({ file, line, access, outOfMemory, address }, memoryLimit) {
    const use = `${nullUses[access] ?? 'uses'} a null pointer`;
    // Found by guard.js, which knows the address but not the line: a volatile pointer's, say.
    if (line === undefined) {
        return `It crashed: it ${use}, at address ${address}, where no object lies. Natively that is a segmentation fault; here the page's check of each address read or written ended it.`;
    }
    const at = `line ${line}${file === 'main.cpp' ? '' : ` of ${file}`}`;
    return outOfMemory
        ? `It ran out of memory: past the ${memoryLimit / 2 ** 20} MiB a program may have here, an allocation handed back a null pointer, and ${at} ${use}. Natively that is a segmentation fault; here the compiler's check of the pointer ended it.`
        : `It crashed: ${at} ${use}, which points to no object. Natively that is a segmentation fault; here the compiler's check of the pointer ended it.`;
}

// An edited program's run, as the editor has it: ran is { stdout, stderr, status, end: 'exited',
// 'stopped', 'halted' (by the learner), 'unstarted', 'cut', 'memory', 'crashed', 'null',
// 'refused' or 'unguarded', fault, stackPointer, where, taken, waited }, and limits is { timeLimit, outputLimit, memoryLimit }. To exitedRun's it adds ending, how the run ended, in
// words. For anything but 'exited' there is nothing to explain. (The keys are quoted for closure,
// which would rename them.)
export function describeRun(ran, program, limits) {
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
            // (guard.js's find of the stack in the first page comes with no words of WebAssembly's)
            `It crashed: ${crashWords[crashCause(ran.fault, ran.stackPointer)]}${ran.fault ? ` (WebAssembly: ${ran.fault}).` : ''}`,
        ],
        'null': () => ['none: it crashed', nullWords(ran.where, limits.memoryLimit)],
        'refused': () => {
            const named = namedAt(ran.taken, program);
            return [
                'none: it was not run',
                `It was not run: main.cpp defines ${named.join(' and ')}, which the page's stop.cpp needs for itself, to say when a program runs out of memory. Give ${named.length === 1 ? 'it' : 'them'} another name.`,
            ];
        },
        'unguarded': () => [
            'none: it was not run',
            `It was not run: the page could not add its checks to its WebAssembly (${ran.fault}).`,
        ],
    };
    const [status, ending] = endings[ran.end]();
    const shown = { ...exitedRun(ran.stdout, ran.stderr, status, program), ending };
    if (ran.end !== 'exited') {
        Object.assign(shown, { columns: [], rows: 0, unexplained: '' });
    }
    return shown;
}
