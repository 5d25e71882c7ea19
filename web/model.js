// What the page says of a run, worked out from what the program printed and what its source
// declares: pure functions, which the built page and the hosted page's editor share and the unit
// tests check. Nothing here touches the page.

export const bytesWord = (count) => `${count} ${count === 1 ? 'byte' : 'bytes'}`;

// An address as a number: BigInt, since a 64-bit one may need more bits than a double keeps.
const value = (hex) => BigInt(`0x${hex}`);

// The printed table, a header and the rows "pointer +n: ADDRESS ADDRESS" for n = 0 to 3, each
// column stepping by one size: { addresses: [[left, right] for each row], sizes: [left, right] },
// or null for text of any other form.
export function readTable(text) {
    const lines = text.split('\n');
    if (lines.length !== 6 || lines[5] !== '') {
        return null;
    }
    const rows = lines.slice(1, 5).map((line) => /^pointer \+(\d): +([0-9A-F]+) +([0-9A-F]+)$/.exec(line));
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

// The element types of the two arrays of four that a program declares, in the form the page is
// built by (a regular expression whose first group is the type), or null unless there are two.
export function declaredTypes(source, form) {
    const types = [...source.matchAll(new RegExp(`\n *${form}`, 'g'))].map((match) => match[1]);
    return types.length === 2 ? types : null;
}

// What the compiler said, counted: errors (fatal ones and the linker's among them) and warnings,
// and the lines of main.cpp they were said of, in order.
export function readDiagnostics(text) {
    const counts = { error: 0, warning: 0 };
    const lines = new Set();
    for (const [, line, kind] of text.matchAll(/^main\.cpp:(\d+):\d+: (fatal error|error|warning):/gm)) {
        counts[kind === 'warning' ? 'warning' : 'error'] += 1;
        lines.add(Number(line));
    }
    counts.error += [...text.matchAll(/^wasm-ld: error:/gm)].length;
    return { ...counts, lines: [...lines].sort((a, b) => a - b) };
}

const counted = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;

// The counts and lines in words: "1 error and 2 warnings, on lines 5, 9", or '' for none.
export function diagnosticWords({ error, warning, lines }) {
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
    const where = lines.length ? `, on ${lines.length === 1 ? 'line' : 'lines'} ${lines.join(', ')}` : '';
    return words.join(' and ') + where;
}

// A run as the page shows it: { stdout, stderr, status (its words), table (readTable's, or null:
// only a program that ran to its end, with two arrays to name, is explained), types (the element
// types to name, or null where the program has no two arrays the page can read) }. The built
// program's run is always this; an edited program's has more (describeRun).
export function exitedRun(stdout, stderr, status, types) {
    return { stdout, stderr, status: String(status), table: types ? readTable(stdout) : null, types };
}

// An edited program's run, as the editor has it: ran is { stdout, stderr, status, end: 'exited',
// 'stopped', 'unstarted', 'cut' or 'crashed', fault, waited }, and limits is { timeLimit,
// outputLimit }. To exitedRun's it adds ending, how the run ended, in words, and unexplained, why
// there are no sizes where it ran to its end ('' where there are). For anything but 'exited'
// there is no table. (The keys are quoted for closure, which would rename them.)
export function describeRun(ran, types, limits) {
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
        'cut': () => [
            'none: it was stopped',
            `It printed more than ${limits.outputLimit / 1024} KiB, so it was stopped and what it printed is cut there.`,
        ],
        'crashed': () => ['none: it crashed', `It crashed: WebAssembly stopped it (${ran.fault}).`],
    };
    const [status, ending] = endings[ran.end]();
    const whole = ran.end === 'exited';
    const shown = { ...exitedRun(ran.stdout, ran.stderr, status, types), ending, unexplained: '' };
    if (!whole) {
        shown.table = null;
    }
    if (whole && !types) {
        shown.unexplained =
            'The sizes and the picture are left out: they are read from two arrays of four declared in the form ' +
            'short shorts[4]{};, which the program no longer has.';
    } else if (whole && !shown.table) {
        shown.unexplained =
            "What it printed is not a table of addresses like the built program's, so the sizes and the picture, " +
            'which are read from one, are left out.';
    }
    return shown;
}
