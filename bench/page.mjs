// Measures the page against its floors: the same page with its table as static text, made from
// the page itself once it has run, with the program (its WebAssembly, and Emscripten's runtime,
// which holds the page's own script) taken out, so the two differ only in running the program;
// and the page as sent with only its table filled in and the program taken out.
// Each is served alone on 127.0.0.1 and opened in headless Chromium 20 times, in turn; for
// each, load-to-table is the time from the start of navigation to the moment the table's five
// lines are in the document. For a page, script-to-table is the time from the moment its
// WebAssembly is in the document, just before the runtime runs, to that same moment: the
// program's own cost, with far less noise. Prints the sizes (raw and gzipped) and the medians, and
// fails unless the page is at most 36 KiB and its median load at most 1.3 times each floor's.
// Other pages named after the first (earlier builds, say) are loaded in the same turns and
// measured against the same floors, so that one run compares them; the targets are the first's.
// Usage: node bench/page.mjs [PAGE.html [OTHER.html...]] (build/web/pointer-stride.html by
// default; CHROMIUM names the browser, chromium on PATH by default; needs npm ci)
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { argv, exit } from 'node:process';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { chromiumFlags, chromiumName, chromiumPath } from '../cmake/runners/chromium.mjs';
import { median } from '../tests/browser/checks.mjs';
import { listen } from '../tests/browser/serve.mjs';
import { pageBudget } from '../web/limits.js';

const runs = 20;
const pages = (argv.length > 2 ? argv.slice(2) : ['build/web/pointer-stride.html']).map((path, i) => ({
    name: i ? basename(path) : 'page',
    path: `/page${i}.html`,
    bytes: readFileSync(path),
}));
const files = Object.fromEntries(pages.map((page) => [page.path, page.bytes]));
const server = await listen((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.setHeader('Cache-Control', 'no-store');
    response.end(files[request.url] ?? '');
});
const base = server.url.slice(0, -1);

if (!chromiumPath()) {
    console.error(`page.mjs: no ${chromiumName} on PATH`);
    exit(1);
}
const browser = await puppeteer.launch({ executablePath: chromiumPath(), args: chromiumFlags });

// The floors: what the page shows once it has run, without the program; and the page as sent with
// only its table filled in, without the program, and so without what its script adds (the words
// and the picture), which parses and lays out sooner.
{
    const tab = await browser.newPage();
    await tab.goto(`${base}/page0.html`, { waitUntil: 'load' });
    const [shown, table] = await tab.evaluate(async () => {
        const sent = new DOMParser().parseFromString(await (await fetch(location.href)).text(), 'text/html');
        for (const page of [document, sent]) {
            page.getElementById('program-wasm').remove();
            page.getElementById('program-runtime').remove();
        }
        sent.getElementById('table').textContent = document.getElementById('table').textContent;
        return [document, sent].map((page) => `<!doctype html>\n${page.documentElement.outerHTML}`);
    });
    files['/floor.html'] = Buffer.from(shown);
    files['/table.html'] = Buffer.from(table);
    await tab.close();
}

// Milliseconds from the start of navigation until the table holds its five lines.
async function loadToTable(path) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.evaluateOnNewDocument(() => {
        const seen = () => {
            const table = document.getElementById('table');
            if (globalThis.scriptAt === undefined && document.getElementById('program-wasm')) {
                globalThis.scriptAt = performance.now();
            }
            if (globalThis.tableAt === undefined && table && table.textContent.split('\n').length > 5) {
                globalThis.tableAt = performance.now();
            }
        };
        new MutationObserver(seen).observe(document, { childList: true, subtree: true, characterData: true });
        document.addEventListener('DOMContentLoaded', seen);
    });
    await tab.goto(`${base}${path}`, { waitUntil: 'load' });
    const at = await tab.evaluate(() => [globalThis.tableAt, globalThis.tableAt - globalThis.scriptAt]);
    await context.close();
    return at;
}

const floors = [
    { name: 'floor', path: '/floor.html' },
    { name: 'table only', path: '/table.html' },
];
const measured = [...pages, ...floors];
const times = Object.fromEntries(measured.map(({ path }) => [path, []]));
const scriptTimes = Object.fromEntries(measured.map(({ path }) => [path, []]));
for (let run = 0; run < runs; ++run) {
    const order = run % 2 ? [...measured].reverse() : measured;
    for (const { path } of order) {
        const [load, script] = await loadToTable(path);
        times[path].push(load);
        scriptTimes[path].push(script);
    }
}
await browser.close();
await server.close();

const width = Math.max(...measured.map(({ name }) => name.length));
for (const { name, path } of measured) {
    const bytes = files[path];
    const t = times[path];
    console.log(
        `${name.padEnd(width)} ${String(bytes.length).padStart(7)} bytes, ` +
            `${String(gzipSync(bytes, { level: 9 }).length).padStart(6)} gzipped; load-to-table ` +
            `median ${median(t).toFixed(1)} ms (${Math.min(...t).toFixed(1)} to ` +
            `${Math.max(...t).toFixed(1)}) in ${t.length} runs`,
    );
    const s = scriptTimes[path];
    if (!floors.some((floor) => floor.path === path)) {
        console.log(
            `${''.padEnd(width)} script-to-table median ${median(s).toFixed(2)} ms (${Math.min(...s).toFixed(
                2,
            )} to ${Math.max(...s).toFixed(2)})`,
        );
    }
}
const ratio = (path, floor) => median(times[path]) / median(times[floor.path]);
for (const { name, path } of pages.slice(1)) {
    console.log(`ratio ${floors.map((floor) => ratio(path, floor).toFixed(2)).join(' and ')} for ${name}`);
}
const size = pages[0].bytes.length;
const ratios = floors.map((floor) => ratio('/page0.html', floor));
console.log(
    `ratio ${ratios.map((each, n) => `${each.toFixed(2)} to the ${floors[n].name}`).join(', ')} (target at most ` +
        `1.30 to each); page ${size} bytes (target at most ${pageBudget})`,
);
if (ratios.some((each) => each > 1.3) || size > pageBudget) {
    console.log('target missed');
    exit(1);
}
console.log('all targets met');
