// Checks the built page in headless Chromium, served alone on 127.0.0.1: axe-core finds nothing
// (WCAG 2.x A and AA, and best practice) at desktop width, at 390 px, at 390 px zoomed to 200 %
// and with a dark preference; it asks for nothing but itself; it logs no error; it shows
// src/main.cpp as it stands; each row's bytes are n times the element's size, and a row marks its
// two elements; at 360 to 390 px it never scrolls sideways and draws no diagram label under 11 px;
// without script or WebAssembly it says what it needs; without Uint8Array.fromBase64 it still
// runs; and it is at most 36 KiB.
// Usage: node check_page.mjs PAGE.html MAIN.cpp (CHROMIUM names the browser, chromium on PATH
// by default)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { argv, exit } from 'node:process';
import puppeteer from 'puppeteer-core';
import { chromium_flags, chromium_name, chromium_path } from '../cmake/runners/chromium.mjs';

const [page_path, source_path] = argv.slice(2);
const page_bytes = readFileSync(page_path);
const axe_source = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8');
const failures = [];
const check = (ok, what) => {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) {
        failures.push(what);
    }
};

const budget = 36 * 1024;
check(page_bytes.length <= budget, `the page is ${page_bytes.length} bytes, at most ${budget}`);

const browser_path = chromium_path();
if (!browser_path) {
    console.error(`check_page.mjs: no ${chromium_name} on PATH`);
    exit(1);
}

