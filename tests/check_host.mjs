// The hosted page, as a learner uses it, in one engine (ENGINE: chromium, firefox or webkit, as
// browser/browsers.mjs drives them; chromium by default). Served over http, it fetches
// nothing large until the editor is opened, which starts the compiler, and says how much. An edited main.cpp
// compiles and runs, and the page tells of the new program; a compile error shows its line; a
// program that never ends, one that prints without end, one that crashes and one that prints
// HTML are each stopped or shown for what they are, and the next run works. The reset brings back
// the built program, and after one visit the page works with the server gone. Opened as a file,
// it says how to serve it. Each of these is a case of its own (Node's tests), on a page that answers.
// Usage: ENGINE=... node check_host.mjs FOLDER main.cpp
import assert from 'node:assert/strict';
import { readFileSync, statfsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { argv, env, exit } from 'node:process';
import { test } from 'node:test';
import { linkFragment } from '../web/link.js';
import {
    compileLimit,
    compileMemoryLimit,
    memoryLimit,
    messageLimit,
    outputLimit,
    sourceLimit,
    timeLimit,
} from '../web/limits.js';
import { cpuIn, enginePath, start } from './browser/browsers.mjs';
import { at, axeFindings, check, failAfter, same, skipped } from './browser/checks.mjs';
import { runEdit, serve } from './browser/serve.mjs';
import { cases as edits, printedSteps } from './pages/cases.mjs';

const [folder, sourcePath] = argv.slice(2);
const engineName = env.ENGINE || 'chromium';
const sourceText = readFileSync(sourcePath, 'utf8');
if (!enginePath(engineName)) {
    console.error(`check_host.mjs: no ${engineName} here`);
    exit(1);
}

failAfter(800);
const server = await serve(folder);
const { url, asked } = server;
const view = { name: 'desktop', width: 1280, height: 900 };
const engine = await start(engineName, url);

// The strides down the columns of a printed table.
const strides = printedSteps;
// Whether the server is asked for path, within 10 seconds, past the requests it had (first).
async function askedSince(first, path) {
    for (let tries = 0; tries < 20; ++tries) {
        if (asked.slice(first).includes(path)) {
            return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 500));
    }
    return false;
}
const pageFiles = JSON.parse(readFileSync(join(folder, 'files.json'), 'utf8')).page.map(
    (file) => `/${file.replace('./', '')}`,
);

// A case's page: the one given, where it answers with the editor open and idle, or else a new one
// with the editor opened, so that a case the page failed leaves the next a page of its own.
async function editorIn(engine, view, page) {
    const ready = await Promise.race([
        page?.evaluate(() => !document.getElementById('editor').hidden && !document.getElementById('compile').disabled),
        new Promise((resolve) => setTimeout(resolve, 5000, false)),
    ]).catch(() => false);
    if (ready === true) {
        return page;
    }
    const opened = await engine.open(view);
    await opened.evaluate(() => document.getElementById('edit').click());
    return opened;
}
// A case has a minute and a half: the longest, a compile stopped at its limit, takes a minute.
const caseTime = { timeout: (compileLimit + 30) * 1000 };

// What the program as built printed, which the cases' tables are held to, is read on its own, so
// that what fails of the first visit's other checks fails none of theirs.
let tab;
let shown = {};
let builtTable;
let builtStrides = [];
await test('the first visit', async (t) => {
    at('the first visit');
    tab = await engine.open(view);
    builtTable = await tab.evaluate(() => document.getElementById('table').textContent);
    builtStrides = strides(builtTable);
    shown = await tab.evaluate(() => ({
        tools: !document.getElementById('edit-tools').hidden,
        notice: !document.getElementById('edit-served').hidden,
        size: document.getElementById('fetch-size').textContent,
    }));
    await check(t, shown.tools && !shown.notice, 'served over http, the page offers to edit and run main.cpp');
    await check(
        t,
        asked.every((path) => pageFiles.includes(path) || path === '/files.json'),
        `nothing of the compiler is fetched before the editor is opened: ${asked.join(' ')}`,
    );
    await tab.evaluate(() => document.getElementById('edit').click());
    await check(
        t,
        (await tab.evaluate(() => document.getElementById('code').value)) === sourceText &&
            (await tab.evaluate(() => document.getElementById('source').hidden)),
        'Edit puts main.cpp, as built, in the editor, in the place of the source',
    );
    await check(t, await askedSince(0, '/compile.js'), 'opening the editor starts the compiler, before any press');
});

const intSource = sourceText.replace(/\bshort\b/g, 'int');
// After a run, the status and what the program printed are in view, beside the editor.
const inView = (page) =>
    page.evaluate(() =>
        ['edit-state', 'edit-printed'].map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return box.top >= 0 && box.bottom <= innerHeight && box.height > 0;
        }),
    );
