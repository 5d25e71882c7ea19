// The servers of the pages' checks, benchmarks and screenshots, all on 127.0.0.1, and a run of the
// hosted page's editor.
//   const server = await listen((request, response) => ...); server.url; await server.close();
//   await servePage(bytes): the single-file page at any path; ?without=WebAssembly serves it as
//     a browser without WebAssembly would run it.
//   await serve(folder): the hosted page's folder, as a teacher's static server would serve it:
//     .wasm as application/wasm, and the .gz beside a file in its place where the browser takes
//     gzip; server.asked, what it was asked for, and server.bytes.raw and .sent, the bytes it
//     sent, as stored and as sent.
//   const shown = await runEdit(tab, text, stop): a program put in the editor (a tab of
//     browsers.mjs or puppeteer, the editor open), Compile and run pressed (and, if stop is given,
//     { when, after }, Stop pressed after seconds from the moment the status line begins with
//     when: 'Compiling' or 'Running'), and what the page then shows, with the seconds from the press to
//     the table (tableSeconds) and to the end (seconds), and the longest the page's main thread
//     left a 10 ms timer waiting past its time (longestPause, in seconds); pressed again, once,
//     where the page says Clang stopped short in this browser.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.tar': 'application/x-tar',
    '.txt': 'text/plain',
    '.cpp': 'text/plain',
    '.json': 'application/json',
};

export async function listen(handler) {
    const server = createServer(handler);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () =>
            new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            }),
    };
}

export const servePage = (bytes) =>
    listen((request, response) => {
        response.setHeader('Content-Type', 'text/html; charset=utf-8');
        const without = new URL(request.url, 'http://host').searchParams.get('without') === 'WebAssembly';
        response.end(
            without
                ? bytes.toString().replace('<head>', '<head><script>delete globalThis.WebAssembly;</script>')
                : bytes,
        );
    });

export async function serve(folder) {
    const asked = [];
    const bytes = { raw: 0, sent: 0 };
    const server = await listen((request, response) => {
        const path = new URL(request.url, 'http://host').pathname;
        asked.push(path);
        const file = join(folder, normalize(path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const zipped = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && existsSync(`${file}.gz`);
        const body = readFileSync(zipped ? `${file}.gz` : file);
        bytes.raw += statSync(file).size;
        bytes.sent += body.length;
        response.writeHead(200, {
            'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': body.length,
            ...(zipped ? { 'Content-Encoding': 'gzip' } : {}),
        });
        response.end(body);
    });
    return { ...server, asked, bytes };
}

const pressed = (tab, text, stop) =>
    tab.evaluate(
        async (text, stop) => {
            const code = document.getElementById('code');
            code.value = text;
            code.dispatchEvent(new Event('input'));
            const began = performance.now();
            let ticked = began;
            let longestPause = 0;
            const ticking = setInterval(() => {
                longestPause = Math.max(longestPause, performance.now() - ticked - 10);
                ticked = performance.now();
            }, 10);
            if (stop) {
                const waiting = setInterval(() => {
                    if (document.getElementById('edit-state').textContent.startsWith(stop.when)) {
                        clearInterval(waiting);
                        setTimeout(() => document.getElementById('stop').click(), stop.after * 1000);
                    }
                }, 10);
            }
            // The table comes first, then what the page says of it.
            let tabled = null;
            const printed = new MutationObserver(() => {
                tabled ??= performance.now();
            });
            printed.observe(document.getElementById('table'), { childList: true, characterData: true, subtree: true });
            document.getElementById('compile').click();
            while (document.getElementById('compile').disabled) {
                await new Promise((resolve) => setTimeout(resolve, 10));
            }
            printed.disconnect();
            clearInterval(ticking);
            const words = (selector) => [...document.querySelectorAll(selector)].map((element) => element.textContent);
            // Kept in the page, and handed back as one string: WebKitGTK's driver now and then
            // could not parse a script's result after a long compile (pressedResult reads it).
            window.pressedResult = JSON.stringify({
                seconds: (performance.now() - began) / 1000,
                tableSeconds: ((tabled ?? performance.now()) - began) / 1000,
                longestPause: longestPause / 1000,
                code: code.value,
                state: document.getElementById('edit-state').textContent,
                table: document.getElementById('table').textContent,
                printed: document.getElementById('edit-printed').textContent,
                tableElements: document.getElementById('table').children.length,
                status: document.getElementById('status').textContent,
                diagnostics: document.getElementById('diagnostics').textContent,
                boldLines: words('#line-numbers b'),
                // Each column's type and size as the page words them, and its first element's squares.
                types: [...document.querySelectorAll('#columns > li')].map(
                    (item) => item.querySelector('[data-type]')?.textContent ?? '',
                ),
                sizes: [...document.querySelectorAll('#columns > li')].map(
                    (item) => item.querySelector('[data-size]')?.textContent ?? '',
                ),
                squares: [...document.querySelectorAll('#pictures ol')].map(
                    (list) => list.querySelectorAll('li:first-child i').length,
                ),
                columnWords: [...document.querySelectorAll('#columns > li')].map((item) => item.textContent),
                explained: !document.getElementById('explained').hidden,
                rows: document.getElementById('rows').textContent,
                title: document.title,
                // The page's first words, as a reader has them.
                lead: document.querySelector('main > p').innerText,
            });
            return window.pressedResult;
        },
        text,
        stop,
    );

// What a press showed, as pressed left it in the page, where the driver lost the script's result:
// WebKitGTK's web process may then be busy for a while (its terminated worker still running
// Clang), so it is asked again, for half a minute at most.
async function pressedResult(tab, text, stop) {
    try {
        return JSON.parse(await pressed(tab, text, stop));
    } catch (error) {
        if (!/Could not parse script result/.test(error.message)) {
            throw error;
        }
        console.log(`note: the driver lost the script's result (${error.message}): read again from the page.`);
        for (let tries = 1; ; ++tries) {
            await new Promise((resolve) => setTimeout(resolve, 3000));
            try {
                return JSON.parse(await tab.evaluate(() => window.pressedResult));
            } catch (again) {
                if (tries === 10 || again.name === 'NoSuchSessionError') {
                    throw again;
                }
                console.log(`note: and again (${again.name}: ${again.message || 'no message'})`);
            }
        }
    }
}

// Where the engine could not give Clang what it needed this time (WebKitGTK's has, now and then,
// in runs that pass the next time), the page says so, ends that worker and asks for another press:
// as a learner would, the check presses again, once, and says so.
export async function runEdit(tab, text, stop = null) {
    const shown = await pressedResult(tab, text, stop);
    if (!shown.state.includes('Clang stopped short')) {
        return shown;
    }
    console.log(`note: ${shown.state} Pressed again.`);
    return pressedResult(tab, text, stop);
}
