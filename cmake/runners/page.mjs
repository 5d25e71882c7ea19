// Opens the pointer-stride page in headless Chromium and hands on what the page shows as a program
// would: the text of its table on standard output, that of its errors on standard error, and the
// exit status it shows as this process's own.
// Usage: node page.mjs PAGE.html [ARGUMENT...] (a page has no command line: arguments are ignored)
// CHROMIUM names the browser, chromium on PATH by default.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { argv, exit, stderr, stdout } from 'node:process';
import { pathToFileURL } from 'node:url';
import { chromiumFlags, chromiumName } from './chromium.mjs';

const seconds = 120;
const profile = mkdtempSync(join(tmpdir(), 'pointer-stride-chromium.'));
const browser = spawnSync(
    chromiumName,
    [
        '--headless=new',
        ...chromiumFlags,
        `--user-data-dir=${profile}`,
        '--dump-dom',
        pathToFileURL(resolve(argv[2])).href,
    ],
    // A page shows its status in a second or so; a Chromium that hangs is ended well before
    // ctest would end the test, and says so.
    { encoding: 'utf8', timeout: seconds * 1000, killSignal: 'SIGKILL' },
);
rmSync(profile, { recursive: true, force: true });

const text = (id) => {
    const found = browser.stdout?.match(new RegExp(`<[a-z]+ id="${id}"[^>]*>([^<]*)<`));
    return (
        found &&
        found[1]
            .replace(/&lt;/g, '<')
            .replace(/&gt;/g, '>')
            .replace(/&nbsp;/g, ' ')
            .replace(/&quot;/g, '"')
            .replace(/&amp;/g, '&')
    );
};
// Its own failures in one line each, as a program's: the browser that did not start, or a page
// that showed no status, with the browser's last words.
if (browser.error?.code === 'ETIMEDOUT') {
    stderr.write(`page.mjs: ${chromiumName} had shown no page after ${seconds} s, and was ended\n`);
    exit(125);
}
if (browser.error) {
    stderr.write(`page.mjs: cannot start ${chromiumName}: ${browser.error.message}\n`);
    exit(125);
}
const status = text('status');
if (browser.status !== 0 || !/^[0-9]+$/.test(status ?? '')) {
    const last = browser.stderr.trim().split('\n').pop();
    stderr.write(`page.mjs: the page showed no exit status${last ? ` (${last})` : ''}\n`);
    exit(125);
}
stdout.write(text('table'));
stderr.write(text('errors'));
process.exitCode = Number(status);