let cold;
await test('the first run', caseTime, async (t) => {
    at('the first run');
    tab = await editorIn(engine, view, tab);
    cold = await runEdit(tab, intSource);
    const compressed = Number(/\((\d+) MB/.exec(shown.size)?.[1]);
    const raw = Number(/^(\d+) MB/.exec(shown.size)?.[1]);
    await check(
        t,
        Math.abs(server.bytes.sent / 1e6 - compressed) < 1 && Math.abs(server.bytes.raw / 1e6 - raw) < 1,
        `the visit and first run fetched ${(server.bytes.raw / 1e6).toFixed(1)} MB, ${(server.bytes.sent / 1e6).toFixed(
            1,
        )} MB compressed, as the page said: "${shown.size}"`,
    );
    t.diagnostic(`first run, press to table: ${cold.seconds.toFixed(1)} s`);
    const beside = await inView(tab);
    await check(
        t,
        same(beside, [true, true]),
        `after a run, the status and what it printed are in view: ${beside.join(', ')}`,
    );
    const progress = await tab.evaluate(() => [
        document.getElementById('fetched').value,
        document.getElementById('fetched').max,
    ]);
    await check(
        t,
        progress[0] === progress[1] && progress[1] > 1e6,
        `the progress bar counted the compiler's fetch to its end: ${progress.join(' of ')} bytes`,
    );
});
// The page drew what it was given without a pause of its main thread over 200 ms. WebKitGTK's
// page pauses on its own, for 100 to 350 ms as a worker ends (measured as a program that ran out of
// memory ended, which draws nothing much): there it is not checked.
const atOnce = (shown) => engineName === 'webkit' || shown.longestPause < 0.2;
if (engineName === 'webkit') {
    await test("no pause of the page's main thread over 200 ms", {
        skip: "WebKitGTK's page pauses on its own as a worker ends",
    });
}
// Each program a learner might run, and what the page must then show.
const mainBody = (body) => `#include <cstdio>\n#include <cstdlib>\nint main()\n{\n${body}\n}\n`;
const stoppedAtLimit = (shown) =>
    shown.state.includes(`stopped after ${timeLimit} seconds`) &&
    shown.status === 'none: it was stopped' &&
    shown.seconds >= timeLimit;
const cases = [
    [
        'the int edit',
        intSource,
        (shown) =>
            same(strides(shown.table), [4, builtStrides[1]]) &&
            same(shown.types, ['int', 'double']) &&
            same(shown.sizes, ['4 bytes', `${builtStrides[1]} bytes`]) &&
            same(shown.squares, [4, builtStrides[1]]) &&
            shown.status === '0' &&
            shown.explained &&
            /4 bytes per int/.test(shown.state),
    ],
    [
        'a syntax error',
        sourceText.replace('double doubles[4]{};', 'double doubles[4]{}'),
        (shown) =>
            /^main\.cpp:10:\d+: error/m.test(shown.diagnostics) &&
            /did not compile: 1 error, on line 10\b/.test(shown.state) &&
            same(shown.boldLines, ['10']),
    ],
    ['a loop that never ends', mainBody('    for (;;) {\n    }'), stoppedAtLimit, undefined, { idle: true }],
    [
        'the int edit after the loop',
        intSource,
        (shown) => same(strides(shown.table), [4, builtStrides[1]]) && shown.status === '0',
    ],
    [
        'output with HTML in it',
        sourceText.replace(
            /std::printf\("%\*s %\*s\\n"[^;]*;/,
            'std::printf("<script>document.title = \\"ran\\";</script><img src=\\"/leak\\">\\n");',
        ),
        (shown) =>
            shown.table.startsWith('<script>document.title') && shown.tableElements === 0 && shown.title !== 'ran',
    ],
    // The page reads a table by the program's own format, whatever its words.
    [
        'rows labelled otherwise',
        sourceText.replace('"pointer +%d: ', '"row %d: '),
        (shown) =>
            shown.table.includes('\nrow 3: ') &&
            shown.explained &&
            same(shown.types, ['short', 'double']) &&
            shown.state.includes('2 bytes per short, 8 bytes per double'),
    ],
    // An address the compiler's record cannot follow is said to be so, column by column.
    [
        'an address handed in as a parameter',
        '#include <cstdio>\nstatic void show(const short* p)\n{\n    std::printf("%p\\n", static_cast<const void*>(p));\n}\n' +
            'int main()\n{\n    short shorts[4]{};\n    for (int n = 0; n < 4; ++n) {\n        show(shorts + n);\n    }\n}\n',
        (shown) =>
            shown.status === '0' &&
            shown.state.includes('The page cannot follow its one column: it says why above.') &&
            shown.columnWords.some((words) => words.includes('handed in as a parameter')),
    ],
    [
        'output without end',
        mainBody('    for (;;) {\n        std::puts("again");\n    }'),
        (shown) =>
            shown.state.includes(`more than ${outputLimit / 1024} KiB`) &&
            shown.table.length <= outputLimit &&
            shown.table.length > outputLimit - 4096,
    ],
    [
        'abort()',
        mainBody('    std::abort();'),
        (shown) => /^It crashed: it called abort\(\)/.test(shown.state) && shown.status === 'none: it crashed',
    ],
    [
        'memory used up',
        `#include <vector>\n${mainBody('    std::vector<char> bytes;\n    for (;;) {\n        bytes.push_back(1);\n    }')}`,
        (shown) =>
            shown.state.startsWith(`It ran out of memory: it asked for more than the ${memoryLimit / 2 ** 20} MiB`) &&
            shown.status === 'none: it was stopped',
    ],
    // A null pointer crashes, as natively, where WebAssembly's memory would let it read and write
    // at address 0; one that an allocation handed back at the memory limit is said to be so.
    [
        'a write through a null pointer',
        mainBody('    int* p = nullptr;\n    std::puts("before");\n    *p = 42;\n    std::puts("after");'),
        (shown) =>
            shown.state.startsWith('It crashed: line 7 writes through a null pointer, which points to no object.') &&
            shown.status === 'none: it crashed' &&
            shown.table === 'before\n',
    ],
    // The compiler's check leaves out volatile pointers and the library's code: the page's own
    // check of each address finds them, without a line.
    [
        'a write through a volatile null pointer',
        mainBody('    volatile int* p = nullptr;\n    std::puts("before");\n    *p = 42;\n    std::puts("after");'),
        (shown) =>
            shown.state.startsWith(
                'It crashed: it writes through a null pointer, at address 0, where no object lies.',
            ) &&
            shown.status === 'none: it crashed' &&
            shown.table === 'before\n',
    ],
    [
        "a read through a null pointer in a function of SIMD's v128 instructions, which the compiler is told not to check",
        'typedef int four __attribute__((vector_size(16)));\n[[gnu::target("simd128"), clang::no_sanitize("null")]] static void twice(four* v)\n{\n' +
            '    *v = *v + *v;\n}\nint main()\n{\n    four v = {1, 2, 3, 4};\n    twice(&v);\n    four* volatile p = nullptr;\n' +
            '    twice(p);\n    return v[2];\n}\n',
        (shown) =>
            shown.state.startsWith('It crashed: it reads through a null pointer, at address 0, where no object lies.'),
    ],
    [
        "a read through a null pointer in the library's strlen",
        `#include <cstring>\n${mainBody('    const char* volatile text = nullptr;\n    std::printf("%zu\\n", std::strlen(text));')}`,
        (shown) =>
            shown.state.startsWith('It crashed: it reads through a null pointer, at address 0, where no object lies.'),
    ],
    [
        'a member read through a null pointer',
        'struct Point {\n    int x, y;\n};\nint main()\n{\n    Point* p = nullptr;\n    return p->y;\n}\n',
        (shown) => shown.state.startsWith('It crashed: line 7 reaches a member through a null pointer'),
    ],
    [
        'malloc past the memory limit, and a write through what it handed back',
        mainBody(
            '    for (;;) {\n        char* bytes = static_cast<char*>(std::malloc(1 << 20));\n        bytes[0] = 1;\n        std::printf("%p\\n", static_cast<void*>(bytes));\n    }',
        ),
        (shown) =>
            shown.state.startsWith(
                `It ran out of memory: past the ${memoryLimit / 2 ** 20} MiB a program may have here, an allocation handed back a null pointer, and line 7 writes through a null pointer.`,
            ),
    ],
    [
        'a recursion without end',
        'int down(int n)\n{\n    volatile int frame[16] = {n};\n    return n ? down(n - 1) + frame[0] : 0;\n}\nint main()\n{\n    return down(100000000);\n}\n',
        (shown) => shown.state.startsWith('It crashed: its stack overflowed') && shown.status === 'none: it crashed',
    ],
    [
        'a mistyped header, a fatal error',
        sourceText.replace('#include <cstdio>', '#include <cstdoi>'),
        (shown) => /did not compile: 1 error, on line 5\b/.test(shown.state) && same(shown.boldLines, ['5']),
    ],
    [
        "an error inside a library's header, placed where main.cpp called it",
        '#include <algorithm>\n#include <list>\nint main()\n{\n    std::list<int> numbers;\n    std::sort(numbers.begin(), numbers.end());\n}\n',
        (shown) => /did not compile: \d+ errors?, on line 6\b/.test(shown.state) && same(shown.boldLines, ['6']),
    ],
    [
        'a link error',
        'void never_written(int);\nint main()\n{\n    never_written(1);\n}\n',
        (shown) => /did not compile: 1 error; the linker found no definition of never_written\(int\)/.test(shown.state),
    ],
    [
        'throw and catch',
        mainBody('    try {\n        throw 1;\n    } catch (int) {\n        std::puts("caught");\n    }'),
        (shown) =>
            shown.state.includes(
                "throw and try are refused here, as the page's C++ library for WebAssembly is built without exceptions",
            ),
    ],
    // The page's stop is its own, added to the program's WebAssembly after the link: a program's
    // running() is the program's, and one that defines the names of the page's stop before, or
    // asks the compiler for no checks, is stopped all the same; one that defines a name stop.cpp
    // needs is refused, saying which.
    [
        "a program's own running()",
        `#include <cstdio>\nextern "C" void running()\n{\n    std::puts("mine");\n}\n${mainBody('    running();')}`,
        (shown) =>
            shown.status === '0' &&
            shown.table === 'mine\n' &&
            shown.lead.endsWith('The program declares no array that it prints the addresses of.'),
    ],
    [
        "a program that defines the names of the page's stop before, and a loop the compiler is told to leave",
        'extern "C" void __pointer_stride_running()\n{\n}\nextern "C" void __sanitizer_cov_trace_pc()\n{\n}\n' +
            '[[clang::no_sanitize("coverage", "null")]] int main()\n{\n    for (;;) {\n    }\n}\n',
        stoppedAtLimit,
        undefined,
        { idle: true },
    ],
    [
        "a program that defines the page's hook",
        `extern "C" void __pointer_stride_out_of_memory()\n{\n}\n${mainBody('    std::puts("run");')}`,
        (shown) =>
            shown.state.startsWith(
                "It was not run: main.cpp defines __pointer_stride_out_of_memory (line 1), which the page's stop.cpp needs for itself, to say when a program runs out of memory.",
            ) &&
            shown.status === 'none: it was not run' &&
            same(shown.boldLines, ['1']),
    ],
    [
        "a program that defines the function the compiler's null check calls",
        `extern "C" void __ubsan_handle_type_mismatch_v1_abort(const void*, void*)\n{\n}\n${mainBody('    std::puts("run");')}`,
        (shown) =>
            shown.state.includes(
                "did not compile: 1 error; main.cpp defines __ubsan_handle_type_mismatch_v1_abort (line 1), which the page's stop.cpp defines for itself, to say where a null pointer is used",
            ) && same(shown.boldLines, ['1']),
    ],
    // The edited programs the page is built from too, each as a learner would paste it in: the
    // types and sizes the page names, by column, and the rows, or its words that it cannot follow.
    ...Object.entries(edits).map(([name, expected]) => [
        `the edited program ${name}`,
        readFileSync(new URL(`pages/${name}.cpp`, import.meta.url), 'utf8'),
        (shown) =>
            shown.status === '0' &&
            shown.explained &&
            same(
                shown.types,
                expected.columns.map(([, type]) => type),
            ) &&
            same(
                shown.sizes,
                expected.columns.map(([, , size]) => `${size} byte${size === 1 ? '' : 's'}`),
            ) &&
            same(
                strides(shown.table),
                expected.columns.map(([, , size]) => size),
            ) &&
            shown.rows === `0 to ${expected.rows - 1}` &&
            shown.state.includes(
                expected.columns.map(([, type, size]) => `${size} byte${size === 1 ? '' : 's'} per ${type}`).join(', '),
            ),
    ]),
    [
        'a source longer than the page compiles',
        `int main()\n{\n}\n${'//\n'.repeat(sourceLimit / 2)}`,
        (shown) =>
            shown.state.startsWith(
                `It was not compiled: main.cpp is ${15 + (3 * sourceLimit) / 2} bytes, more than the ${sourceLimit / 1024} KiB`,
            ) && atOnce(shown),
    ],
    // What Clang says of a source, past what the page shows, is cut and drawn at once.
    [
        'a flood of warnings',
        `int main()\n{\n    int n = 0;\n    int x = -1;\n    unsigned u = 1;\n#define W1 n += x < u;\n${[2, 3, 4]
            .map((n) => `#define W${n} ${`W${n - 1} `.repeat(8)}\n`)
            .join('')}    W4\n    return n;\n}\n`,
        (shown) =>
            shown.diagnostics.length < messageLimit + 200 &&
            shown.diagnostics.includes(`Clang said more: what it said past ${messageLimit / 1024} KiB is left out.`) &&
            new RegExp(`with \\d+ warnings, on line 10, in the first ${messageLimit / 1024} KiB`).test(shown.state) &&
            atOnce(shown),
    ],
];
const warm = [];
// What a case shows, in the words of a check.
const told = (name, shown, text) =>
    `${name}: ${shown.state} [status ${shown.status}, ${shown.seconds.toFixed(1)} s, the page's longest pause ${(
        shown.longestPause * 1000
    ).toFixed(0)} ms, the edit ${shown.code === text ? 'kept' : 'lost'}]${
        shown.diagnostics ? ` what Clang said: ${shown.diagnostics.slice(0, 600)}` : ''
    }`;
for (const [name, text, holds, stop, { idle } = {}] of cases) {
    await test(name, caseTime, async (t) => {
        at(`the case "${name}"`);
        tab = await editorIn(engine, view, tab);
        if (idle) {
            // The engine may go on compiling the compiler for a while after a compile (WebKit does):
            // the loop waits for it to settle, half a minute at most, so that what the engine uses
            // after the stop is the loop's.
            for (let waited = 0; waited < 30 && (await cpuIn(engine, 1)) > 0.3; ++waited);
        }
        const shown = name === 'the int edit' && cold ? cold : await runEdit(tab, text, stop);
        if (name.startsWith('the int edit after')) {
            warm.push(shown.seconds);
        }
        await check(t, holds(shown) && shown.code === text, told(name, shown, text));
        if (idle) {
            // A stopped program leaves nothing running: within seconds the engine is about idle, a
            // second at a time, where a loop left running would take its share of a core in each.
            // (The engine may still be compiling Clang's code, in WebKitGTK for seconds on two busy
            // cores: work that ends.)
            let seconds = 0;
            let busy = Infinity;
            while (seconds < 10 && busy >= 0.3) {
                busy = await cpuIn(engine, 1);
                ++seconds;
            }
            await check(
                t,
                busy < 0.3,
                `after the stop, the engine was about idle within ${seconds} s: ${busy.toFixed(2)} CPU seconds in its last`,
            );
        }
    });
}
await test('nothing the program printed was fetched', () => assert.ok(!asked.includes('/leak'), asked.join(' ')));

await test('the focus while busy', caseTime, async (t) => {
    at('the focus while busy');
    tab = await editorIn(engine, view, tab);
    const focus = await tab.evaluate(async () => {
        const button = document.getElementById('compile');
        button.focus();
        button.click();
        const during = document.activeElement.id;
        // What Tab reaches next from there: the next element in the page's order that takes the focus.
        const next = [...document.querySelectorAll('button, textarea, input, a[href], [tabindex]')].find(
            (element) =>
                element.tabIndex >= 0 &&
                !element.disabled &&
                element.getClientRects().length > 0 &&
                document.activeElement.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING,
        );
        while (button.disabled) {
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
        return [during, next?.id, document.activeElement.id];
    });
    await check(
        t,
        focus[0] === 'edit-state' && focus[1] === 'stop' && focus[2] === 'compile',
        `the focus waits on the status line while the editor is busy, Stop one Tab on, and comes back: ${focus.join(', then ')}`,
    );
    t.diagnostic(`an edit, press to table: ${warm.map((s) => s.toFixed(1)).join(' ')} s`);
});

// Last of all in this tab: in WebKitGTK, what axe-core leaves behind has the page drawn again and
// again, which would be taken for a program left running.
await test('axe-core, with the editor open', async (t) => {
    at('axe-core');
    tab = await editorIn(engine, view, tab);
    const axe = await axeFindings(tab);
    await check(
        t,
        axe.length === 0,
        `axe finds nothing with the editor open${axe.length ? `: ${axe.join('; ')}` : ''}`,
    );
});

await test('the reset', async (t) => {
    at('the reset');
    tab = await editorIn(engine, view, tab);
    const reset = await tab.evaluate(() => {
        document.getElementById('reset').click();
        return {
            code: document.getElementById('code').value,
            table: document.getElementById('table').textContent,
            types: document.querySelector('#columns [data-type]')?.textContent,
            explained: !document.getElementById('explained').hidden,
        };
    });
    await check(
        t,
        reset.code === sourceText && reset.table === builtTable && reset.types !== 'int' && reset.explained,
        'the reset brings back the built program, what it printed and its words',
    );
    if (tab.errors) {
        await check(t, tab.errors.length === 0, `no error logged${tab.errors.length ? `: ${tab.errors}` : ''}`);
    } else {
        await skipped(t, 'no error logged', `${engineName} keeps no log of the console`);
    }
});

// What the learner does is kept: an edit, in the browser, until the reset; a program, in a link,
// which opens the page with it in the editor and keeps the edit it takes the place of.
// The text typed in, and time for the page to keep it: until its storage holds it (5 seconds at
// most), and half a second more for the engine to write it where its next page reads.
const typeIn = (page, text) =>
    page.evaluate(async (text) => {
        const code = document.getElementById('code');
        code.value = text;
        code.dispatchEvent(new Event('input'));
        const held = () => Object.keys(localStorage).some((key) => localStorage.getItem(key) === text);
        for (let waited = 0; waited < 5000 && !held(); waited += 100) {
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
        await new Promise((resolve) => setTimeout(resolve, 500));
    }, text);
const edited = (page) =>
    page.evaluate(() => ({
        open: !document.getElementById('editor').hidden,
        code: document.getElementById('code').value,
        state: document.getElementById('edit-state').textContent,
        address: location.href,
        before: !document.getElementById('before').hidden,
    }));
let again;
await test('the edit kept', async (t) => {
    at('the edit kept');
    tab = await editorIn(engine, view, tab);
    await typeIn(tab, intSource);
    // Opened again until the page's editor script has run and the engine's storage shows it the
    // edit, 10 s at most: on two busy cores, Debian 13's WebKitGTK has at times shown the edit only
    // a page later, and once answered before edit.js had run.
    let opened = 1;
    again = await engine.open(view);
    const held = (page) =>
        page.evaluate(
            (text) =>
                !document.getElementById('edit-tools').hidden &&
                Object.keys(localStorage).some((key) => localStorage.getItem(key) === text),
            intSource,
        );
    while (opened < 10 && !(await held(again))) {
        await again.close?.();
        await new Promise((resolve) => setTimeout(resolve, 1000));
        again = await engine.open(view);
        ++opened;
    }
    const reopened = await edited(again);
    await check(
        t,
        reopened.open && reopened.code === intSource && /^Your edit from before is in the editor/.test(reopened.state),
        `the page opened again (${opened} ${opened === 1 ? 'time' : 'times'}) opens its editor on the edit: ${
            reopened.open ? 'open' : 'closed'
        }, ${reopened.code === intSource ? 'the edit' : 'another text'}: ${reopened.state}`,
    );
});

let lastTab;
await test('links', async (t) => {
    at('the link');
    again = await editorIn(engine, view, again);
    // As long a program as a link holds, of every kind of character.
    const unit = 'é€😀<>&"#%+/= ';
    const longSource = `${sourceText}// ${unit.repeat(
        Math.floor((sourceLimit - Buffer.byteLength(sourceText) - 4) / Buffer.byteLength(unit)),
    )}\n`;
    const made = await again.evaluate((text) => {
        const code = document.getElementById('code');
        code.value = text;
        code.dispatchEvent(new Event('input'));
        document.getElementById('link').click();
        return {
            link: document.getElementById('link-address').value,
            words: document.getElementById('link-words').textContent,
            // Said as it changes, "It is copied." too: in a live region.
            spoken: document.getElementById('link-words').closest('[role="status"], [aria-live]') !== null,
        };
    }, longSource);
    // The learner's own edit, kept, is another.
    await typeIn(again, intSource);
    const bytes = Buffer.byteLength(longSource);
    await check(
        t,
        made.link.startsWith(`${url}#main.cpp=`) &&
            made.words.startsWith(
                `It holds main.cpp, ${bytes} bytes of the ${sourceLimit / 1024} KiB a link can hold`,
            ) &&
            made.spoken,
        `a link is made, ${made.link.length} characters, and its words are spoken: ${made.words}`,
    );
    const linkedTab = await engine.open(view, { query: made.link.slice(url.length) });
    const linked = await edited(linkedTab);
    await check(
        t,
        linked.open &&
            linked.code === longSource &&
            linked.address === url &&
            linked.before &&
            linked.state.includes('Your edit from before the link is kept'),
        `the link opens the page with its program in the editor, and keeps the edit it took the place of: ${linked.state}`,
    );
    const brought = await linkedTab.evaluate(() => {
        document.getElementById('before').click();
        return document.getElementById('code').value;
    });
    await check(t, brought === intSource, 'the edit from before the link comes back');
    const broken = await engine.open(view, { query: `${made.link.slice(url.length, 4000)}*` });
    const unread = await edited(broken);
    await check(
        t,
        unread.code === intSource && /^The link's program could not be read/.test(unread.state),
        `a broken link says so, and the edit stays: ${unread.state}`,
    );
    // A second link over the first: both what it replaced and the edit before the first come back.
    const secondSource = '#include <cstdio>\nint main()\n{\n    std::puts("second");\n}\n';
    lastTab = await engine.open(view, { query: linkFragment(secondSource) });
    const second = await edited(lastTab);
    await check(
        t,
        second.code === secondSource && second.before && second.state.includes('2 in all'),
        `a second link keeps the first link's program and the edit before it: ${second.state}`,
    );
    const round = await lastTab.evaluate(() =>
        [0, 1, 2].map(() => {
            document.getElementById('before').click();
            return document.getElementById('code').value;
        }),
    );
    await check(
        t,
        same(round, [intSource, longSource, secondSource]),
        'pressed again and again, the button brings back each program a link took the place of, and drops none',
    );
});

