// The front end's pure functions (web/ir.js, web/model.js, web/wasm-text.js), each against a table
// of cases.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { readArrays, readDefined, readPrints, readProgram } from '../../web/ir.js';
import {
    crashCause,
    declaredParts,
    describeRun,
    diagnosticLines,
    diagnosticWords,
    exitedRun,
    hexStep,
    readColumns,
    readDiagnostics,
} from '../../web/model.js';
import { wasmBytes, wasmText } from '../../web/wasm-text.js';

const table = (header, rows) => `${header}\n${rows.map(([a, b], n) => `pointer +${n}: ${a} ${b}`).join('\n')}\n`;
// What readPrints makes of the built program's row: "pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR,
// its index and two addresses, each column an array of four, its step printed n beside it.
const builtRow = (left, right, line = 31) => ({
    line,
    pattern: 'pointer \\+ *([-+]?\\d+):  *([0-9a-fA-F]+)  *([0-9a-fA-F]+)\n',
    columns: [
        { group: 2, base: 16, array: 'shorts', type: 'short', count: 4, start: 0, counter: 1, ...left },
        { group: 3, base: 16, array: 'doubles', type: 'double', count: 4, start: 0, counter: 1, ...right },
    ],
});
const sized = (left, right) => [builtRow({ size: left }, { size: right })];

test('readColumns reads each column of a table of every address width by its facts', () => {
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
        // As %p writes them.
        [
            'lower-case digits',
            table('h', [
                ['0000000a', '00000000'],
                ['0000000c', '00000008'],
                ['0000000e', '00000010'],
                ['00000010', '00000018'],
            ]),
            [2, 8],
        ],
        [
            'three rows',
            'h\npointer +0: 00000000 00000000\npointer +1: 00000002 00000008\npointer +2: 00000004 00000010\n',
            [2, 8],
        ],
        ['one row', 'h\npointer +0: 00000000 00000000\n', { rows: 1 }],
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
            // The last row is not one the call printed, which ends with a newline.
            { rows: 3 },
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
        const columns = readColumns(text, sized(...(Array.isArray(sizes) ? sizes : [2, 8])));
        const steps = columns.map((column) => column.rows[1]?.bytes ?? null);
        if (sizes?.rows) {
            assert.deepEqual(
                columns.map((column) => [column.rows.length, column.why]),
                [
                    [sizes.rows, ''],
                    [sizes.rows, ''],
                ],
                what,
            );
        } else if (sizes) {
            assert.deepEqual(steps, sizes, what);
            assert.ok(
                columns.every((column) => column.even && column.why === ''),
                what,
            );
        } else {
            assert.ok(
                columns.some((column) => column.why || !column.even || column.rows.some((row) => row.past)),
                what,
            );
        }
    }
    const [left, right] = readColumns(cases[0][1], sized(2, 8));
    assert.deepEqual(
        [left.rows[3], right.rows[3]].map(({ address, bytes, index, past }) => [address, bytes, index, past]),
        [
            ['0063FD6E', 6, 3, ''],
            ['0063FD88', 24, 3, ''],
        ],
    );
    // Past 2^53 each step is still exact.
    assert.deepEqual(
        readColumns(cases[3][1], sized(1, 16)).map((column) => column.rows[3].bytes),
        [3, 48],
    );
});

