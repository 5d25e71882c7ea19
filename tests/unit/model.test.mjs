// The front end's pure functions (web/model.js, web/wasm-text.js), each against a table of cases.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import {
    crashCause,
    declaredParts,
    describeRun,
    diagnosticWords,
    exitedRun,
    followColumns,
    hexStep,
    readArrays,
    readDiagnostics,
    readTable,
} from '../../web/model.js';
import { wasmBytes, wasmText } from '../../web/wasm-text.js';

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
            [2, 8],
        ],
        ['one row', 'h\npointer +0: 00000000 00000000\n', null],
        [
            'twelve rows, n of two digits',
            table(
                'h',
                Array.from({ length: 12 }, (_, n) =>
                    [(n * 4).toString(16).padStart(8, '0'), (n * 8).toString(16).padStart(8, '0')].map((a) =>
                        a.toUpperCase(),
                    ),
                ),
            ),
            [4, 8],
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

test('readArrays names every array main.cpp declares, as the compiler does', () => {
    const arrays = readArrays(readFileSync(new URL('fixtures/arrays.ll', import.meta.url), 'utf8'));
    const cases = [
        // [name, type, size, pointee]: a parameter is no array, and none outside main.cpp is
        ['globals', 'long', 4, null],
        ['ints', 'int32_t', 4, null],
        ['colours', 'pixel', 3, null],
        ['bytes', 'byte', 1, null],
        ['wides', 'wide', 16, null],
        ['pointers', 'double*', 4, 'double'],
        ['names', 'const char*', 4, 'const char'],
        ['grid', 'short[2]', 4, null],
        ['fixed', 'const int', 4, null],
        ['floats', 'float', 4, null],
        ['unnamed', null, 4, null],
    ];
    assert.deepEqual(
        arrays.map(({ name, type, size, pointee }) => [name, type, size, pointee]),
        cases,
    );
    assert.ok(arrays.every((array) => array.count === 4));
    // main.cpp named from the compile's folder in one place and not in another, as em++ does
    // for a path CMake gives it; a header's variable is left out.
    const ir = [
        '!llvm.dbg.cu = !{!0}',
        '!0 = distinct !DICompileUnit(language: DW_LANG_C_plus_plus_14, file: !1, producer: "clang")',
        '!1 = !DIFile(filename: "/src/main.cpp", directory: "/build")',
        '!2 = !DIFile(filename: "main.cpp", directory: "/src")',
        '!3 = !DILocalVariable(name: "ints", scope: !9, file: !2, line: 3, type: !4)',
        '!4 = !DICompositeType(tag: DW_TAG_array_type, baseType: !5, size: 160, elements: !6)',
        '!5 = !DIBasicType(name: "int", size: 32, encoding: DW_ATE_signed)',
        '!6 = !{!7}',
        '!7 = !DISubrange(count: 5)',
        '!8 = !DIFile(filename: "/usr/include/x.h", directory: "/src")',
        '!10 = !DILocalVariable(name: "other", scope: !9, file: !8, line: 3, type: !4)',
    ].join('\n');
    assert.deepEqual(readArrays(ir), [{ name: 'ints', line: 3, count: 5, type: 'int', size: 4, pointee: null }]);
    assert.deepEqual(readArrays(''), []);
});

test('followColumns names each column by the array whose element size is its step', () => {
    const array = (name, type, size, count = 4, pointee = null) => ({ name, line: 1, count, type, size, pointee });
    const built = [array('shorts', 'short', 2), array('doubles', 'double', 8), array('buffer', 'char', 1, 256)];
    const cases = [
        // [what, steps, arrays, columns' [type, size, count] or the start of why not]
        [
            'the built program',
            [2, 8],
            built,
            [
                ['short', 2, 4],
                ['double', 8, 4],
            ],
        ],
        [
            'the declarations swapped',
            [2, 8],
            [...built].reverse(),
            [
                ['short', 2, 4],
                ['double', 8, 4],
            ],
        ],
        [
            'the columns swapped',
            [8, 2],
            built,
            [
                ['double', 8, 4],
                ['short', 2, 4],
            ],
        ],
        [
            'one array in both',
            [8, 8],
            built,
            [
                ['double', 8, 4],
                ['double', 8, 4],
            ],
        ],
        [
            'two arrays of one type',
            [4, 4],
            [array('a', 'int', 4), array('b', 'int', 4, 5)],
            [
                ['int', 4, 4],
                ['int', 4, 4],
            ],
        ],
        [
            'a pointer',
            [4, 8],
            [array('p', 'double*', 4, 4, 'double'), ...built],
            [
                ['double*', 4, 4],
                ['double', 8, 4],
            ],
        ],
        ['a step no element has', [4, 8], built, 'The left-hand column steps by 4 bytes, the size of no element'],
        [
            'two types of one size',
            [4, 8],
            [array('ints', 'int', 4), array('floats', 'float', 4), ...built],
            'The left-hand column steps by 4 bytes, the size of an element of ints and of floats',
        ],
        ['a type with no name', [4, 8], [array('s', null, 4), ...built], 'The left-hand column steps by 4 bytes'],
        ['no array', [2, 8], [], 'The left-hand column steps by 2 bytes, the size of no element'],
        ['no word from the compiler', [2, 8], null, 'The compiler did not tell of the arrays'],
    ];
    for (const [what, sizes, arrays, expected] of cases) {
        const followed = followColumns({ sizes }, arrays);
        if (typeof expected === 'string') {
            assert.ok(followed.unexplained.startsWith(expected), `${what}: ${followed.unexplained}`);
            assert.equal(followed.columns, undefined, what);
        } else {
            assert.deepEqual(
                followed.columns.map(({ type, size, count }) => [type, size, count]),
                expected,
                what,
            );
        }
    }
    assert.equal(
        followColumns({ sizes: [4, 8] }, [array('p', 'double*', 4, 4, 'double'), ...built]).columns[0].pointee,
        'double',
    );
});

test('declaredParts says the arrays in words, each name and type apart', () => {
    const words = (arrays) =>
        declaredParts(arrays)
            .map((part) => (typeof part === 'string' ? part : `<${part.code}>`))
            .join('');
    const cases = [
        [[{ name: 'a', count: 4, type: 'int' }], '<a>, an array of four <int>'],
        [
            [
                { name: 'a', count: 4, type: 'short' },
                { name: 'b', count: 5, type: 'double' },
            ],
            '<a>, an array of four <short>, and <b>, one of five <double>',
        ],
        [
            [
                { name: 'a', count: 4, type: 'int' },
                { name: 'b', count: 256, type: 'char' },
                { name: 'c', count: 1, type: null },
            ],
            '<a>, an array of four <int>, <b>, one of 256 <char>, and <c>, one of one elements of a type with no plain name',
        ],
        [[], 'no array'],
        [null, 'arrays the compiler did not tell of'],
    ];
    for (const [arrays, said] of cases) {
        assert.equal(words(arrays), said);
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
            'wasm-ld: error: /tmp/main-1.o: undefined symbol: f(int)\nclang++: error: linker command failed\n',
            { error: 1, warning: 0, lines: [], undefinedNames: ['f(int)'] },
            '1 error; the linker found no definition of f(int), declared but never written',
        ],
        [
            "an error in a library's header, placed where main.cpp led there",
            [
                'In file included from main.cpp:1:',
                'In file included from /usr/include/c++/v1/algorithm:1875:',
                '/usr/include/c++/v1/__algorithm/make_heap.h:37:31: error: invalid operands',
                '/usr/include/c++/v1/__algorithm/sort.h:951:8: note: in instantiation of std::sort requested here',
                "main.cpp:5:10: note: in instantiation of 'std::sort' requested here",
                '/usr/include/c++/v1/__iterator/wrap_iter.h:218:5: note: candidate template ignored',
                'main.cpp:9:1: note: not this one',
                '1 error generated.',
            ].join('\n'),
            { error: 1, warning: 0, lines: [5] },
            '1 error, on line 5',
        ],
        [
            "an error in a header, with no note of main.cpp: the include's line",
            'In file included from main.cpp:3:\n./lib.h:2:1: error: x\n',
            { error: 1, warning: 0, lines: [3] },
            '1 error, on line 3',
        ],
        [
            'errors and a warning',
            'main.cpp:3:1: error: a\nmain.cpp:4:1: warning: b\nmain.cpp:12:1: error: c\n',
            { error: 2, warning: 1, lines: [3, 4, 12] },
            '2 errors and 1 warning, on lines 3, 4, 12',
        ],
        ['a note is not counted', 'main.cpp:3:1: note: here\n', { error: 0, warning: 0, lines: [] }, ''],
        [
            'a flood of warnings: the first ten lines named, and how many more',
            Array.from({ length: 40 }, (_, n) => `main.cpp:${n + 1}:1: warning: w\n`).join(''),
            { error: 0, warning: 40, lines: Array.from({ length: 40 }, (_, n) => n + 1) },
            '40 warnings, on lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 30 more',
        ],
    ];
    for (const [what, text, read, words] of cases) {
        assert.deepEqual(readDiagnostics(text), { undefinedNames: [], ...read }, what);
        assert.equal(diagnosticWords(readDiagnostics(text)), words, what);
    }
});