// A return visit, with the compiler kept, makes it ready as the page opens, with no press and the
// editor closed: its worker's script, which the service worker fetches afresh, is asked for. The
// reset first, so that no kept edit opens the editor.
await test('a return visit: the compiler made ready', async (t) => {
    at('a return visit: the compiler made ready');
    lastTab = await editorIn(engine, view, lastTab);
    await lastTab.evaluate(() => document.getElementById('reset').click());
    const askedBefore = asked.length;
    const returned = await engine.open(view);
    const started = await askedSince(askedBefore, '/compile.js');
    const closed = await returned.evaluate(() => document.getElementById('editor').hidden);
    await check(
        t,
        started && closed,
        `a return visit starts the compiler as the page opens, the editor closed: ${started}, ${closed}`,
    );
});

// Chromium keeps a large copy only where it may page its blobs to disk: with twice its 2 GiB of
// blobs in memory, less 5 MiB, free where its profile is, in the system's temporary folder.
const chromiumKeepsWith = 2 * (2 ** 31 - 5 * 2 ** 20);

// With the server gone, the page and the compiler come from the service worker's copy.
await test('offline', caseTime, async (t) => {
    at('offline');
    const compilerFiles = [...new Set(asked.filter((path) => path.includes('/clang/')))];
    const unkept = await (
        await editorIn(engine, view, lastTab)
    ).evaluate(async (paths) => {
        const missing = [];
        for (const path of paths) {
            if (!(await caches.match(path))) {
                missing.push(path);
            }
        }
        return missing;
    }, compilerFiles);
    await server.close();
    const { bavail, bsize } = statfsSync(tmpdir());
    const free = bavail * bsize;
    if (unkept.length && engineName === 'chromium' && free < chromiumKeepsWith) {
        const gibibytes = (bytes) => `${(bytes / 2 ** 30).toFixed(1)} GiB`;
        await skipped(
            t,
            'offline after one visit, the int edit compiles and runs',
            `Chromium kept no copy of ${unkept.join(' ')}: it keeps large files only with ${gibibytes(chromiumKeepsWith)} free where its profile is, and the temporary folder has ${gibibytes(free)}`,
        );
        return;
    }
    await check(
        t,
        compilerFiles.length > 0 && unkept.length === 0,
        `the service worker kept the compiler's ${compilerFiles.length} files${unkept.length ? `, all but ${unkept.join(' ')}` : ''}`,
    );
    const offline = await editorIn(engine, view);
    const away = await runEdit(offline, intSource);
    await check(
        t,
        same(strides(away.table), [4, builtStrides[1]]) && away.status === '0',
        `offline after one visit, the int edit compiles and runs: ${away.state}`,
    );
});
await engine.close();