const server = createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(page_bytes);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/pointer-stride.html`;

const launch = () => puppeteer.launch({
    executablePath: browser_path, headless: true, args: chromium_flags,
});

// Opens the page in a fresh tab as a view sees it, and hands back the tab and what it asked for
// and logged.
async function open(browser, view, { javascript = true, wasm = true, from_base64 = true } = {}) {
    const tab = await browser.newPage();
    if (!wasm) {
        // As a browser without WebAssembly has it.
        await tab.evaluateOnNewDocument(() => delete globalThis.WebAssembly);
    }
    if (!from_base64) {
        // As a browser from before Uint8Array.fromBase64 (Chromium 140, Firefox 133) has it.
        await tab.evaluateOnNewDocument(() => delete Uint8Array.fromBase64);
    }
    const requests = [];
    const errors = [];
    tab.on('request', (request) => requests.push(request.url()));
    tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    tab.on('pageerror', (error) => errors.push(String(error)));
    await tab.setJavaScriptEnabled(javascript);
    await tab.setViewport(view.viewport);
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: view.scheme }]);
    await tab.goto(url, { waitUntil: 'load' });
    return { tab, requests, errors };
}

// A phone 390 px wide; zoomed to 200 % it has half the CSS pixels, each twice the size.
const views = [
    { name: 'desktop', viewport: { width: 1280, height: 900 }, scheme: 'light' },
    { name: '390 px', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true,
        deviceScaleFactor: 3 }, scheme: 'light' },
    { name: '390 px at 200 %', viewport: { width: 195, height: 422, isMobile: true,
        hasTouch: true, deviceScaleFactor: 6 }, scheme: 'light' },
    { name: 'dark', viewport: { width: 1280, height: 900 }, scheme: 'dark' },
    { name: '360 px dark', viewport: { width: 360, height: 780, isMobile: true, hasTouch: true,
        deviceScaleFactor: 3 }, scheme: 'dark' },
];

const browser = await launch();
try {
    for (const view of views) {
        const { tab, requests, errors } = await open(browser, view);
        await tab.evaluate(axe_source);
        const found = await tab.evaluate(async () => (await globalThis.axe.run(document, {
            runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'],
        })).violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target)
            .join(', ')}`));
        check(found.length === 0, `${view.name}: axe finds nothing${found.length ? `: ${found
            .join('; ')}` : ''}`);
        check(requests.length === 1, `${view.name}: no request but the page's own${
            requests.length === 1 ? '' : `: ${requests.join(', ')}`}`);
        check(errors.length === 0, `${view.name}: no error logged${errors.length ? `: ${errors
            .join('; ')}` : ''}`);
        const status = await tab.$eval('#status', (output) => output.textContent);
        check(status === '0', `${view.name}: exit status ${status}`);
        if (view.viewport.width >= 360 && view.viewport.width <= 390) {
            const layout = await tab.evaluate(() => ({
                wide: document.documentElement.scrollWidth,
                width: document.documentElement.clientWidth,
                smallest: Math.min(...[...document.querySelectorAll('.diagram *')]
                    .filter((element) => [...element.childNodes].some((node) =>
                        node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== ''))
                    .map((element) => parseFloat(getComputedStyle(element).fontSize))),
            }));
            check(layout.wide <= layout.width,
                `${view.name}: ${layout.wide} px of page in ${layout.width}, no sideways scroll`);
            check(layout.smallest >= 11,
                `${view.name}: smallest diagram label ${layout.smallest} px`);
        }
        if (view.scheme === 'dark') {
            const page = await tab.evaluate(() => getComputedStyle(document.documentElement)
                .backgroundColor);
            check(page === 'rgb(22, 22, 22)', `${view.name}: the page is dark (${page})`);
        }
        await tab.close();
    }

    const { tab } = await open(browser, views[0]);
    const source = await tab.$eval('#source', (pre) => pre.textContent);
    check(source === readFileSync(source_path, 'utf8'), 'the page shows main.cpp as it stands');
    const marked = await tab.$$eval('#source mark', (marks) => marks.map((m) => m.textContent));
    check(marked.some((line) => line.includes('first_short + n')) &&
        marked.some((line) => line.includes('shorts[')), 'the pointer lines are marked');

    // Row n lies n elements on: 2n bytes for short, 8n for double.
    const rows = await tab.$$eval('#bytes tbody tr', (lines) => lines.map((line) =>
        [...line.cells].map((cell) => cell.textContent)));
    const expected = [0, 1, 2, 3].map((n) => [`pointer + ${n}`,
        ...[2, 8].map((size) => `+${n * size} bytes${n > 0 ? ` = ${n} \u00d7 ${size}` : ''}`)]);
    check(JSON.stringify(rows) === JSON.stringify(expected),
        `bytes table ${JSON.stringify(rows)}`);
    const marks = () => tab.$$eval('.diagram .marked', (cells) => cells.map((cell) => cell.id));
    await tab.focus('#bytes tbody tr:nth-child(3)');
    const focused = await marks();
    await tab.hover('#bytes tbody tr:nth-child(2)');
    const pointed = await marks();
    check(JSON.stringify(focused) === '["short-2","double-2"]',
        `focusing row 2 marks ${focused.join(' and ')}`);
    check(pointed.includes('short-1') && pointed.includes('double-1'),
        `pointing at row 1 marks ${pointed.join(' and ')}`);
    await tab.close();

    const without_script = await open(browser, views[0], { javascript: false });
    const text = await without_script.tab.$eval('main', (main) => main.innerText);
    check(text.includes('needs JavaScript'), 'without script, the page says what it needs');
    const without_wasm = await open(browser, views[0], { wasm: false });
    const shown = await without_wasm.tab.evaluate(() => ({
        notice: !document.getElementById('no-wasm').hidden,
        errors: !document.getElementById('errors').hidden,
        status: document.getElementById('status').textContent,
    }));
    check(shown.notice && !shown.errors && shown.status === 'not run',
        `without WebAssembly, the page says what it needs (${JSON.stringify(shown)})`);
    const older = await open(browser, views[0], { from_base64: false });
    const ran = await older.tab.evaluate(() => ({
        lines: document.getElementById('table').textContent.split('\n').length - 1,
        status: document.getElementById('status').textContent,
    }));
    check(ran.lines === 5 && ran.status === '0' && older.errors.length === 0,
        `without Uint8Array.fromBase64, the program runs (${JSON.stringify(ran)}${
            older.errors.length ? `; ${older.errors.join('; ')}` : ''})`);
} finally {
    await browser.close();
    server.close();
}
console.log(failures.length ? `${failures.length} checks failed` : 'all checks passed');
exit(failures.length ? 1 : 0);
