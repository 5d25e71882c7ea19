// Measures the page against its floor: the same page with its table as static text, made from
// the page itself once it has run, with the program (the Emscripten runtime and its WebAssembly)
// taken out and the page's own script left in, so the two differ only in running the program.
// Both are served alone on 127.0.0.1 and opened in headless Chromium 20 times each, in turn; for
// each, load-to-table is the time from the start of navigation to the moment the table's five
// lines are in the document. Prints the sizes (raw and gzipped) and the medians, and fails
// unless the page is at most 36 KiB and its median at most 1.3 times the floor's.
// Usage: node bench/page.mjs [build/web/pointer-stride.html] (CHROMIUM names the browser,
// /usr/bin/chromium by default; needs npm ci)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { argv, env, exit } from 'node:process';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const runs = 20;
const page = readFileSync(argv[2] || 'build/web/pointer-stride.html');
const files = { '/page.html': page };
const server = createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.setHeader('Cache-Control', 'no-store');
    response.end(files[request.url] ?? '');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
    executablePath: env.CHROMIUM || '/usr/bin/chromium',
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
        '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--disable-quic'],
});

// The floor: what the page shows once it has run, without the program.
{
    const tab = await browser.newPage();
    await tab.goto(`${base}/page.html`, { waitUntil: 'load' });
    const html = await tab.evaluate(() => {
        document.getElementById('program-wasm').remove();
        document.getElementById('program-runtime').remove();
        return `<!doctype html>\n${document.documentElement.outerHTML}`;
    });
    files['/floor.html'] = Buffer.from(html);
    await tab.close();
}

// Milliseconds from the start of navigation until the table holds its five lines.
async function load_to_table(path) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.evaluateOnNewDocument(() => {
        const seen = () => {
            const table = document.getElementById('table');
            if (globalThis.tableAt === undefined && table &&
                    table.textContent.split('\n').length > 5) {
                globalThis.tableAt = performance.now();
            }
        };
        new MutationObserver(seen).observe(document, { childList: true, subtree: true,
            characterData: true });
        document.addEventListener('DOMContentLoaded', seen);
    });
    await tab.goto(`${base}${path}`, { waitUntil: 'load' });
    const at = await tab.evaluate(() => globalThis.tableAt);
    await context.close();
    return at;
}

const times = { '/page.html': [], '/floor.html': [] };
for (let run = 0; run < runs; ++run) {
    const order = run % 2 ? ['/floor.html', '/page.html'] : ['/page.html', '/floor.html'];
    for (const path of order) {
        times[path].push(await load_to_table(path));
    }
}
await browser.close();
server.close();

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
};
const budget = 36 * 1024;
let status = 0;
for (const [name, path] of [['page', '/page.html'], ['floor', '/floor.html']]) {
    const bytes = files[path];
    const t = times[path];
    console.log(`${name.padEnd(6)} ${String(bytes.length).padStart(7)} bytes, ` +
        `${String(gzipSync(bytes, { level: 9 }).length).padStart(6)} gzipped; load-to-table ` +
        `median ${median(t).toFixed(1)} ms (${Math.min(...t).toFixed(1)} to ` +
        `${Math.max(...t).toFixed(1)}) in ${t.length} runs`);
}
const ratio = median(times['/page.html']) / median(times['/floor.html']);
console.log(`ratio ${ratio.toFixed(2)} (target at most 1.30); page ${page.length} bytes ` +
    `(target at most ${budget})`);
if (ratio > 1.3 || page.length > budget) {
    console.log('target missed');
    status = 1;
} else {
    console.log('all targets met');
}
exit(status);
