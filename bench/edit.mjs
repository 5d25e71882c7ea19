// Measures the hosted page's editor against this machine's own compiler, in one run. Each of six
// cold runs starts headless Chromium (or Firefox ESR) afresh, with nothing kept, serves the hosted folder on
// 127.0.0.1 (the .gz files sent where they can be), opens the page and its editor and times, in
// the page, the press of Compile and run on the int edit of main.cpp to the new table, and to the
// end, once the page has said what the table shows, the compiler's fetch included: in three
// pressed at once, in three 10 seconds after the editor was opened; then five edits in the same
// page (warm: the compiler fetched and started), and three of a program with <iostream>, each
// beside the same file compiled and linked by the native clang++ with the same flags (but
// WebAssembly's linker flags); then a return visit, twice:
// the page in a new tab, and in the browser started again on the same profile, with all it kept,
// each pressed as its first visit was.
// Prints the bytes the first visit and run fetched (as stored and as sent), the medians and each
// against the native one as a ratio, the time to the words over the time to the table, and the
// peak memory of the processes that hold the page with its workers.
// Usage: [ENGINE=firefox] node bench/edit.mjs [FOLDER] (build/web/pointer-stride-*-web-host by
// default; CHROMIUM or FIREFOX names the browser and CLANGXX the native compiler, clang++ on PATH
// by default; needs npm ci)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { argv, env, exit } from 'node:process';
import puppeteer from 'puppeteer-core';
import { chromiumFlags, onPath } from '../cmake/runners/chromium.mjs';
import { descendants, enginePath } from '../tests/browser/browsers.mjs';
import { median } from '../tests/browser/checks.mjs';
import { runEdit, serve } from '../tests/browser/serve.mjs';

const folder = resolve(
    argv[2] ??
        join(
            'build/web',
            readdirSync('build/web').find((name) => /^pointer-stride-.*-web-host$/.test(name)),
        ),
);
const clangxx = onPath(env.CLANGXX || 'clang++');
// Chromium, or Firefox ESR where ENGINE says firefox, each on a profile of its own that it keeps
// when it is started again.
const engine = env.ENGINE || 'chromium';
if (!['chromium', 'firefox'].includes(engine) || !enginePath(engine) || !clangxx) {
    console.error(`edit.mjs: needs chromium or firefox (ENGINE, ${engine} here) and clang++ on PATH`);
    exit(1);
}
const options = (profile) =>
    engine === 'firefox'
        ? { browser: 'firefox', headless: true, executablePath: enginePath('firefox'), userDataDir: profile }
        : { executablePath: enginePath('chromium'), args: chromiumFlags, userDataDir: profile };
// The processes that hold a page and its workers: Chromium's renderers, Firefox's content processes.
const pageProcess = engine === 'firefox' ? '-contentproc' : '--type=renderer';
const source = readFileSync('src/main.cpp', 'utf8').replace(/\bshort\b/g, 'int');
// A program with <iostream>, whose front end is most of a compile.
const streams = readFileSync('tests/pages/cout_forms.cpp', 'utf8');
const scratch = mkdtempSync(join(tmpdir(), 'edit-bench-'));
writeFileSync(join(scratch, 'main.cpp'), source);
writeFileSync(join(scratch, 'streams.cpp'), streams);

// Seconds from the press to the new table, and to the end, the page's words of it said, measured
// in the page.
async function pressToTable(tab, text = source) {
    const shown = await runEdit(tab, text);
    if (!/^It ran, with exit status 0/.test(shown.state)) {
        throw new Error(shown.state);
    }
    return [shown.tableSeconds, shown.seconds];
}

// The native compile and link of the same file with the page's flags.
let flags;
function native(file = 'main.cpp') {
    const began = process.hrtime.bigint();
    execFileSync(clangxx, [...flags, join(scratch, file), '-o', join(scratch, 'main')]);
    return Number(process.hrtime.bigint() - began) / 1e9;
}

