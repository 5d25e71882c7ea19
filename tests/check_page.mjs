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
import { test } from 'node:test';
import { pageBudget } from '../web/limits.js';
import { enginePath, start } from './browser/browsers.mjs';
import { at, axeFindings, check, failAfter, same, skipped } from './browser/checks.mjs';
import { servePage } from './browser/serve.mjs';
import { cases, printedRows } from './pages/cases.mjs';

const [pagePath, sourcePath] = argv.slice(2);
const engineName = env.ENGINE || 'chromium';
const pageBytes = readFileSync(pagePath);
const sourceText = readFileSync(sourcePath, 'utf8');
failAfter(600);

// Every array the source declares, [type, name], read here on its own.
const declarations = [
    ...sourceText.matchAll(/^\s*(?!return\b)([A-Za-z_][\w:*<>, ]*?)\s*\b(\w+)(?:\[\d+\])*(?:\{\})?;$/gm),
].map((found) => [found[1], found[2]]);
// What the page must say: an edited program's, as pages/cases.mjs has it; the program as built
// prints its first two arrays in the order it declares them, each stepping by its size. Only the
// program as built has a budget: a teacher's page holds what the teacher's program needs.
const edited = cases[basename(sourcePath, '.cpp')];
const expected = edited ?? {
    columns: declarations.slice(0, 2).map(([type, name]) => [name, type, null]),
    rows: 4,
};
const names = expected.columns.map(([name]) => name);
const types = expected.columns.map(([, type]) => type);
await test('the page and its program', async (t) => {
    if (!edited) {
        await check(t, pageBytes.length <= pageBudget, `the page is ${pageBytes.length} bytes, at most ${pageBudget}`);
    }
    await check(
        t,
        types.length >= 1,
        `${sourcePath} declares the arrays it prints: ${declarations.map((d) => d.join(' ')).join(', ')}`,
    );
});