// An engine of a case's own, closed whatever the case finds.
async function inEngine(address, work) {
    const own = await start(engineName, address);
    try {
        await work(own);
    } finally {
        await own.close();
    }
}

// A visit that never opens the editor keeps the page, not the compiler: offline, the page says so.
await test('offline after a visit that never opened the editor', caseTime, async (t) => {
    at('offline after a visit that never opened the editor');
    const visitServer = await serve(folder);
    await inEngine(visitServer.url, async (visitEngine) => {
        const visit = await visitEngine.open(view);
        await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await visitServer.close();
        const unkept = await runEdit(await editorIn(visitEngine, view), intSource);
        await check(
            t,
            unkept.state.includes(
                'this browser keeps the compiler for use offline only once it has been fetched here',
            ) && unkept.table === builtTable,
            `offline after a visit that never opened the editor, the page is there and says the compiler is not: ${unkept.state}`,
        );
    });
});

// A browser that lets the page keep next to nothing (its disk nearly full) keeps no copy of the
// compiler: the page still compiles and runs, from the server.
await test('no room to keep the compiler', caseTime, async (t) => {
    at('no room to keep the compiler');
    const roomServer = await serve(folder);
    await inEngine(roomServer.url, async (roomEngine) => {
        const cramped = await roomEngine.open(view, { room: 1 << 20 });
        if (typeof cramped === 'string') {
            await skipped(t, 'the int edit compiles and runs with no room to keep the compiler', cramped);
            return;
        }
        await cramped.evaluate(() => document.getElementById('edit').click());
        const run = await runEdit(cramped, intSource);
        await check(
            t,
            same(strides(run.table), [4, builtStrides[1]]) && run.status === '0',
            `with room to keep 1 MiB, the int edit compiles and runs: ${run.state}`,
        );
    });
    await roomServer.close();
});

