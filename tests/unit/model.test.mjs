// The front end's pure functions (web/model.js), each against a table of cases.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { declaredTypes, describeRun, diagnosticWords, hexStep, readDiagnostics, readTable } from '../../web/model.js';

const table = (header, rows) => `${header}\n${rows.map(([a, b], n) => `pointer +${n}: ${a} ${b}`).join('\n')}\n`;

test('readTable reads a table of every address width, and nothing else', () => {
    const cases = [
        // [what, text, sizes or null]
        [
            '4-byte addresses',
            table('   short   double', [
                ['  0063FD68', '  0063FD70'],
                ['  0063FD6A', '  0063FD78'],
                ['  0063FD6C', '  0063FD80'],
                ['  0063FD6E', '  0063FD88'],
            ]),
            [2, 8],
        ],
        [
            '5-byte addresses',
            table('h', [
                ['55028212C0', '55028212C8'],
                ['55028212C2', '55028212D0'],
                ['55028212C4', '55028212D8'],
                ['55028212C6', '55028212E0'],
            ]),
            [2, 8],
        ],
        [
            '6-byte addresses',
            table('h', [
                ['7FFC521B2218', '7FFC521B2220'],
                ['7FFC521B221A', '7FFC521B2228'],
                ['7FFC521B221C', '7FFC521B2230'],
                ['7FFC521B221E', '7FFC521B2238'],
            ]),
            [2, 8],
        ],
        // Past 2^53 a double would lose the last digit's step.
        [
            '8-byte addresses',
            table('h', [
                ['FFFFFFFFFFFFFFF0', 'FFFFFFFFFFFFFF00'],
                ['FFFFFFFFFFFFFFF1', 'FFFFFFFFFFFFFF10'],
                ['FFFFFFFFFFFFFFF2', 'FFFFFFFFFFFFFF20'],
                ['FFFFFFFFFFFFFFF3', 'FFFFFFFFFFFFFF30'],
            ]),
            [1, 16],
        ],
        [
            'a carry into every digit',
            table('h', [
                ['0000FFFE', '0000FFF8'],
                ['00010000', '00010000'],
                ['00010002', '00010008'],
                ['00010004', '00010010'],
            ]),
            [2, 8],
        ],
        [
            'an uneven step',
            table('h', [
                ['00000000', '00000000'],
                ['00000002', '00000008'],
                ['00000005', '00000010'],
                ['00000006', '00000018'],
            ]),
            null,
        ],
        [
            'a step back',
            table('h', [
                ['00000008', '00000000'],
                ['00000006', '00000008'],
                ['00000004', '00000010'],
                ['00000002', '00000018'],
            ]),
            null,
        ],
        [
            'no step',
            table('h', [
                ['00000008', '00000000'],
                ['00000008', '00000008'],
                ['00000008', '00000010'],
                ['00000008', '00000018'],
            ]),
            null,
        ],
        [
            'lower-case digits',
            table('h', [
                ['0000000a', '00000000'],
                ['0000000c', '00000008'],
                ['0000000e', '00000010'],
                ['00000010', '00000018'],
            ]),
            null,
        ],
        [
            'three rows',
            'h\npointer +0: 00000000 00000000\npointer +1: 00000002 00000008\npointer +2: 00000004 00000010\n',
            null,
        ],
        [
            'no last newline',
            table('h', [
                ['00000000', '00000000'],
                ['00000002', '00000008'],
                ['00000004', '00000010'],
                ['00000006', '00000018'],
            ]).slice(0, -1),
            null,
        ],
        [
            'rows out of order',
            'h\npointer +1: 00000000 00000000\npointer +0: 00000002 00000008\npointer +2: 00000004 00000010\npointer +3: 00000006 00000018\n',
            null,
        ],
        [
            'another label',
            'h\nrow 0: 00000000 00000000\nrow 1: 00000002 00000008\nrow 2: 00000004 00000010\nrow 3: 00000006 00000018\n',
            null,
        ],
        ['nothing', '', null],
    ];
    for (const [what, text, sizes] of cases) {
        assert.deepEqual(readTable(text)?.sizes ?? null, sizes, what);
    }
    assert.deepEqual(readTable(cases[0][1]).addresses[3], ['0063FD6E', '0063FD88']);
});

test('hexStep works one step on the digits that change', () => {
    const cases = [
        [
            '005016B8',
            '005016C0',
            8,
            'double',
            '\u2026C0, row 0 in \u2026B8: C0 is 12 \u00d7 16 + 0 = 192 and B8 is 11 \u00d7 16 + 8 = 184, and 192 \u2212 184 = 8.',
        ],
        [
            '7FFC521B2220',
            '7FFC521B2228',
            8,
            'double',
            '\u202628, row 0 in \u202620: 28 is 2 \u00d7 16 + 8 = 40 and 20 is 2 \u00d7 16 + 0 = 32, and 40 \u2212 32 = 8.',
        ],
        [
            '0000FFF8',
            '00010000',
            8,
            'long',
            '\u202610000, row 0 in \u20260FFF8: 10000 is 1 \u00d7 65536 + 0 \u00d7 4096 + 0 \u00d7 256 + 0 \u00d7 16 + 0 = 65536 and 0FFF8 is 0 \u00d7 65536 + 15 \u00d7 4096 + 15 \u00d7 256 + 15 \u00d7 16 + 8 = 65528, and 65536 \u2212 65528 = 8.',
        ],
        [
            '00000010',
            '00000011',
            1,
            'char',
            '\u202611, row 0 in \u202610: 11 is 1 \u00d7 16 + 1 = 17 and 10 is 1 \u00d7 16 + 0 = 16, and 17 \u2212 16 = 1.',
        ],
    ];
    for (const [from, to, size, type, ending] of cases) {
        const said = hexStep(from, to, size, type);
        assert.ok(said.includes(`Row 1 of the ${type} column ends in `), said);
        assert.ok(said.endsWith(ending), said);
    }
});