if (!enginePath(engineName)) {
    console.error(`check_page.mjs: no ${engineName} here`);
    exit(1);
}
// ?without=WebAssembly serves the page to run as a browser without WebAssembly would.
const server = await servePage(pageBytes);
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
    // The source's lines that the screen wraps with the rest further left than their own first
    // character, where they would read as lines of their own: each with that character's left and
    // the rest's. A line indented past half the listing's width goes on from the half, so that
    // what follows has room.
    function unhungLines() {
        const found = [];
        const listing = document.querySelector('#source code').getBoundingClientRect();
        const half = listing.left + listing.width / 2;
        const nodes = [];
        const walker = document.createTreeWalker(document.getElementById('source'), NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            nodes.push(walker.currentNode);
        }
        // The characters of one line of main.cpp, node and offset, from the text nodes in order.
        let line = [];
        const close = () => {
            const first = line.find(([node, at]) => /\S/.test(node.data[at]));
            if (first) {
                const range = document.createRange();
                range.setStart(...first);
                range.setEnd(first[0], first[1] + 1);
                const start = range.getBoundingClientRect();
                range.setEnd(...line[line.length - 1]);
                const rest = [...range.getClientRects()].filter((r) => r.width > 0 && r.top >= start.bottom - 1);
                const left = Math.min(...rest.map((r) => r.left));
                if (left < Math.min(start.left, half) - 1) {
                    found.push(
                        `${line
                            .map(([node, at]) => node.data[at])
                            .join('')
                            .trim()
                            .slice(0, 40)}: ${left} < ${start.left}`,
                    );
                }
            }
            line = [];
        };
        for (const node of nodes) {
            for (let at = 0; at < node.data.length; ++at) {
                if (node.data[at] === '\n') {
                    close();
                } else {
                    line.push([node, at]);
                }
            }
        }
        close();
        return found;
    }
    return {
        status: document.getElementById('status').textContent,
        statusLabel: [...(document.getElementById('status').labels ?? [])].map(text).join(),
        table: document.getElementById('table').textContent,
        // Each column's words, and the type and size of its element wherever the page names them:
        // in the words, the heads of the bytes table and the picture's titles.
        columns: [...document.querySelectorAll('#columns > li')].filter(visible).map((item) => ({
            text: text(item),
            code: [...item.querySelectorAll('code')].map(text),
        })),
        typeWords: [
            [...document.querySelectorAll('#columns > li')].filter(visible),
            [...document.querySelectorAll('#bytes-head th')].filter(visible).slice(1),
            [...document.querySelectorAll('#pictures p')].filter(visible),
        ].map((places) => places.map((place) => text(place.querySelector('[data-type], code:last-child')))),
        sizeWords: [
            [...document.querySelectorAll('#columns > li')].filter(visible),
            [...document.querySelectorAll('#pictures p')].filter(visible),
        ].map((places) => places.map((place) => text(place.querySelector('[data-size]')))),
        description: document.querySelector('meta[name="description"]').content,
        prose,

        unexplained: visible(document.getElementById('unexplained'))
            ? text(document.getElementById('unexplained'))
            : '',
        explained: ['explained', 'pictured'].filter((id) => visible(document.getElementById(id))),

        rows: [...document.querySelectorAll('#bytes tbody tr')].map((row) => ({
            cells: [...row.cells].map(text),
            name: row.getAttribute('aria-label'),
        })),
        cells: [...document.querySelectorAll('#pictures ol')].map((list) =>
            [...list.querySelectorAll('li')].map((cell) => ({
                id: cell.id,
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
        tableFont: style(document.getElementById('table')).fontSize,
        bodyFont: style(document.body).fontSize,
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
        tableTop: box(document.getElementById('table')).top + scrollY,
        diagramBottom: box([...document.querySelectorAll('#pictures ol')].pop()).bottom + scrollY,
        screen: innerHeight,
        unhung: unhungLines(),
    };
}

// Where the focus ring of a focused row would be cut by the box it scrolls in, and which of the
// row and its elements are out of sight.
function focusSurvey(n) {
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
        pageFocus: document.hasFocus(),
        ringWhole: row.matches(':focus')
            ? r.left - ring >= outer.left &&
              r.right + ring <= outer.right &&
              r.top - ring >= outer.top &&
              r.bottom + ring <= outer.bottom
            : null,
        // The row by its height alone: a table wider than the screen scrolls sideways.
        inView: [row, ...document.querySelectorAll('.array .marked')].map((element, n) =>
            n
                ? seen(element)
                : row.getBoundingClientRect().top >= -1 && row.getBoundingClientRect().bottom <= innerHeight + 1,
        ),
        // Whether the row and its elements fit on one screen at all, and whether the row's box is
        // narrower than the table, which then scrolls sideways.
        fits:
            Math.max(
                ...[row, ...document.querySelectorAll('.array .marked')].map((e) => e.getBoundingClientRect().bottom),
            ) -
                Math.min(
                    ...[row, ...document.querySelectorAll('.array .marked')].map((e) => e.getBoundingClientRect().top),
                ) <=
            innerHeight,
        scrolls: row.closest('.scrolls').scrollWidth > row.closest('.scrolls').clientWidth + 1,
    };
}

const engine = await start(engineName, url);
// Each view a case, in a tab of its own.
for (const view of views) {
    await test(`the ${view.name} view`, async (t) => {
        at(`the ${view.name} view`);
        const tab = await engine.open(view);
        if (typeof tab === 'string') {
            t.skip(tab);
            return;
        }
        try {
            await viewChecks(t, view, tab);
        } finally {
            await tab.close();
        }
    });
}
// The checks of one view, in its tab.
async function viewChecks(t, view, tab) {
    const name = `${engineName}, ${view.name}`;
    const found = await axeFindings(tab);
    await check(t, found.length === 0, `${name}: axe finds nothing${found.length ? `: ${found.join('; ')}` : ''}`);
    if (tab.requests) {
        await check(
            t,
            tab.requests.length === 1,
            `${name}: no request but the page's own${tab.requests.length === 1 ? '' : `: ${tab.requests.join(', ')}`}`,
        );
        await check(
            t,
            tab.errors.length === 0,
            `${name}: no error logged${tab.errors.length ? `: ${tab.errors.join('; ')}` : ''}`,
        );
    }
    const seen = await tab.evaluate(survey);
    await check(t, seen.status === '0', `${name}: exit status ${seen.status}, labelled "${seen.statusLabel}"`);
    await check(t, seen.statusLabel.startsWith('Exit status'), `${name}: the status has a label`);

    await check(
        t,
        seen.unexplained === '',
        `${name}: the page follows the program${seen.unexplained ? `, yet says "${seen.unexplained}"` : ''}`,
    );

    // What the program printed, read here on its own: the sizes are the steps of row 1.
    const printed = printedRows(seen.table);
    if (printed.length !== expected.rows || printed.some((row) => row.length !== names.length)) {
        await check(t, false, `${name}: the program printed a table: ${JSON.stringify(seen.table)}`);
        return;
    }
    const address = (n, k) => parseInt(printed[n][k], 16);
    const sizes = names.map((_, k) => address(1, k) - address(0, k));
    const bytes = (count) => `${count} byte${count === 1 ? '' : 's'}`;
    // Each column steps by its element's sizeof, as the compiler has it for the target.
    await check(
        t,
        expected.columns.every(([, , size], k) => size === null || size === sizes[k]),
        `${name}: the columns step by ${sizes.join(', ')} bytes, the sizeof of ${expected.columns
            .map(([, type, size]) => `${type} (${size ?? 'its step'})`)
            .join(', ')}`,
    );
    const elements = expected.elements ?? expected.rows;

    // The words: each column by its array, its element type and size, and no other.
    await check(
        t,
        same(
            seen.columns.map((column) => column.code.slice(0, 2)),
            expected.columns.map(([array, type]) => [array, type]),
        ),
        `${name}: each column names its array and type: ${JSON.stringify(seen.columns.map((c) => c.code))}`,
    );
    await check(
        t,
        seen.typeWords.every((words) => same(words, types)),
        `${name}: the page names the types ${JSON.stringify(seen.typeWords)}`,
    );
    await check(
        t,
        seen.sizeWords.every((words) => same(words, sizes.map(bytes))),
        `${name}: the page gives the sizes ${JSON.stringify(seen.sizeWords)}, the steps of ${sizes.join(', ')} bytes`,
    );
    const typeWord = /\b(bool|char|char8_t|char16_t|char32_t|wchar_t|short|int|long|float|double|signed|unsigned)\b/g;
    // The page names every array main.cpp declares, and what a pointer element points to.
    const own = new Set(declarations.flatMap(([type]) => type.replace(/[*<>,]/g, ' ').split(' ')));
    for (const [where, words] of [
        ['prose', seen.prose],
        ['description', seen.description],
    ]) {
        const strays = [...words.matchAll(typeWord)].map((w) => w[1]).filter((w) => !own.has(w));
        await check(
            t,
            strays.length === 0,
            `${name}: the ${where} names no other type${strays.length ? `: ${strays.join(', ')}` : ''}`,
        );
    }
    await check(
        t,
        seen.prose.includes(`rows n = 0 to ${expected.rows - 1}.`),
        `${name}: the prose says the rows printed, n = 0 to ${expected.rows - 1}`,
    );
    // Rows past an array's end are each said to be so, with what lies there.
    for (const [k, column] of seen.columns.entries()) {
        const past = elements < expected.rows;
        const lies = expected.lies?.find(([j]) => j === k);
        await check(
            t,
            past
                ? column.text.includes(
                      `${names[k]} has ${elements} elements, [0] to [${elements - 1}]: row ${elements} points one past the last element of ${names[k]}`,
                  ) && column.text.includes(lies ? `where ${lies[2]} lies` : 'where no printed array lies')
                : !column.text.includes('one past the last element'),
            `${name}: ${past ? 'rows past the arrays are said to be so' : 'no row is said to be past an array'}: "${column.text}"`,
        );
        // One step worked in base 16, from the column's own rows 0 and 1.
        const [to, from] = [...column.text.matchAll(/\u2026([0-9A-F]+)/g)].map((w) => w[1]);
        await check(
            t,
            Boolean(to && from) &&
                printed[1][k].toUpperCase().endsWith(to) &&
                printed[0][k].toUpperCase().endsWith(from) &&
                parseInt(to, 16) - parseInt(from, 16) === sizes[k] &&
                column.text.includes(`${parseInt(to, 16)} \u2212 ${parseInt(from, 16)} = ${sizes[k]}.`),
            `${name}: column ${k + 1}'s step worked in base 16: ${column.text}`,
        );
        // What the compiler made of the step, in its own words.
        await check(
            t,
            /pointer \+ n as getelementptr /.test(column.text),
            `${name}: column ${k + 1} shows the compiler's pointer + n: ${column.text}`,
        );
    }
    const straySizes = [...seen.prose.matchAll(/\b(\d+) bytes?\b/g)]
        .map((w) => Number(w[1]))
        .filter((count) => !sizes.includes(count));
    await check(
        t,
        straySizes.length === 0,
        `${name}: the prose gives no other size${straySizes.length ? `: ${straySizes.join(', ')}` : ''}`,
    );

    // The bytes table: row n lies n elements on.
    const rows = printed.map((_, n) => [
        `pointer + ${n}`,
        ...sizes.map((size) => `+${bytes(n * size)}${n > 0 ? ` = ${n} \u00d7 ${size}` : ''}`),
    ]);
    await check(
        t,
        same(
            seen.rows.map((row) => row.cells),
            rows,
        ),
        `${name}: bytes table ${JSON.stringify(seen.rows.map((row) => row.cells))}`,
    );
    await check(
        t,
        seen.rows.every(
            (row, n) =>
                row.name?.startsWith(`pointer + ${n}`) &&
                sizes.every((size, k) => row.name.includes(`${names[k]} +${bytes(n * size)}`)),
        ),
        `${name}: each row has a name: ${seen.rows.map((row) => row.name).join('; ')}`,
    );

    // The diagram, to scale: every byte one square of the same size, the elements as many
    // squares as their type's size, each with its printed address and its bytes.
    const squares = seen.cells.flat().flatMap((cell) => cell.squares);
    await check(
        t,
        squares.length > 0 &&
            squares.every(
                (s) =>
                    Math.abs(s.width - squares[0].width) < 0.5 &&
                    Math.abs(s.height - squares[0].height) < 0.5 &&
                    s.width >= 15,
            ),
        `${name}: each byte is a square of ${squares[0]?.width.toFixed(1)} px`,
    );
    await check(
        t,
        seen.cells.length === names.length &&
            seen.cells.every(
                (cells, k) =>
                    cells.length === elements &&
                    cells.every(
                        (cell, n) =>
                            cell.squares.length === sizes[k] &&
                            cell.address === printed[n][k] &&
                            cell.place ===
                                (sizes[k] === 1 ? `byte ${n}` : `bytes ${n * sizes[k]} to ${(n + 1) * sizes[k] - 1}`),
                    ),
            ),
        `${name}: the diagram's elements: ${JSON.stringify(
            seen.cells.map((cells) => cells.map((cell) => `${cell.address} ${cell.squares.length} ${cell.place}`)),
        )}`,
    );

    await check(t, seen.wide <= seen.width, `${name}: ${seen.wide} px of page in ${seen.width}, no sideways scroll`);
    await check(
        t,
        seen.boxes.every((b) => !b.over || b.signed),
        `${name}: a table wider than the ` + `screen says so: ${JSON.stringify(seen.boxes)}`,
    );
    await check(
        t,
        seen.tableFont === seen.bodyFont,
        `${name}: the printed table at ${seen.tableFont}, the text at ${seen.bodyFont}`,
    );
    await check(
        t,
        seen.unhung.length === 0,
        `${name}: each wrapped line of the source goes on under its own first character${
            seen.unhung.length ? `, not ${seen.unhung.join('; ')}` : ''
        }`,
    );
    if (view.mobile) {
        await check(t, seen.smallest >= 11, `${name}: smallest diagram label ${seen.smallest} px`);
    }
    // Two arrays' pictures fit beside the table on a projector; more stack below it.
    if (view.name === 'projector' && names.length <= 2) {
        await check(
            t,
            seen.diagramBottom - seen.tableTop <= seen.screen,
            `${name}: the printed ` +
                `table and the diagram share one screen (${Math.round(
                    seen.diagramBottom - seen.tableTop,
                )} of ${seen.screen} px)`,
        );
    }
    if (view.scheme === 'dark' && !view.print) {
        await check(t, seen.page === 'rgb(22, 22, 22)', `${name}: the page is dark (${seen.page})`);
    }
    if (view.print) {
        // Dark text on the paper's white, marks that need no background, no hints of keys.
        const [r, g, b] = seen.color
            .match(/\d+/g)
            .map(Number)
            .map((c) => c / 255)
            .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
        const contrast = 1.05 / (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05);
        await check(t, contrast >= 7, `${name}: text ${seen.color}, ${contrast.toFixed(1)}:1 on white`);
        await check(t, seen.hints === 0, `${name}: no hint of pointer or keys`);
        await check(t, seen.mark?.includes('underline'), `${name}: marked lines underlined`);
        await check(
            t,
            squares.every((s) => s.border !== 'none'),
            `${name}: the squares have edges`,
        );
    }
    if (view.forced) {
        await check(
            t,
            new Set(seen.cells.map((cells) => cells[0].squares[0].border)).size === names.length,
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
        focused = await tab.evaluate(focusSurvey, 3);
    }
    if (focused && !focused.pageFocus && focused.focused && focused.marked.length === 0) {
        await skipped(
            t,
            `${name}: focusing a row`,
            'the browser gave the page no focus, and fired no focus event without it',
        );
    } else if (focused) {
        await tab.hover('#bytes tbody tr:nth-child(2)');
        const pointed = await tab.evaluate(focusSurvey, 3);
        await tab.hover('h1');
        const after = await tab.evaluate(focusSurvey, 3);
        const cellsOf = (n) => names.map((_, k) => `cell-${k}-${n}`).sort();
        await check(
            t,
            focused.focused && same(focused.marked, cellsOf(3)) && focused.current === names.length,
            `${name}: focusing row 3 marks ${focused.marked.join(' and ')}`,
        );
        await check(
            t,
            printed[3].every((digits) => focused.said.includes(digits)),
            `${name}: and says so: "${focused.said}"`,
        );
        await check(
            t,
            focused.inView[0] && (!focused.fits || focused.inView.every(Boolean)),
            `${name}: the row, and its elements where they fit on one screen with it, ` +
                `are in view: ${focused.inView}`,
        );
        if (focused.ringWhole === null) {
            await skipped(t, `${name}: the focus ring`, 'the browser gave the page no focus to draw it');
        } else if (focused.scrolls) {
            await skipped(
                t,
                `${name}: the focus ring`,
                'the bytes table is wider than the screen, and scrolls sideways',
            );
        } else {
            await check(t, focused.ringWhole, `${name}: the focus ring is whole`);
        }
        await check(
            t,
            same(pointed.marked, [...cellsOf(1), ...cellsOf(3)].sort()),
            `${name}: pointing at row 1 marks ${pointed.marked.join(', ')}`,
        );
        await check(
            t,
            after.focused && same(after.marked, focused.marked),
            `${name}: once the pointer has gone, the focused row's marks stay`,
        );
    }

    if (view.name === 'desktop') {
        const source = await tab.evaluate(() => document.getElementById('source').textContent);
        await check(t, source === sourceText, 'the page shows main.cpp as it stands');
        const marked = await tab.evaluate(() =>
            [...document.querySelectorAll('#source mark')].map((m) => m.textContent),
        );
        // The lesson's lines, found here on their own: the printed arrays' declarations, each
        // pointer set from one of them or from such a pointer, and each pointer + n.
        const roots = new Set(names.map((array) => array.replace(/\[.*$/, '')));
        const lesson = [];
        for (const line of sourceText.split('\n').map((one) => one.trim())) {
            const declared = /^[\w:<>,* ]+?\s(\w+)(\[\d+\])*\{\};$/.exec(line);
            const pointer = /^[\w:<>* ]+\*\s*(\w+) = &?(\w+)\b/.exec(line);
            if (declared && roots.has(declared[1])) {
                lesson.push(line);
            } else if (pointer && roots.has(pointer[2])) {
                roots.add(pointer[1]);
                lesson.push(line);
            } else if (/\w \+ n\b/.test(line)) {
                lesson.push(line);
            }
        }
        await check(
            t,
            same(marked, lesson) && lesson.length >= 2 * names.length,
            `the lesson's lines are marked: ${JSON.stringify(marked)}`,
        );
    }
}

// The desktop view opened with options, a case of its own, handed to checks, or skipped where the
// engine cannot open it.
const plainly = (what, options, checks) =>
    test(what, async (t) => {
        at(what);
        const tab = await engine.open(views[0], options);
        if (typeof tab === 'string') {
            t.skip(tab);
            return;
        }
        try {
            await checks(t, tab);
        } finally {
            await tab.close();
        }
    });
await plainly('without script', { javascript: false }, async (t, tab) => {
    const shown = await tab.evaluate(() => ({
        text: document.querySelector('main').innerText,
        focusable: [...document.querySelectorAll('[tabindex]')]
            .filter((element) => element.getClientRects().length > 0)
            .map((element) => element.id),
    }));
    await check(
        t,
        shown.text.includes('needs JavaScript') &&
            !shown.text.includes('Exit status') &&
            same(shown.focusable, ['source']),
        `without script, the page says what it needs and shows no result (${shown.focusable})`,
    );
    // What the build knows of each column, it says without script too.
    await check(
        t,
        names.every((array) => shown.text.includes(`down the ${array} column each address is `)),
        `without script, the page gives each column's step: ${shown.text.slice(0, 600)}`,
    );
});
await plainly('without WebAssembly', { query: '?without=WebAssembly' }, async (t, tab) => {
    const shown = await tab.evaluate(() => ({
        notice: !document.getElementById('no-wasm').hidden,
        errors: !document.getElementById('errors').hidden,
        status: document.getElementById('status').textContent,
        explained: !document.getElementById('pictured').hidden,
    }));
    await check(
        t,
        shown.notice && !shown.errors && shown.status === 'not run' && !shown.explained,
        `without WebAssembly, the page says what it needs (${JSON.stringify(shown)})`,
    );
});
await engine.close();
await server.close();
