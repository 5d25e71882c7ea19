// Checks a built page in one browser engine, served alone on 127.0.0.1, against the table that
// the program printed in it, in every view a learner or teacher meets it in: desktop, laptop,
// projector, a 390 px phone and that phone zoomed to 200 %, dark, forced colours and print.
// In each, axe-core finds nothing (WCAG 2.x A and AA, and best practice); the page asks for
// nothing but itself and logs no error; it never scrolls sideways, and a table that does says so;
// its words name each printed column's element type and its size, the step of the printed
// addresses, and the rows printed; its diagram draws each element to scale, one equal square a
// byte, with the address printed for it; where it cannot follow a program, it says so and explains
// nothing;
// the printed table is at body size. Then: focusing a row marks its elements, says so to a screen
// reader, keeps them marked while the pointer comes and goes, and shows row and elements at once;
// the page shows src/main.cpp with its lesson's lines marked; without script or WebAssembly it
// says what it needs and shows no result; and it is
// at most 36 KiB. What an engine cannot be made to show is reported as skipped.
// Usage: [ENGINE=chromium|firefox|webkit] node check_page.mjs PAGE.html MAIN.cpp
// ENGINE names the browser engine (browser/browsers.mjs), chromium by default. What the page must
// say of an edited program (pages/NAME.cpp) is in pages/cases.mjs.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { argv, env, exit } from 'node:process';
import { pageBudget } from '../web/limits.js';
import { engine_path, start } from './browser/browsers.mjs';
import { at, axe_findings, check, finish, same, skipped, time_limit } from './browser/checks.mjs';
import { serve_page } from './browser/serve.mjs';
import { cases } from './pages/cases.mjs';

const [page_path, source_path] = argv.slice(2);
const engine_name = env.ENGINE || 'chromium';
const page_bytes = readFileSync(page_path);
const source_text = readFileSync(source_path, 'utf8');
time_limit(600);

check(page_bytes.length <= pageBudget, `the page is ${page_bytes.length} bytes, at most ${pageBudget}`);

// Every array the source declares, [type, name], read here on its own.
const declarations = [...source_text.matchAll(/^\s*([A-Za-z_][\w:* ]*?)\s*\b(\w+)(?:\[\d+\])+(?:\{\}|;)/gm)].map(
    (found) => [found[1], found[2]],
);
// What the page must say: an edited program's, as pages/cases.mjs has it; the program as built
// prints its first two arrays in the order it declares them, each stepping by its size.
const expected = cases[basename(source_path, '.cpp')] ?? {
    columns: declarations.slice(0, 2).map(([type]) => [type, null]),
    rows: 4,
};
const types = expected.columns?.map(([type]) => type) ?? [];
check(
    expected.unexplained || types.length === 2,
    `${source_path} declares the arrays it prints: ${declarations.map((d) => d.join(' ')).join(', ')}`,
);

if (!engine_path(engine_name)) {
    console.error(`check_page.mjs: no ${engine_name} here`);
    exit(1);
}
// ?without=WebAssembly serves the page to run as a browser without WebAssembly would.
const server = await serve_page(page_bytes);
const url = `${server.url}pointer-stride.html`;

// A phone 390 px wide; zoomed to 200 % it has half the CSS pixels, each twice the size.
const views = [
    { name: 'desktop', width: 1280, height: 900, keys: true },
    { name: 'laptop', width: 1366, height: 768, keys: true },
    { name: 'projector', width: 1024, height: 768, keys: true },
    { name: '390 px', width: 390, height: 844, scale: 3, mobile: true, keys: true },
    { name: '390 px at 200 %', width: 195, height: 422, scale: 6, mobile: true },
    { name: 'dark', width: 1280, height: 900, scheme: 'dark' },
    { name: '360 px dark', width: 360, height: 780, scale: 3, mobile: true, scheme: 'dark' },
    { name: 'forced colours', width: 1280, height: 900, forced: true },
    { name: 'print with a dark preference', width: 800, height: 1000, scheme: 'dark', print: true },
];

