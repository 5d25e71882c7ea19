// Pictures of the hosted page's editor, from a real build, in headless Chromium: the int edit run
// (edit-int.png: desktop, the whole page) and a compile error (edit-error.png: the editor), into
// the folder given; with a third argument, the int edit also at 390 px (the editor), dark and in
// print there, and what is in view after the press, on a desktop and at 390 px. Beside the
// pictures, edit-screenshots.json records the limits they show, which a unit test holds to
// web/limits.js, so that a change of a limit says which pictures it left stale.
// Usage: node docs/edit-screenshots.mjs build/web/pointer-stride-*-web-host docs [FOLDER]
// CHROMIUM names the browser, chromium on PATH by default.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { argv } from 'node:process';
import puppeteer from 'puppeteer-core';
import { chromiumFlags, chromiumPath } from '../cmake/runners/chromium.mjs';
import { emulateMedia } from '../tests/browser/browsers.mjs';
import * as limits from '../web/limits.js';
import { runEdit, serve } from '../tests/browser/serve.mjs';

const [folder, out, more] = argv.slice(2);
const source = readFileSync('src/main.cpp', 'utf8');
const server = await serve(resolve(folder));
const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    args: [...chromiumFlags, '--hide-scrollbars'],
});

async function shoot(file, text, viewport, { scheme = 'light', media = '', editor = false, seen = false } = {}) {
    const tab = await browser.newPage();
    await tab.setViewport(viewport);
    await emulateMedia(tab, { print: media === 'print', scheme });
    await tab.goto(server.url, { waitUntil: 'load' });
    await tab.evaluate(() => document.getElementById('edit').click());
    await runEdit(tab, text);
    await (editor ? await tab.$('#editing') : tab).screenshot({ path: file, fullPage: !editor && !seen });
    await tab.close();
    console.log(file);
}

const intEdit = source.replace(/\bshort\b/g, 'int');
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
await shoot(`${out}/edit-int.png`, intEdit, { width: 1280, height: 900 });
await shoot(
    `${out}/edit-error.png`,
    source.replace('double doubles[4]{};', 'double doubles[4]{}'),
    { width: 1280, height: 900 },
    { editor: true },
);
if (more) {
    await shoot(`${more}/edit-int-phone.png`, intEdit, phone, { editor: true });
    // What is in view after the press, as the learner sees it.
    await shoot(`${more}/edit-int-seen.png`, intEdit, { width: 1280, height: 900 }, { seen: true });
    await shoot(`${more}/edit-int-phone-seen.png`, intEdit, phone, { seen: true });
    await shoot(`${more}/edit-int-dark.png`, intEdit, { width: 1280, height: 900 }, { scheme: 'dark' });
    await shoot(
        `${more}/edit-int-print.png`,
        intEdit,
        { width: 800, height: 1000 },
        { scheme: 'dark', media: 'print' },
    );
}
await browser.close();
await server.close();
const shown = { pictures: ['edit-int.png', 'edit-error.png'], limits };
writeFileSync(`${out}/edit-screenshots.json`, `${JSON.stringify(shown, null, 4)}\n`);