test('readColumns says what each row points to, past an array too, and why a column cannot be read', () => {
    // Five rows of arrays of four, the right array just past the left's end.
    const five = table('h', [
        ['00001000', '00001008'],
        ['00001002', '00001010'],
        ['00001004', '00001018'],
        ['00001006', '00001020'],
        ['00001008', '00001028'],
    ]);
    const [left, right] = readColumns(five, sized(2, 8));
    assert.deepEqual(
        left.rows.map((row) => [row.index, row.past, row.lies]),
        [
            [0, '', null],
            [1, '', null],
            [2, '', null],
            [3, '', null],
            [4, 'end', 'doubles[0]'],
        ],
    );
    assert.deepEqual(right.rows[4].past, 'end');
    assert.equal(right.rows[4].lies, null);
    assert.ok(left.hex.startsWith('Row 1 of the shorts column ends in \u202602, row 0 in \u202600: '), left.hex);
    const cases = [
        // [what, text, prints, the start of each column's why ('' where it is read)]
        ['a call that printed nothing', 'hello\n', sized(2, 8), ["Nothing printed reads as line 31's call", 'Nothing']],
        [
            'two calls that print the same words',
            five,
            [...sized(2, 8), builtRow({ size: 2 }, { size: 8 }, 40)],
            ['Another call prints words that read the same', 'Another', 'Another', 'Another'],
        ],
        [
            "the compiler's own why",
            five,
            [
                {
                    line: 5,
                    pattern: builtRow({}, {}).pattern,
                    columns: [{ group: 2, why: 'it is chosen while the program runs' }],
                },
            ],
            ['It cannot be followed: it is chosen while the program runs.'],
        ],
        ['a step of no whole element', five, sized(4, 8), ['Its rows are not whole elements of 4 bytes apart', '']],
    ];
    for (const [what, text, prints, whys] of cases) {
        const columns = readColumns(text, prints);
        assert.equal(columns.length, whys.length, what);
        columns.forEach((column, k) => {
            assert.ok(whys[k] ? column.why.startsWith(whys[k]) : column.why === '', `${what}: ${column.why}`);
            assert.equal(column.rows.length > 0, !whys[k], what);
        });
    }
    // Row 0's element is the pointer's start plus the n printed beside it: a loop from 2 of an
    // array of three, whose last row points past the end to where nothing printed lies.
    const fromTwo = 'h\npointer +2: 00002004 00003010\npointer +3: 00002006 00003018\n';
    const [late] = readColumns(fromTwo, [builtRow({ size: 2, count: 3 }, { size: 8 })]);
    assert.deepEqual(
        late.rows.map((row) => [row.index, row.past, row.lies]),
        [
            [2, '', null],
            [3, 'end', null],
        ],
    );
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

test('readPrints follows each printed address back to its pointer and array, from either IR', () => {
    // prints.cpp's calls, by line, and each printed address: [array, type as C++ names it, its
    // sizeof on wasm32, count, element row 0 starts at, n printed beside it] or the start of why
    // it is not followed; from the hosted page's Clang (opaque pointers, debug records) and from
    // Debian 12's em++ (typed pointers, dbg.declare) alike.
    const source = readFileSync(new URL('fixtures/prints.cpp', import.meta.url), 'utf8').split('\n');
    const line = (text) => source.findIndex((one) => one.includes(text)) + 1;
    const [parameter, first, second, cout, loop] = [
        'printf("%p',
        'printf("pointer',
        'fprintf(stdout',
        'std::cout',
        'printf("[%p',
    ].map(line);
    const expected = [
        [parameter, ['it is handed in as a parameter, from a call the page does not follow']],
        [
            first,
            [
                ['ints', 'int', 4, 4, 0, true],
                ['floats', 'float', 4, 4, 0, true],
                ['units', 'unsigned int', 4, 3, 0, true],
            ],
        ],
        [
            second,
            [
                ['list', 'short', 2, 4, 0, true],
                ['grid[1]', 'short', 2, 4, 0, true],
                ['trios', 'trio', 3, 4, 0, true],
                ['pointers', 'pointer', 4, 4, 0, true],
                ['globals', 'long', 4, 4, 0, true],
                ['ints', 'int', 4, 4, 2, true],
            ],
        ],
        [cout, [['list', 'short', 2, 4, 0, true], 'std::cout writes a pointer to unsigned char as the text']],
        [loop, [['grid[0]', 'short', 2, 4, 0, false]]],
    ];
    // What each call prints, as the program would, and the addresses its pattern must find there.
    const printed = {
        [parameter]: ['0x1002\n', ['1002']],
        [first]: ['pointer +1:   00001004 0x1014 0x1024\n', ['00001004', '1014', '1024']],
        [second]: ['1 0x10 0x20 0x30 0x40 0x50 0x60\n', ['10', '20', '30', '40', '50', '60']],
        [cout]: ['pointer +1: 0x1a2 \u0001\n', ['1a2']],
        [loop]: ['[0x30]\n', ['30']],
    };
    for (const fixture of ['prints.ll', 'prints-typed.ll']) {
        const sites = readPrints(readFileSync(new URL(`fixtures/${fixture}`, import.meta.url), 'utf8'));
        assert.deepEqual(
            sites.map((site) => site.line),
            expected.map(([line]) => line),
            `${fixture}: the calls that print an address to stdout, and no other`,
        );
        sites.forEach((site, k) => {
            const what = `${fixture}, line ${site.line}`;
            assert.deepEqual(
                site.columns.map((column) =>
                    column.why
                        ? column.why.slice(0, 50)
                        : [column.array, column.type, column.size, column.count, column.start, column.counter !== null],
                ),
                expected[k][1].map((one) => (typeof one === 'string' ? one.slice(0, 50) : one)),
                what,
            );
            const [text, addresses] = printed[site.line];
            const match = new RegExp(site.pattern).exec(text);
            assert.deepEqual(
                site.columns.filter((column) => column.group).map((column) => match?.[column.group]),
                addresses,
                `${what}: ${site.pattern}`,
            );
        });
        const pointers = sites[2].columns[3];
        assert.equal(pointers.pointee, 'double', `${fixture}: an array of pointers says what they point to`);
        // The lines a learner reads: the declaration, where the pointer is set, the step.
        assert.deepEqual(
            sites[3].columns[0].lines,
            ['std::array<short, 4> list', 'short* first =', 'short* again', 'std::cout'].map(line),
            fixture,
        );
        assert.match(sites[1].columns[0].ir, /^getelementptr inbounds i32, (ptr|i32\*) %\w+, i32 %\w+$/, fixture);
    }
    assert.deepEqual(readPrints(''), []);
});

test("a learner's format reads in a bounded time whatever the program printed", () => {
    // printf(FORMAT, ..., g) of a global array g, as the compiler writes it.
    const program = (format, args) =>
        readPrints(
            [
                `@.str = private unnamed_addr constant [${format.length + 1} x i8] c"${format.replace(/\n/g, '\\0A')}\\00", align 1`,
                '@g = global [4 x i32] zeroinitializer, align 4, !dbg !0',
                'define i32 @main() {',
                `  %1 = call i32 (ptr, ...) @printf(ptr @.str, ${args}ptr @g)`,
                '  ret i32 0',
                '}',
                '!0 = !DIGlobalVariableExpression(var: !1, expr: !DIExpression())',
                '!1 = distinct !DIGlobalVariable(name: "g", file: !3, line: 1, type: !4, isLocal: false)',
                '!4 = !DICompositeType(tag: DW_TAG_array_type, baseType: !5, size: 128, elements: !6)',
                '!5 = !DIBasicType(name: "int", size: 32, encoding: DW_ATE_signed)',
                '!6 = !{!7}',
                '!7 = !DISubrange(count: 4)',
            ].join('\n'),
        );
    const digits = program('%d%d%d%d%d%d%d%d%d%d%d%d%p\n', 'i32 1, '.repeat(12));
    assert.deepEqual(
        digits[0].columns.map((column) => [column.array, column.type]),
        [['g', 'int']],
    );
    const strings = program('%s%s %p\n', 'ptr @.str, ptr @.str, ');
    assert.match(strings[0].columns[0].why, /more than one piece of text of no fixed form/);
    // 64 KiB of what would make an unbounded pattern backtrack without end.
    for (const stdout of ['1'.repeat(65536), `${'1'.repeat(200)} 0x1\n`.repeat(300), ' '.repeat(65536)]) {
        const began = performance.now();
        const [column] = readColumns(stdout, digits);
        const took = performance.now() - began;
        assert.ok(took < 1000, `${took.toFixed(0)} ms`);
        assert.ok(column.why || column.rows.length, column.why);
    }
});

test('readProgram of an edited page: its two columns, and its output buffer no lesson of them', () => {
    const main = readFileSync(new URL('../pages/char_right.cpp', import.meta.url), 'utf8').split('\n');
    const line = (text) => main.findIndex((one) => one.includes(text)) + 1;
    for (const fixture of ['char_right.ll', 'char_right-typed.ll']) {
        const { arrays, prints } = readProgram(readFileSync(new URL(`fixtures/${fixture}`, import.meta.url), 'utf8'));
        assert.deepEqual(
            arrays.map((array) => array.name),
            ['shorts', 'chars', 'stdout_buffer'],
        );
        assert.equal(prints.length, 1, fixture);
        assert.deepEqual(
            prints[0].columns.map((column) => [column.array, column.type, column.size, column.lines]),
            [
                ['shorts', 'short', 2, [line('short shorts'), line('first_short = '), line('short_n = ')]],
                ['chars', 'char', 1, [line('char chars'), line('first_char = '), line('char_n = ')]],
            ],
            fixture,
        );
    }
});

test("readDefined names the functions main.cpp defines, by the linker's name, with their lines", () => {
    for (const fixture of ['prints.ll', 'prints-typed.ll']) {
        const ir = readFileSync(new URL(`fixtures/${fixture}`, import.meta.url), 'utf8');
        assert.deepEqual(
            readDefined(ir).sort((a, b) => a.line - b.line),
            [
                { name: '_ZL14from_parameterPKs', line: 17 },
                { name: 'main', line: 22 },
            ],
            fixture,
        );
    }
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
                { name: 'a', count: 4, type: 'short', size: 2 },
                { name: 'b', count: 5, type: 'double', size: 8 },
            ],
            '<a>, an array of four <short> of 2 bytes, and <b>, one of five <double> of 8 bytes',
        ],
        [
            [
                { name: 'a', count: 4, type: 'int' },
                { name: 'b', count: 256, type: 'char' },
                { name: 'c', count: 1, type: null },
            ],
            '<a>, an array of four <int>, <b>, one of 256 <char>, and <c>, one of one elements of a type with no plain name',
        ],
        [[], 'no array that it prints the addresses of'],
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
            "a name of the page's stop.cpp, defined in main.cpp too; one defined in main.cpp and a library",
            [
                'wasm-ld: error: duplicate symbol: __ubsan_handle_type_mismatch_v1_abort',
                '>>> defined in /tmp/main-62bf3f.o',
                '>>> defined in stop.o',
                'wasm-ld: error: duplicate symbol: puts',
                '>>> defined in /tmp/main-62bf3f.o',
                '>>> defined in /lib/libc.a(puts.o)',
                'clang++: error: linker command failed',
            ].join('\n'),
            { error: 2, warning: 0, lines: [], pageNames: ['__ubsan_handle_type_mismatch_v1_abort'] },
            "2 errors; main.cpp defines __ubsan_handle_type_mismatch_v1_abort, which the page's stop.cpp defines for itself, to say where a null pointer is used: give it another name",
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
        [
            'throw and try, refused',
            "main.cpp:6:9: error: cannot use 'throw' with exceptions disabled\nmain.cpp:5:5: error: cannot use 'try' with exceptions disabled\n",
            { error: 2, warning: 0, lines: [5, 6], exceptions: true },
            "2 errors, on lines 5, 6; throw and try are refused here, as the page's C++ library for WebAssembly is built without exceptions",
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
        assert.deepEqual(
            readDiagnostics(text),
            { undefinedNames: [], pageNames: [], exceptions: false, ...read },
            what,
        );
        assert.equal(diagnosticWords(readDiagnostics(text)), words, what);
    }
});