test('describeRun says how a run ended, and explains only a whole table it can follow', () => {
    const limits = { timeLimit: 5, outputLimit: 65536, memoryLimit: 64 * 2 ** 20 };
    const printed = table('h', [
        ['00000000', '00000000'],
        ['00000004', '00000008'],
        ['00000008', '00000010'],
        ['0000000C', '00000018'],
    ]);
    const arrays = [
        { name: 'ints', line: 1, count: 4, type: 'int', size: 4, pointee: null },
        { name: 'doubles', line: 2, count: 4, type: 'double', size: 8, pointee: null },
    ];
    const cases = [
        // [ran, arrays, status, ending begins, explained, unexplained begins]
        [{ stdout: printed, end: 'exited', status: 0 }, arrays, '0', 'It ran, with exit status 0.', true, ''],
        [
            { stdout: printed, end: 'exited', status: 0 },
            arrays.slice(1),
            '0',
            'It ran',
            false,
            'The left-hand column steps by 4 bytes, the size of no element',
        ],
        [
            { stdout: 'hello\n', end: 'exited', status: 3 },
            arrays,
            '3',
            'It ran, with exit status 3.',
            false,
            'What it printed is not a table',
        ],
        [
            { stdout: printed, end: 'stopped' },
            arrays,
            'none: it was stopped',
            'It was stopped after 5 seconds',
            false,
            '',
        ],
        [
            { stdout: '', end: 'unstarted', waited: 60 },
            arrays,
            'none: it was stopped',
            'It had not started after 60 seconds',
            false,
            '',
        ],
        [{ stdout: 'x', end: 'cut' }, arrays, 'none: it was stopped', 'It printed more than 64 KiB', false, ''],
        [
            { stdout: '', end: 'crashed', fault: 'unreachable', stackPointer: 65536 },
            arrays,
            'none: it crashed',
            'It crashed: it called abort(), or came where the compiler had it trap',
            false,
            '',
        ],
        [
            { stdout: '', end: 'crashed', fault: 'divide by zero', stackPointer: 65520 },
            arrays,
            'none: it crashed',
            'It crashed: WebAssembly stopped it (WebAssembly: divide by zero).',
            false,
            '',
        ],
        [
            { stdout: printed, end: 'memory' },
            arrays,
            'none: it was stopped',
            'It ran out of memory: it asked for more than the 64 MiB',
            false,
            '',
        ],
    ];
    for (const [ran, declared, status, ending, explained, unexplained] of cases) {
        const shown = describeRun({ stderr: '', ...ran }, declared, limits);
        assert.equal(shown.status, status, ending);
        assert.ok(shown.ending.startsWith(ending), shown.ending);
        assert.equal(Boolean(shown.table), explained, ending);
        assert.equal(Boolean(shown.columns), explained, ending);
        assert.ok(
            unexplained ? shown.unexplained.startsWith(unexplained) : shown.unexplained === '',
            shown.unexplained,
        );
    }
    // The built program's run: the same model, its status a number.
    const built = exitedRun(printed, '', 0, arrays);
    assert.deepEqual(
        built.columns.map((column) => column.type),
        ['int', 'double'],
    );
    assert.equal(built.status, '0');
});

