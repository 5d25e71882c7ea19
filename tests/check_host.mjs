// The hosted page, as a learner uses it, in one engine (ENGINE: chromium, firefox or webkit, as
// browser/browsers.mjs drives them; chromium by default). Served over http, it fetches
// nothing large until the first run, and says how much that run fetches. An edited main.cpp
// compiles and runs, and the page tells of the new program; a compile error shows its line; a
// program that never ends, one that prints without end, one that crashes and one that prints
// HTML are each stopped or shown for what they are, and the next run works. The reset brings back
// the built program, and after one visit the page works with the server gone. Opened as a file,
// it says how to serve it.
// Usage: ENGINE=... node check_host.mjs FOLDER main.cpp
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { argv, env, exit } from 'node:process';
import { outputLimit, timeLimit } from '../web/limits.js';
import { readTable } from '../web/model.js';
import { engine_path, start } from './browser/browsers.mjs';
import { at, axe_findings, check, finish, same, skipped, time_limit } from './browser/checks.mjs';
import { run_edit, serve } from './browser/serve.mjs';
import { cases as edits } from './pages/cases.mjs';

const [folder, source_path] = argv.slice(2);
const engine_name = env.ENGINE || 'chromium';
const source_text = readFileSync(source_path, 'utf8');
if (!engine_path(engine_name)) {
    console.error(`check_host.mjs: no ${engine_name} here`);
    exit(1);
}

time_limit(600);
const server = await serve(folder);
const { url, asked } = server;
const view = { name: 'desktop', width: 1280, height: 900 };
const engine = await start(engine_name, url);

// The strides down the columns of a printed table.
const strides = (table) => readTable(table)?.sizes ?? [];
const page_files = JSON.parse(readFileSync(join(folder, 'files.json'), 'utf8')).page.map(
    (file) => `/${file.replace('./', '')}`,
);

at('the first visit');
const tab = await engine.open(view);
const shown = await tab.evaluate(() => ({
    tools: !document.getElementById('edit-tools').hidden,
    notice: !document.getElementById('edit-served').hidden,
    size: document.getElementById('fetch-size').textContent,
    table: document.getElementById('table').textContent,
}));
check(shown.tools && !shown.notice, 'served over http, the page offers to edit and run main.cpp');
check(
    asked.every((path) => page_files.includes(path) || path === '/files.json'),
    `nothing of the compiler is fetched before the first run: ${asked.join(' ')}`,
);
const built_strides = strides(shown.table);

await tab.evaluate(() => document.getElementById('edit').click());
check(
    (await tab.evaluate(() => document.getElementById('code').value)) === source_text &&
        (await tab.evaluate(() => document.getElementById('source').hidden)),
    'Edit puts main.cpp, as built, in the editor, in the place of the source',
);