test("a name of the page's that main.cpp defines is said at its line, where the compiler's record has it", () => {
    const read = readDiagnostics(
        'wasm-ld: error: duplicate symbol: __ubsan_handle_type_mismatch_v1_abort\n' +
            '>>> defined in /tmp/main-1.o\n>>> defined in stop.o\nmain.cpp:9:1: warning: w\n',
    );
    const name = '__ubsan_handle_type_mismatch_v1_abort';
    for (const [what, program, named, lines] of [
        ['no record', null, name, [9]],
        ['a record without it', { defined: [{ name: 'main', line: 5 }] }, name, [9]],
        [
            'a record with it',
            {
                defined: [
                    { name: 'main', line: 5 },
                    { name, line: 2 },
                ],
            },
            `${name} (line 2)`,
            [9, 2],
        ],
    ]) {
        assert.ok(diagnosticWords(read, program).includes(`main.cpp defines ${named}, which`), what);
        assert.deepEqual(diagnosticLines(read, program), lines, what);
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
    const arrays = { prints: sized(4, 8) };
    const cases = [
        // [ran, arrays, status, ending begins, explained, unexplained begins]
        [{ stdout: printed, end: 'exited', status: 0 }, arrays, '0', 'It ran, with exit status 0.', true, ''],
        [{ stdout: printed, end: 'exited', status: 0 }, null, '0', 'It ran', false, 'The compiler did not tell'],
        [{ stdout: printed, end: 'exited', status: 0 }, { prints: [] }, '0', 'It ran', false, 'It printed no address'],
        [{ stdout: 'hello\n', end: 'exited', status: 3 }, arrays, '3', 'It ran, with exit status 3.', false, ''],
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
        [
            { stdout: 'before\n', end: 'null', where: { file: 'main.cpp', line: 8, access: 1, outOfMemory: false } },
            arrays,
            'none: it crashed',
            'It crashed: line 8 writes through a null pointer, which points to no object. Natively that is a segmentation fault',
            false,
            '',
        ],
        [
            {
                stdout: '',
                end: 'null',
                where: { file: '/include/c++/v1/vector', line: 9, access: 0, outOfMemory: true },
            },
            arrays,
            'none: it crashed',
            'It ran out of memory: past the 64 MiB a program may have here, an allocation handed back a null pointer, and line 9 of /include/c++/v1/vector reads through a null pointer.',
            false,
            '',
        ],
        [
            { stdout: '', end: 'null', where: { access: 1, address: 8 } },
            arrays,
            'none: it crashed',
            'It crashed: it writes through a null pointer, at address 8, where no object lies.',
            false,
            '',
        ],
        [
            { stdout: '', end: 'crashed', fault: '', stackPointer: 1200 },
            arrays,
            'none: it crashed',
            'It crashed: its stack overflowed: a function called itself, or others, too deep; does a recursion never end?',
            false,
            '',
        ],
        [
            { stdout: '', end: 'refused', taken: ['__pointer_stride_out_of_memory'] },
            { ...arrays, defined: [{ name: 'main', line: 5 }] },
            'none: it was not run',
            'It was not run: main.cpp defines __pointer_stride_out_of_memory, which the page',
            false,
            '',
        ],
        [
            { stdout: '', end: 'refused', taken: ['__pointer_stride_out_of_memory'] },
            { ...arrays, defined: [{ name: '__pointer_stride_out_of_memory', line: 3 }] },
            'none: it was not run',
            'It was not run: main.cpp defines __pointer_stride_out_of_memory (line 3), which the page',
            false,
            '',
        ],
        [
            { stdout: '', end: 'unguarded', fault: 'the instruction 0xfd, at byte 900' },
            arrays,
            'none: it was not run',
            'It was not run: the page could not add its checks to its WebAssembly (the instruction 0xfd, at byte 900).',
            false,
            '',
        ],
    ];
    for (const [ran, declared, status, ending, explained, unexplained] of cases) {
        const shown = describeRun({ stderr: '', ...ran }, declared, limits);
        assert.equal(shown.status, status, ending);
        assert.ok(shown.ending.startsWith(ending), shown.ending);
        assert.equal(
            shown.columns.some((column) => column.rows.length),
            explained,
            ending,
        );
        assert.ok(
            unexplained ? shown.unexplained.startsWith(unexplained) : shown.unexplained === '',
            shown.unexplained,
        );
    }
    // The built program's run: the same model, its status a number.
    const built = exitedRun(printed, '', 0, arrays);
    assert.deepEqual(built.arrays, [
        { name: 'shorts', count: 4, type: 'short', size: 4 },
        { name: 'doubles', count: 4, type: 'double', size: 8 },
    ]);
    assert.deepEqual(
        built.columns.map((column) => column.type),
        ['short', 'double'],
    );
    assert.equal(built.status, '0');
});

test("crashCause reads each engine's words for a trap, and a stack pointer in the first page or below", () => {
    const cases = [
        // [fault, stack pointer, cause]: Chromium's, Firefox's and WebKit's words
        ['memory access out of bounds', -16, 'stack'],
        ['index out of bounds', -1024, 'stack'],
        ['Out of bounds memory access', -16, 'stack'],
        ['Maximum call stack size exceeded', 60000, 'stack'],
        ['too much recursion', null, 'stack'],
        ['memory access out of bounds', 65536, 'bounds'],
        ['index out of bounds', 8192, 'bounds'],
        // guard.js's find, the stack come down into the first page
        ['', 4000, 'stack'],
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