// All that the checks read from a page, in one call: the page's words, tables and diagram, and
// what its styles made of them.
function survey() {
    const style = (element) => getComputedStyle(element);
    const visible = (element) => element.getClientRects().length > 0;
    const text = (element) => element.textContent.replace(/\s+/g, ' ').trim();
    const box = (element) => {
        const r = element.getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    };
    // The prose: what the page says in its own words, not the source, the program's table or
    // the per-row figures.
    const prose = [...document.querySelectorAll('main p, main h1, main h2, main th')]
        .filter((element) => visible(element) && !element.closest('#source, #table, .array'))
        .map(text)
        .join(' ');
    const square = (element) => {
        const r = element.getBoundingClientRect();
        return { width: r.width, height: r.height, border: style(element).borderTopStyle };
    };
    const mark = document.querySelector('#source mark');
    return {
        status: document.getElementById('status').textContent,
        status_label: [...(document.getElementById('status').labels ?? [])].map(text).join(),
        table: document.getElementById('table').textContent,
        type_words: [0, 1].map((side) =>
            [...document.querySelectorAll(`[data-type="${side}"]`)].filter(visible).map(text),
        ),
        size_words: [0, 1].map((side) =>
            [...document.querySelectorAll(`[data-size="${side}"]`)].filter(visible).map(text),
        ),
        description: document.querySelector('meta[name="description"]').content,
        prose,
        hex: text(document.getElementById('hex')),
        unexplained: visible(document.getElementById('unexplained'))
            ? text(document.getElementById('unexplained'))
            : '',
        explained: ['explained', 'pictured'].filter((id) => visible(document.getElementById(id))),
        past_end: visible(document.getElementById('past-end')) ? text(document.getElementById('past-end')) : '',
        rows: [...document.querySelectorAll('#bytes tbody tr')].map((row) => ({
            cells: [...row.cells].map(text),
            name: row.getAttribute('aria-label'),
        })),
        cells: [0, 1].map((side) =>
            [...document.querySelectorAll(`#array-${side} li`)].map((cell) => ({
                address: text(cell.querySelector('code')),
                place: text(cell.querySelector('small')),
                squares: [...cell.querySelectorAll('.bytes i')].map(square),
            })),
        ),
        boxes: [...document.querySelectorAll('.scrolls')].filter(visible).map((element) => ({
            id: element.id,
            over: element.scrollWidth > element.clientWidth + 1,
            signed: Boolean(element.nextElementSibling && visible(element.nextElementSibling)),
        })),
        wide: document.documentElement.scrollWidth,
        width: document.documentElement.clientWidth,
        table_font: style(document.getElementById('table')).fontSize,
        body_font: style(document.body).fontSize,
        smallest: Math.min(
            ...[...document.querySelectorAll('#pictured *')]
                .filter(
                    (element) =>
                        visible(element) &&
                        [...element.childNodes].some(
                            (node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '',
                        ),
                )
                .map((element) => parseFloat(style(element).fontSize)),
        ),
        page: style(document.documentElement).backgroundColor,
        color: style(document.body).color,
        hints: [...document.querySelectorAll('.hint, #marked')].filter(visible).length,
        mark: mark && style(mark).textDecorationLine,
        table_top: box(document.getElementById('table')).top + scrollY,
        diagram_bottom: box(document.getElementById('array-1')).bottom + scrollY,
        screen: innerHeight,
    };
}

// Where the focus ring of a focused row would be cut by the box it scrolls in, and which of the
// row and its elements are out of sight.
function focus_survey(n) {
    const row = document.querySelectorAll('#bytes tbody tr')[n];
    const r = row.getBoundingClientRect();
    const outer = row.closest('.scrolls').getBoundingClientRect();
    const s = getComputedStyle(row);
    const ring = Math.max(0, parseFloat(s.outlineWidth) + parseFloat(s.outlineOffset));
    const seen = (element) => {
        const e = element.getBoundingClientRect();
        // Within a pixel: scrolling aligns edges to a device pixel, not a CSS one.
        return e.top >= -1 && e.bottom <= innerHeight + 1 && e.left >= -1 && e.right <= innerWidth + 1;
    };
    return {
        focused: document.activeElement === row,
        marked: [...document.querySelectorAll('.array .marked')].map((cell) => cell.id).sort(),
        current: [...document.querySelectorAll('.array [aria-current="true"]')].length,
        said: document.getElementById('marked').textContent,
        // Only a document with the focus draws a ring (:focus): null where it has none.
        page_focus: document.hasFocus(),
        ring_whole: row.matches(':focus')
            ? r.left - ring >= outer.left &&
              r.right + ring <= outer.right &&
              r.top - ring >= outer.top &&
              r.bottom + ring <= outer.bottom
            : null,
        in_view: [row, document.getElementById(`cell-0-${n}`), document.getElementById(`cell-1-${n}`)].map(seen),
    };
}

const engine = await start(engine_name, url);
try {
    for (const view of views) {
        at(`the ${view.name} view`);
        const tab = await engine.open(view);
        if (typeof tab === 'string') {
            skipped(view.name, tab);
            continue;
        }
        const name = `${engine_name}, ${view.name}`;
        const found = await axe_findings(tab);
        check(found.length === 0, `${name}: axe finds nothing${found.length ? `: ${found.join('; ')}` : ''}`);
        if (tab.requests) {
            check(
                tab.requests.length === 1,
                `${name}: no request but the page's own${
                    tab.requests.length === 1 ? '' : `: ${tab.requests.join(', ')}`
                }`,
            );
            check(
                tab.errors.length === 0,
                `${name}: no error logged${tab.errors.length ? `: ${tab.errors.join('; ')}` : ''}`,
            );
        }
        const seen = await tab.evaluate(survey);
        check(seen.status === '0', `${name}: exit status ${seen.status}, labelled "${seen.status_label}"`);
        check(seen.status_label.startsWith('Exit status'), `${name}: the status has a label`);

        // A program the page cannot follow: it says why, and explains nothing.
        if (expected.unexplained) {
            check(
                seen.unexplained.startsWith(expected.unexplained) && seen.explained.length === 0,
                `${name}: the page says it cannot follow the program: "${seen.unexplained}", and shows ${
                    seen.explained.join(' and ') || 'no explanation'
                }`,
            );
            await tab.close();
            continue;
        }
        check(
            seen.unexplained === '',
            `${name}: the page follows the program${seen.unexplained ? `, yet says "${seen.unexplained}"` : ''}`,
        );

        // What the program printed, read here on its own: the sizes are the steps of row 1.
        const printed = seen.table
            .split('\n')
            .slice(1, -1)
            .map((line) => /^pointer \+(\d+): +([0-9A-F]{8,}) +([0-9A-F]{8,})$/.exec(line));
        if (printed.length !== expected.rows || printed.includes(null)) {
            check(false, `${name}: the program printed a table: ${JSON.stringify(seen.table)}`);
            await tab.close();
            continue;
        }
        const address = (n, side) => parseInt(printed[n][side + 2], 16);
        const sizes = [0, 1].map((side) => address(1, side) - address(0, side));
        const bytes = (count) => `${count} byte${count === 1 ? '' : 's'}`;
        // Each column steps by its element's sizeof, as the compiler has it for the target.
        check(
            expected.columns.every(([, size], side) => size === null || size === sizes[side]),
            `${name}: the columns step by ${sizes.join(' and ')} bytes, the sizeof of ${expected.columns
                .map(([type, size]) => `${type} (${size ?? 'its step'})`)
                .join(' and ')}`,
        );
        const elements = expected.elements ?? expected.rows;

        // The words: each element type and size where the page names it, and no other.
        check(
            same(
                seen.type_words.map((words) => [...new Set(words)]),
                types.map((t) => [t]),
            ),
            `${name}: the page names the types ${JSON.stringify(seen.type_words)}`,
        );
        check(
            same(
                seen.size_words.map((words) => [...new Set(words)]),
                sizes.map((size) => [bytes(size)]),
            ),
            `${name}: the page gives the sizes ${JSON.stringify(seen.size_words)}, the steps of ${sizes.join(
                ' and ',
            )} bytes`,
        );
        const type_word =
            /\b(bool|char|char8_t|char16_t|char32_t|wchar_t|short|int|long|float|double|signed|unsigned)\b/g;
        // The page names every array main.cpp declares, and what a pointer element points to.
        const own = new Set(declarations.flatMap(([type]) => type.replace(/\*/g, ' ').split(' ')));
        for (const [where, words] of [
            ['prose', seen.prose],
            ['description', seen.description],
        ]) {
            const strays = [...words.matchAll(type_word)].map((w) => w[1]).filter((w) => !own.has(w));
            check(
                strays.length === 0,
                `${name}: the ${where} names no other type${strays.length ? `: ${strays.join(', ')}` : ''}`,
            );
        }
        check(
            types.every((t) => seen.prose.includes(t)),
            `${name}: the prose names ${types.join(' and ')}`,
        );
        check(
            seen.prose.includes(`rows n = 0 to ${expected.rows - 1}.`),
            `${name}: the prose says the rows printed, n = 0 to ${expected.rows - 1}`,
        );
        check(
            elements < expected.rows
                ? seen.past_end.startsWith(
                      `The arrays have ${elements} elements, [0] to [${elements - 1}]: from row ${elements} on`,
                  )
                : seen.past_end === '',
            `${name}: ${elements < expected.rows ? 'rows past the arrays are said to be so' : 'no row is said to be past an array'}: "${seen.past_end}"`,
        );
        const stray_sizes = [...seen.prose.matchAll(/\b(\d+) bytes?\b/g)]
            .map((w) => Number(w[1]))
            .filter((count) => !sizes.includes(count));
        check(
            stray_sizes.length === 0,
            `${name}: the prose gives no other size${stray_sizes.length ? `: ${stray_sizes.join(', ')}` : ''}`,
        );
        const [to, from] = [...seen.hex.matchAll(/\u2026([0-9A-F]+)/g)].map((w) => w[1]);
        check(
            Boolean(to && from) &&
                printed[1][3].endsWith(to) &&
                printed[0][3].endsWith(from) &&
                parseInt(to, 16) - parseInt(from, 16) === sizes[1] &&
                seen.hex.includes(`${parseInt(to, 16)} \u2212 ${parseInt(from, 16)} = ${sizes[1]}.`),
            `${name}: one step worked in base 16: ${seen.hex}`,
        );

        // The bytes table: row n lies n elements on.
        const rows = printed.map((_, n) => [
            `pointer + ${n}`,
            ...sizes.map((size) => `+${bytes(n * size)}${n > 0 ? ` = ${n} \u00d7 ${size}` : ''}`),
        ]);
        check(
            same(
                seen.rows.map((row) => row.cells),
                rows,
            ),
            `${name}: bytes table ${JSON.stringify(seen.rows.map((row) => row.cells))}`,
        );
        check(
            seen.rows.every(
                (row, n) =>
                    row.name?.startsWith(`pointer + ${n}`) &&
                    sizes.every((size, side) => row.name.includes(`${types[side]} +${bytes(n * size)}`)),
            ),
            `${name}: each row has a name: ${seen.rows.map((row) => row.name).join('; ')}`,
        );

        // The diagram, to scale: every byte one square of the same size, the elements as many
        // squares as their type's size, each with its printed address and its bytes.
        const squares = seen.cells.flat().flatMap((cell) => cell.squares);
        check(
            squares.length > 0 &&
                squares.every(
                    (s) =>
                        Math.abs(s.width - squares[0].width) < 0.5 &&
                        Math.abs(s.height - squares[0].height) < 0.5 &&
                        s.width >= 15,
                ),
            `${name}: each byte is a square of ${squares[0]?.width.toFixed(1)} px`,
        );
        check(
            seen.cells.every(
                (cells, side) =>
                    cells.length === elements &&
                    cells.every(
                        (cell, n) =>
                            cell.squares.length === sizes[side] &&
                            cell.address === printed[n][side + 2] &&
                            cell.place ===
                                (sizes[side] === 1
                                    ? `byte ${n}`
                                    : `bytes ${n * sizes[side]} to ${(n + 1) * sizes[side] - 1}`),
                    ),
            ),
            `${name}: the diagram's elements: ${JSON.stringify(
                seen.cells.map((cells) => cells.map((cell) => `${cell.address} ${cell.squares.length} ${cell.place}`)),
            )}`,
        );

        check(seen.wide <= seen.width, `${name}: ${seen.wide} px of page in ${seen.width}, no sideways scroll`);
        check(
            seen.boxes.every((b) => !b.over || b.signed),
            `${name}: a table wider than the ` + `screen says so: ${JSON.stringify(seen.boxes)}`,
        );
        check(
            seen.table_font === seen.body_font,
            `${name}: the printed table at ${seen.table_font}, the text at ${seen.body_font}`,
        );
        if (view.mobile) {
            check(seen.smallest >= 11, `${name}: smallest diagram label ${seen.smallest} px`);
        }
        if (view.name === 'projector') {
            check(
                seen.diagram_bottom - seen.table_top <= seen.screen,
                `${name}: the printed ` +
                    `table and the diagram share one screen (${Math.round(
                        seen.diagram_bottom - seen.table_top,
                    )} of ${seen.screen} px)`,
            );
        }
        if (view.scheme === 'dark' && !view.print) {
            check(seen.page === 'rgb(22, 22, 22)', `${name}: the page is dark (${seen.page})`);
        }
        if (view.print) {
            // Dark text on the paper's white, marks that need no background, no hints of keys.
            const [r, g, b] = seen.color
                .match(/\d+/g)
                .map(Number)
                .map((c) => c / 255)
                .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
            const contrast = 1.05 / (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05);
            check(contrast >= 7, `${name}: text ${seen.color}, ${contrast.toFixed(1)}:1 on white`);
            check(seen.hints === 0, `${name}: no hint of pointer or keys`);
            check(seen.mark?.includes('underline'), `${name}: marked lines underlined`);
            check(
                squares.every((s) => s.border !== 'none'),
                `${name}: the squares have edges`,
            );
        }
        if (view.forced) {
            check(
                seen.cells[0][0].squares[0].border !== seen.cells[1][0].squares[0].border,
                `${name}: the arrays' squares differ in their edges (${seen.cells
                    .map((cells) => cells[0].squares[0].border)
                    .join(', ')})`,
            );
        }

        // Row 3, the last, focused; then the pointer passes over row 1 and leaves. WebKitGTK 2.54
        // gives its frame for a narrow view no focus and, unlike 2.50, then fires no focus event
        // at all: the page cannot be seen to answer one there.
        let focused = null;
        if (view.keys) {
            await tab.focus('#bytes tbody tr:nth-child(4)');
            focused = await tab.evaluate(focus_survey, 3);
        }
        if (focused && !focused.page_focus && focused.focused && focused.marked.length === 0) {
            skipped(
                `${name}: focusing a row`,
                'the browser gave the page no focus, and fired no focus event without it',
            );
        } else if (focused) {
            await tab.hover('#bytes tbody tr:nth-child(2)');
            const pointed = await tab.evaluate(focus_survey, 3);
            await tab.hover('h1');
            const after = await tab.evaluate(focus_survey, 3);
            check(
                focused.focused && same(focused.marked, ['cell-0-3', 'cell-1-3']) && focused.current === 2,
                `${name}: focusing row 3 marks ${focused.marked.join(' and ')}`,
            );
            check(
                focused.said.includes(printed[3][2]) && focused.said.includes(printed[3][3]),
                `${name}: and says so: "${focused.said}"`,
            );
            check(
                same(focused.in_view, [true, true, true]),
                `${name}: the row and its elements ` + `are in view: ${focused.in_view}`,
            );
            if (focused.ring_whole === null) {
                skipped(`${name}: the focus ring`, 'the browser gave the page no focus to draw it');
            } else {
                check(focused.ring_whole, `${name}: the focus ring is whole`);
            }
            check(
                same(pointed.marked, ['cell-0-1', 'cell-0-3', 'cell-1-1', 'cell-1-3']),
                `${name}: pointing at row 1 marks ${pointed.marked.join(', ')}`,
            );
            check(
                after.focused && same(after.marked, focused.marked),
                `${name}: once the pointer has gone, the focused row's marks stay`,
            );
        }

        if (view.name === 'desktop') {
            const source = await tab.evaluate(() => document.getElementById('source').textContent);
            check(source === source_text, 'the page shows main.cpp as it stands');
            const marked = await tab.evaluate(() =>
                [...document.querySelectorAll('#source mark')].map((m) => m.textContent),
            );
            const lesson = source_text
                .split('\n')
                .map((line) => line.trim())
                .filter((line) => /^[\w:* ]+ \w+(\[\d+\])+[{;]|^[\w: ]+\*+ \w+ = &?\w+(\[0\])?;|\+ n;/.test(line));
            check(
                same(marked, lesson) && lesson.length >= 6,
                `the lesson's lines are marked: ${JSON.stringify(marked)}`,
            );
        }
        await tab.close();
    }

    // The desktop view opened with options, handed to checks, or why the engine cannot open it.
    const plainly = async (what, options, checks) => {
        at(what);
        const tab = await engine.open(views[0], options);
        if (typeof tab === 'string') {
            skipped(what, tab);
            return;
        }
        await checks(tab);
        await tab.close();
    };
    await plainly('without script', { javascript: false }, async (tab) => {
        const shown = await tab.evaluate(() => ({
            text: document.querySelector('main').innerText,
            focusable: [...document.querySelectorAll('[tabindex]')]
                .filter((element) => element.getClientRects().length > 0)
                .map((element) => element.id),
        }));
        check(
            shown.text.includes('needs JavaScript') &&
                !shown.text.includes('Exit status') &&
                same(shown.focusable, ['source']),
            `without script, the page says what it needs and shows no result (${shown.focusable})`,
        );
    });
    await plainly('without WebAssembly', { query: '?without=WebAssembly' }, async (tab) => {
        const shown = await tab.evaluate(() => ({
            notice: !document.getElementById('no-wasm').hidden,
            errors: !document.getElementById('errors').hidden,
            status: document.getElementById('status').textContent,
            explained: !document.getElementById('pictured').hidden,
        }));
        check(
            shown.notice && !shown.errors && shown.status === 'not run' && !shown.explained,
            `without WebAssembly, the page says what it needs (${JSON.stringify(shown)})`,
        );
    });
} finally {
    await engine.close();
    server.close();
}
finish();