await test('opened as a file', (t) =>
    inEngine(pathToFileURL(join(folder, 'index.html')).href, async (asFile) => {
        at('opened as a file');
        const fileTab = await asFile.open(view);
        await check(
            t,
            await fileTab.evaluate(
                () => !document.getElementById('edit-served').hidden && document.getElementById('edit-tools').hidden,
            ),
            'opened as a file, the page says how to serve it, and offers no editor',
        );
    }));

// Last, in an engine of their own, sources that would have Clang or the program work without
// end: each is stopped at its limit, or by Stop, with the edit as it was, and nothing is left
// running, in WebKitGTK too, which ends a worker's WebAssembly only where it calls into
// JavaScript, and in Chromium, which ended a busy worker a second or two late.
const bombs = [
    [
        'a loop stopped by Stop',
        mainBody('    for (;;) {\n    }'),
        (shown) => shown.state === 'You stopped it while it ran.',
        { when: 'Running', after: 1 },
    ],
    [
        'a template that instantiates without end',
        'template <int N, int M> struct Tree\n{\n    static const int leaves = Tree<N - 1, 2 * M>::leaves + Tree<N - 1, 2 * M + 1>::leaves;\n};\ntemplate <int M> struct Tree<0, M>\n{\n    static const int leaves = 1;\n};\nint main()\n{\n    return Tree<25, 0>::leaves;\n}\n',
        // Ended by Clang's running out of the memory it may have, or, on a slow machine, by the
        // page's time limit first, which the page says too.
        (shown) =>
            (shown.state.includes(`Clang was still at work after ${compileLimit} seconds, so it was stopped`) ||
                shown.state.includes(
                    `Clang used all the ${compileMemoryLimit / 2 ** 30} GiB of memory it may have here, so it was stopped`,
                )) &&
            shown.seconds < compileLimit + 10,
    ],
    [
        'an #include of itself, twice, stopped by Stop',
        '#if __INCLUDE_LEVEL__ < 40\n#include "main.cpp"\n#include "main.cpp"\n#endif\n#if __INCLUDE_LEVEL__ == 0\nint main()\n{\n}\n#endif\n',
        (shown) => shown.state.includes('you stopped Clang while it worked') && shown.seconds < 3 + 5,
        { when: 'Compiling', after: 3 },
    ],
];
// First, in the same engine, at a phone's size: after a run, the status and what the program
// printed are in view.
const phone = { name: 'phone', width: 390, height: 844, mobile: true };
const bombServer = await serve(folder);
let bombEngine = await start(engineName, bombServer.url);
let phoneTab;
await test("in view at a phone's size", caseTime, async (t) => {
    at("in view at a phone's size");
    phoneTab = await editorIn(bombEngine, phone);
    const onPhone = await runEdit(phoneTab, intSource);
    const seen = await inView(phoneTab);
    await check(
        t,
        same(seen, [true, true]) && same(strides(onPhone.printed), [4, builtStrides[1]]),
        `at 390 by 844, after a run, the status and what it printed are in view: ${seen.join(', ')}`,
    );
});
for (const [name, text, holds, stop] of bombs) {
    await test(name, caseTime, async (t) => {
        at(`the source "${name}"`);
        let shown;
        try {
            // A page new to this engine runs the int edit first, so that Clang is there to stop.
            if (!phoneTab) {
                await runEdit((phoneTab = await editorIn(bombEngine, phone)), intSource);
            }
            phoneTab = await editorIn(bombEngine, phone, phoneTab);
            shown = await runEdit(phoneTab, text, stop);
        } catch (error) {
            // WebKitGTK's page holds both of Clang's workers, the compile's and the recorder's,
            // which a template without end grows to 6 GB in the minute before its limit; at times
            // the page crashes there, and the driver loses its session. The next source gets an
            // engine of its own.
            if (engineName !== 'webkit' || !/NoSuchSession|WebDriverError/.test(error.name)) {
                throw error;
            }
            await bombEngine.close().catch(() => {});
            bombEngine = await start(engineName, bombServer.url);
            phoneTab = undefined;
            t.skip(
                `WebKitGTK's page crashed or hung under two Clangs' memory (${error.name}: ${error.message || 'no message'})`,
            );
            return;
        }
        await check(t, holds(shown) && shown.code === text, told(name, shown, text));
        // After Stop, counted from the end the page shows: the workers end at once, where
        // Chromium's ran on a core each for a second or two. Where Clang ended at its own limit,
        // its memory is full, and letting go of it took more (counted from the end on a busy
        // machine, 0.64 CPU-s in 5 in Chromium): the count waits a second for it, as it does in
        // WebKitGTK, whose page takes that second to let go of Clang's memory after any end (0.23
        // to 0.36 CPU-s of its main thread, and no worker's thread), and whose engine then draws
        // its overlay scrollbar for 3 s after the page's height changes, half a core-second more.
        const fromTheEnd = stop !== undefined && engineName !== 'webkit';
        if (!fromTheEnd) {
            await new Promise((resolve) => setTimeout(resolve, 1000));
        }
        const most = fromTheEnd ? 0.5 : 1.5;
        const busy = await cpuIn(bombEngine, 5);
        await check(
            t,
            busy < most,
            `after the stop, the engine used ${busy.toFixed(2)} CPU seconds in 5 (at most ${most})`,
        );
    });
}
await bombEngine.close();
await bombServer.close();