test("crashCause reads each engine's words for a trap, and a stack pointer below memory", () => {
    const cases = [
        // [fault, stack pointer, cause]: Chromium's, Firefox's and WebKit's words
        ['memory access out of bounds', -16, 'stack'],
        ['index out of bounds', -1024, 'stack'],
        ['Out of bounds memory access', -16, 'stack'],
        ['Maximum call stack size exceeded', 60000, 'stack'],
        ['too much recursion', null, 'stack'],
        ['memory access out of bounds', 65536, 'bounds'],
        ['index out of bounds', 1024, 'bounds'],
        ["Out of bounds memory access (evaluating 'instance.exports._start()')", 65000, 'bounds'],
        ['unreachable', 65536, 'abort'],
        ['unreachable executed', 65536, 'abort'],
        ['Unreachable code should not be executed', 65536, 'abort'],
        ['divide by zero', 65536, ''],
        ['integer divide by zero', null, ''],
    ];
    for (const [fault, stackPointer, cause] of cases) {
        assert.equal(crashCause(fault, stackPointer), cause, fault);
    }
});

test('wasmText holds every byte in a character HTML keeps, and wasmBytes reads it back', () => {
    const every = Uint8Array.from({ length: 512 }, (_, n) => n & 255);
    const text = wasmText(every);
    assert.deepEqual(wasmBytes(text), every);
    // No NUL, CR or "<" in the page's script element; below 128, one character a byte.
    assert.doesNotMatch(text, /[\0\r<]/);
    assert.equal(wasmText(Uint8Array.of(0, 1, 2, 100)), '\u0003\u0004\u0005g');
    assert.equal(text.length, 512 + 2 * 4);
});
