// Remakes the README's pictures of the page from a real build, in headless Chromium:
// docs/page.png (desktop, 900 by 1180 CSS px) and docs/page-phone.png (a 390 px phone, its first
// screen, at twice its CSS pixels); with a third argument, also dark.png there (a dark
// preference), auto-dark.png (Chromium's automatic dark mode on the light page) and print.png
// (the whole page as it prints, with a dark preference), to look at.
// Usage: node docs/screenshots.mjs build/web/pointer-stride.html docs [FOLDER FOR THE DARK ONES]
// CHROMIUM names the browser, chromium on PATH by default.
import { resolve } from 'node:path';
import { argv } from 'node:process';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { chromiumFlags, chromiumPath } from '../cmake/runners/chromium.mjs';
import { emulateMedia } from '../tests/browser/browsers.mjs';

const [page, out, dark] = argv.slice(2);
const url = pathToFileURL(resolve(page)).href;
const shoot = async (file, viewport, scheme, flags = [], media = '') => {
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        args: [...chromiumFlags, '--hide-scrollbars', ...flags],
    });
    const tab = await browser.newPage();
    await tab.setViewport(viewport);
    await emulateMedia(tab, { print: media === 'print', scheme });
    await tab.goto(url, { waitUntil: 'load' });
    await tab.screenshot({ path: file, fullPage: media === 'print' });
    await browser.close();
    console.log(file);
};
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
await shoot(`${out}/page.png`, { width: 900, height: 1180 }, 'light');
await shoot(`${out}/page-phone.png`, phone, 'light');
if (dark) {
    await shoot(`${dark}/dark.png`, { width: 900, height: 1400 }, 'dark');
    await shoot(`${dark}/dark-phone.png`, { ...phone, height: 1600 }, 'dark');
    await shoot(`${dark}/auto-dark.png`, { width: 900, height: 1400 }, 'light', [
        '--enable-features=WebContentsForceDark',
    ]);
    await shoot(`${dark}/print.png`, { width: 800, height: 1000 }, 'dark', [], 'print');
}