const int_source = source_text.replace(/\bshort\b/g, 'int');
at('the first run');
const cold = await run_edit(tab, int_source);
const compressed = Number(/\((\d+) MB/.exec(shown.size)?.[1]);
const raw = Number(/^(\d+) MB/.exec(shown.size)?.[1]);
check(
    Math.abs(server.bytes.sent / 1e6 - compressed) < 1 && Math.abs(server.bytes.raw / 1e6 - raw) < 1,
    `the visit and first run fetched ${(server.bytes.raw / 1e6).toFixed(1)} MB, ${(server.bytes.sent / 1e6).toFixed(
        1,
    )} MB compressed, as the page said: "${shown.size}"`,
);
console.log(`first run, press to table: ${cold.seconds.toFixed(1)} s`);
const progress = await tab.evaluate(() => [
    document.getElementById('fetched').value,
    document.getElementById('fetched').max,
]);
check(
    progress[0] === progress[1] && progress[1] > 1e6,
    `the progress bar counted the compiler's fetch to its end: ${progress.join(' of ')} bytes`,
);

// Each program a learner might run, and what the page must then show.
const main_body = (body) => `#include <cstdio>\n#include <cstdlib>\nint main()\n{\n${body}\n}\n`;
const cases = [
    [
        'the int edit',
        int_source,
        (shown) =>
            same(strides(shown.table), [4, built_strides[1]]) &&
            same(shown.types, ['int', 'double']) &&
            same(shown.sizes, ['4 bytes', `${built_strides[1]} bytes`]) &&
            same(shown.squares, [4, built_strides[1]]) &&
            shown.status === '0' &&
            shown.explained &&
            /4 bytes per int/.test(shown.state),
    ],
    [
        'a syntax error',
        source_text.replace('double doubles[4]{};', 'double doubles[4]{}'),
        (shown) =>
            /^main\.cpp:10:\d+: error/m.test(shown.diagnostics) &&
            /did not compile: 1 error, on line 10\b/.test(shown.state) &&
            same(shown.bold_lines, ['10']),
    ],
    [
        'a loop that never ends',
        main_body('    for (;;) {\n    }'),
        (shown) =>
            shown.state.includes(`stopped after ${timeLimit} seconds`) &&
            shown.status === 'none: it was stopped' &&
            shown.seconds >= timeLimit,
    ],
    [
        'the int edit after the loop',
        int_source,
        (shown) => same(strides(shown.table), [4, built_strides[1]]) && shown.status === '0',
    ],
    [
        'output with HTML in it',
        source_text.replace(
            /std::printf\("%\*s %\*s\\n"[^;]*;/,
            'std::printf("<script>document.title = \\"ran\\";</script><img src=\\"/leak\\">\\n");',
        ),
        (shown) =>
            shown.table.startsWith('<script>document.title') && shown.table_elements === 0 && shown.title !== 'ran',
    ],
    [
        'output that is not a table',
        source_text.replace('"pointer +%d: ', '"row %d: '),
        (shown) =>
            shown.table.includes('\nrow 3: ') && !shown.explained && /not a table of addresses/.test(shown.state),
    ],
    [
        'output without end',
        main_body('    for (;;) {\n        std::puts("again");\n    }'),
        (shown) =>
            shown.state.includes(`more than ${outputLimit / 1024} KiB`) &&
            shown.table.length <= outputLimit &&
            shown.table.length > outputLimit - 4096,
    ],
    [
        'a crash',
        main_body('    std::abort();'),
        (shown) => /^It crashed/.test(shown.state) && shown.status === 'none: it crashed',
    ],
    [
        'a mistyped header, a fatal error',
        source_text.replace('#include <cstdio>', '#include <cstdoi>'),
        (shown) => /did not compile: 1 error, on line 5\b/.test(shown.state) && same(shown.bold_lines, ['5']),
    ],
    [
        "an error inside a library's header, placed where main.cpp called it",
        '#include <algorithm>\n#include <list>\nint main()\n{\n    std::list<int> numbers;\n    std::sort(numbers.begin(), numbers.end());\n}\n',
        (shown) => /did not compile: \d+ errors?, on line 6\b/.test(shown.state) && same(shown.bold_lines, ['6']),
    ],
    [
        'a link error',
        'void never_written(int);\nint main()\n{\n    never_written(1);\n}\n',
        (shown) => /did not compile: 1 error; the linker found no definition of never_written\(int\)/.test(shown.state),
    ],
    // The edited programs the page is built from too, each as a learner would paste it in: the
    // types and sizes the page names, by column, and the rows, or its words that it cannot follow.
    ...Object.entries(edits).map(([name, expected]) => [
        `the edited program ${name}`,
        readFileSync(new URL(`pages/${name}.cpp`, import.meta.url), 'utf8'),
        (shown) =>
            shown.status === '0' &&
            (expected.unexplained
                ? !shown.explained && shown.state.includes(expected.unexplained)
                : shown.explained &&
                  same(
                      shown.types,
                      expected.columns.map(([type]) => type),
                  ) &&
                  same(
                      shown.sizes,
                      expected.columns.map(([, size]) => `${size} byte${size === 1 ? '' : 's'}`),
                  ) &&
                  same(
                      strides(shown.table),
                      expected.columns.map(([, size]) => size),
                  ) &&
                  shown.rows === `0 to ${expected.rows - 1}` &&
                  shown.state.includes(
                      expected.columns
                          .map(([type, size]) => `${size} byte${size === 1 ? '' : 's'} per ${type}`)
                          .join(', '),
                  )),
    ]),
];
const warm = [];
// The processor time the engine uses in the next few seconds.
const cpu_in = async (seconds) => {
    const before = engine.cpu_seconds();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    return engine.cpu_seconds() - before;
};
for (const [name, text, holds] of cases) {
    at(`the case "${name}"`);
    if (name === 'a loop that never ends') {
        // The engine may go on compiling the compiler for a while after a compile (WebKit does):
        // the loop waits for it to settle, half a minute at most, so that what the engine uses
        // after the stop is the loop's.
        for (let waited = 0; waited < 30 && (await cpu_in(1)) > 0.3; ++waited);
    }
    const shown = name === 'the int edit' ? cold : await run_edit(tab, text);
    if (name.startsWith('the int edit after')) {
        warm.push(shown.seconds);
    }
    check(holds(shown), `${name}: ${shown.state} [status ${shown.status}, ${shown.seconds.toFixed(1)} s]`);
    if (name === 'a loop that never ends') {
        // A stopped program leaves nothing running: the engine is about idle in the seconds after.
        const busy = await cpu_in(3);
        check(busy < 1.5, `after the stop, the engine used ${busy.toFixed(2)} CPU seconds in 3`);
    }
}
check(!asked.includes('/leak'), 'nothing the program printed was fetched');

at('the focus while busy');
const focus = await tab.evaluate(async () => {
    const button = document.getElementById('compile');
    button.focus();
    button.click();
    const during = document.activeElement.id;
    while (button.disabled) {
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return [during, document.activeElement.id];
});
check(
    focus[0] === 'edit-state' && focus[1] === 'compile',
    `the focus waits on the status line while the editor is busy, and comes back: ${focus.join(', then ')}`,
);
console.log(`an edit, press to table: ${warm.map((s) => s.toFixed(1)).join(' ')} s`);

// Last of all in this tab: in WebKitGTK, what axe-core leaves behind has the page drawn again and
// again, which would be taken for a program left running.
at('axe-core');
const axe = await axe_findings(tab);
check(axe.length === 0, `axe finds nothing with the editor open${axe.length ? `: ${axe.join('; ')}` : ''}`);

at('the reset');
const reset = await tab.evaluate(() => {
    document.getElementById('reset').click();
    return {
        code: document.getElementById('code').value,
        table: document.getElementById('table').textContent,
        types: document.querySelector('[data-type="0"]').textContent,
        explained: !document.getElementById('explained').hidden,
    };
});
check(
    reset.code === source_text && reset.table === shown.table && reset.types !== 'int' && reset.explained,
    'the reset brings back the built program, what it printed and its words',
);
if (tab.errors) {
    check(tab.errors.length === 0, `no error logged${tab.errors.length ? `: ${tab.errors}` : ''}`);
} else {
    skipped('no error logged', `${engine_name} keeps no log of the console`);
}

// With the server gone, the page and the compiler come from the service worker's copy.
at('offline');
await server.close();
const offline = await engine.open(view);
await offline.evaluate(() => document.getElementById('edit').click());
const away = await run_edit(offline, int_source);
check(
    same(strides(away.table), [4, built_strides[1]]) && away.status === '0',
    `offline after one visit, the int edit compiles and runs: ${away.state}`,
);
await engine.close();

at('opened as a file');
const as_file = await start(engine_name, pathToFileURL(join(folder, 'index.html')).href);
const file_tab = await as_file.open(view);
check(
    await file_tab.evaluate(
        () => !document.getElementById('edit-served').hidden && document.getElementById('edit-tools').hidden,
    ),
    'opened as a file, the page says how to serve it, and offers no editor',
);
await as_file.close();

finish();