test("declaredTypes reads the two arrays of four in the page's form", () => {
    const form = '([A-Za-z_][A-Za-z0-9_:]*( [A-Za-z_][A-Za-z0-9_:]*)*) [A-Za-z_][A-Za-z0-9_]*\\[4\\]( = )?{[^}\\n]*};';
    const cases = [
        ['the built program', '\n    short shorts[4]{};\n    double doubles[4]{};\n', ['short', 'double']],
        [
            'types of more words',
            '\n    long double a[4]{};\n    std::int32_t b[4] = {};\n',
            ['long double', 'std::int32_t'],
        ],
        ['one array', '\n    short shorts[4]{};\n', null],
        ['three arrays', '\n    int a[4]{};\n    int b[4]{};\n    int c[4]{};\n', null],
        ['arrays of five', '\n    short a[5]{};\n    double b[5]{};\n', null],
    ];
    for (const [what, source, types] of cases) {
        assert.deepEqual(declaredTypes(source, form), types, what);
    }
});

test('readDiagnostics counts errors and warnings and places them in order', () => {
    const cases = [
        ['none', '', { error: 0, warning: 0, lines: [] }, ''],
        [
            'one error',
            "main.cpp:10:24: error: expected ';' at end of declaration\n",
            { error: 1, warning: 0, lines: [10] },
            '1 error, on line 10',
        ],
        [
            'warnings out of order, one line twice',
            'main.cpp:7:1: warning: a\nmain.cpp:9:1: warning: b\nmain.cpp:5:1: warning: c\nmain.cpp:7:3: warning: d\n',
            { error: 0, warning: 4, lines: [5, 7, 9] },
            '4 warnings, on lines 5, 7, 9',
        ],
        [
            'a fatal error',
            "main.cpp:1:10: fatal error: 'iostraem' file not found\n",
            { error: 1, warning: 0, lines: [1] },
            '1 error, on line 1',
        ],
        [
            'a link error',
            'wasm-ld: error: /tmp/main-1.o: undefined symbol: f(int)\n',
            { error: 1, warning: 0, lines: [] },
            '1 error',
        ],
        [
            'errors and a warning',
            'main.cpp:3:1: error: a\nmain.cpp:4:1: warning: b\nmain.cpp:12:1: error: c\n',
            { error: 2, warning: 1, lines: [3, 4, 12] },
            '2 errors and 1 warning, on lines 3, 4, 12',
        ],
        ['a note is not counted', 'main.cpp:3:1: note: here\n', { error: 0, warning: 0, lines: [] }, ''],
    ];
    for (const [what, text, read, words] of cases) {
        assert.deepEqual(readDiagnostics(text), read, what);
        assert.equal(diagnosticWords(readDiagnostics(text)), words, what);
    }
});

test('describeRun says how a run ended, and explains only a whole table', () => {
    const limits = { timeLimit: 5, outputLimit: 65536 };
    const printed = table('h', [
        ['00000000', '00000000'],
        ['00000004', '00000008'],
        ['00000008', '00000010'],
        ['0000000C', '00000018'],
    ]);
    const types = ['int', 'double'];
    const cases = [
        // [ran, types, status, ending begins, explained, unexplained begins]
        [{ stdout: printed, end: 'exited', status: 0 }, types, '0', 'It ran, with exit status 0.', true, ''],
        [
            { stdout: printed, end: 'exited', status: 0 },
            null,
            '0',
            'It ran',
            false,
            'The sizes and the picture are left out',
        ],
        [
            { stdout: 'hello\n', end: 'exited', status: 3 },
            types,
            '3',
            'It ran, with exit status 3.',
            false,
            'What it printed is not a table',
        ],
        [
            { stdout: printed, end: 'stopped' },
            types,
            'none: it was stopped',
            'It was stopped after 5 seconds',
            false,
            '',
        ],
        [
            { stdout: '', end: 'unstarted', waited: 60 },
            types,
            'none: it was stopped',
            'It had not started after 60 seconds',
            false,
            '',
        ],
        [{ stdout: 'x', end: 'cut' }, types, 'none: it was stopped', 'It printed more than 64 KiB', false, ''],
        [
            { stdout: '', end: 'crashed', fault: 'unreachable' },
            types,
            'none: it crashed',
            'It crashed: WebAssembly stopped it (unreachable).',
            false,
            '',
        ],
    ];
    for (const [ran, declared, status, ending, explained, unexplained] of cases) {
        const shown = describeRun({ stderr: '', ...ran }, declared, limits);
        assert.equal(shown.status, status, ending);
        assert.ok(shown.ending.startsWith(ending), shown.ending);
        assert.equal(Boolean(shown.table), explained, ending);
        assert.ok(
            unexplained ? shown.unexplained.startsWith(unexplained) : shown.unexplained === '',
            shown.unexplained,
        );
    }
});