// The largest peak resident size of the processes that hold the page, in MiB.
function rendererPeak(pid) {
    let peak = 0;
    for (const child of descendants(pid)) {
        try {
            if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes(pageProcess)) {
                const kib = Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${child}/status`, 'utf8'))[1]);
                peak = Math.max(peak, kib / 1024);
            }
        } catch {
            // gone meanwhile
        }
    }
    return peak;
}

// The page opened in a new tab of a browser, its editor open, and a press after the wait given.
const pause = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));
async function openPage(browser, url, wait) {
    const tab = await browser.newPage();
    await tab.goto(url, { waitUntil: 'load' });
    await tab.evaluate(() => document.getElementById('editor').hidden && document.getElementById('edit').click());
    await pause(wait);
    return tab;
}

// Each set of runs by the seconds between opening the editor and the press: at once, and after
// the 10 that the page has to make the compiler ready.
const waits = [0, 10];
const cold = new Map(waits.map((wait) => [wait, []]));
const again = new Map(waits.map((wait) => [wait, []]));
const restarted = new Map(waits.map((wait) => [wait, []]));
const warm = [];
const natives = [];
const streamed = [];
const streamNatives = [];
const peaks = [];
let fetched;
for (let run = 0; run < 3 * waits.length; ++run) {
    const wait = waits[run % waits.length];
    const server = await serve(folder);
    const profile = mkdtempSync(join(tmpdir(), 'edit-bench-profile-'));
    const launch = () => puppeteer.launch(options(profile));
    let browser = await launch();
    const tab = await browser.newPage();
    await tab.goto(server.url, { waitUntil: 'load' });
    // The page's flags, those before the file names, with the warnings its first run of Clang
    // asks for; WebAssembly's linker flags are left out.
    const words = (id) => tab.evaluate((id) => document.getElementById(id).textContent.trim().split(/\s+/), id);
    flags ??= [
        ...(await words('command')).filter((word) => word.startsWith('-') && !word.startsWith('-Wl,') && word !== '-o'),
        ...(await words('facts-command')).filter((word) => /^-W(?!l,)/.test(word)),
    ];
    await tab.evaluate(() => document.getElementById('edit').click());
    await pause(wait);
    natives.push(native());
    cold.get(wait).push(await pressToTable(tab));
    fetched ??= { ...server.bytes };
    for (let edit = 0; edit < 5; ++edit) {
        natives.push(native());
        warm.push(await pressToTable(tab));
    }
    for (let edit = 0; edit < 3; ++edit) {
        streamNatives.push(native('streams.cpp'));
        streamed.push(await pressToTable(tab, streams));
    }
    peaks.push(rendererPeak(browser.process().pid));
    natives.push(native());
    again.get(wait).push(await pressToTable(await openPage(browser, server.url, wait)));
    await browser.close();
    browser = await launch();
    natives.push(native());
    restarted.get(wait).push(await pressToTable(await openPage(browser, server.url, wait)));
    await browser.close();
    await server.close();
    rmSync(profile, { recursive: true });
}
rmSync(scratch, { recursive: true });

const nativeMedian = median(natives);
const said = (values) =>
    `median ${median(values).toFixed(2)} s (${values
        .map((v) => v.toFixed(2))
        .join(' ')}), ${(median(values) / nativeMedian).toFixed(1)} times the native`;
console.log(
    `fetched by the first visit and run: ${(fetched.raw / 1e6).toFixed(1)} MB as stored, ${(fetched.sent / 1e6).toFixed(
        1,
    )} MB as sent`,
);
console.log(`native clang++ ${flags.join(' ')}: median ${nativeMedian.toFixed(3)} s of ${natives.length}`);
const editMedian = median(warm.map(([table]) => table));
console.log(`an edit, press to table: ${said(warm.map(([table]) => table))}`);
console.log(`an edit, press to its words: ${said(warm.map(([, words]) => words))}`);
for (const wait of waits) {
    for (const [name, runs] of [
        ['first visit', cold.get(wait)],
        ['a return visit, a new tab', again.get(wait)],
        ['a return visit, the browser restarted', restarted.get(wait)],
    ]) {
        const tables = runs.map(([table]) => table);
        console.log(
            `${name}, pressed ${wait ? `${wait} s after opening` : 'at once'}, press to table: ${said(tables)}; ${(
                median(tables) / editMedian
            ).toFixed(1)} times an edit`,
        );
    }
}
const wordsRatio = (runs) => median(runs.map(([table, words]) => words / table)).toFixed(2);
console.log(
    `an edit with <iostream> (tests/pages/cout_forms.cpp), press to table: median ${median(
        streamed.map(([table]) => table),
    ).toFixed(2)} s, to its words ${median(streamed.map(([, words]) => words)).toFixed(2)} s; native ${median(
        streamNatives,
    ).toFixed(2)} s`,
);
console.log(
    `press to words over press to table, median: an edit ${wordsRatio(warm)}, with <iostream> ${wordsRatio(streamed)}`,
);
console.log(`${engine}: the page's processes' peak memory: ${peaks.map((peak) => peak.toFixed(0)).join(', ')} MiB`);
