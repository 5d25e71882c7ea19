// The three browser engines the page is checked in, each behind the same few calls, so that every
// engine's work-arounds are here and nowhere else:
//   const engine = await start('chromium' | 'firefox' | 'webkit', url);
//   const tab = await engine.open(view, { javascript, query }); // or a string: why it cannot
//   await tab.evaluate(fn, ...args); await tab.focus(selector); await tab.hover(selector);
//   tab.requests, tab.errors; await tab.close(); await engine.close();
// A view is { name, width, height, scale, mobile, scheme: 'light' | 'dark', print, forced }.
// Chromium and Firefox ESR are driven by puppeteer-core, Firefox over WebDriver BiDi; WebKitGTK by
// its WebDriver (WebKitWebDriver, which opens MiniBrowser) in an X server of its own (Xvfb).
// CHROMIUM, FIREFOX and WEBKIT_WEBDRIVER name the programs; found on PATH by default.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { env } from 'node:process';
import puppeteer from 'puppeteer-core';
import { chromium_flags, chromium_path, on_path } from './chromium.mjs';

// The program each engine needs, or null where this machine has none.
export function engine_path(name) {
    return {
        chromium: () => chromium_path(),
        firefox: () => on_path(env.FIREFOX || 'firefox-esr') || on_path('firefox'),
        webkit: () => on_path('Xvfb') && on_path(env.WEBKIT_WEBDRIVER || 'WebKitWebDriver'),
    }[name]();
}

// A puppeteer page as a tab, with what it asked for and logged.
async function puppeteer_tab(browser, view) {
    const tab = await browser.newPage();
    const requests = [];
    const errors = [];
    tab.on('request', (request) => request.url().startsWith('data:') ||
        requests.push(request.url()));
    tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    tab.on('pageerror', (error) => errors.push(String(error)));
    await tab.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.scale ??
        1, isMobile: Boolean(view.mobile), hasTouch: Boolean(view.mobile) });
    return { tab, requests, errors };
}

async function chromium(url) {
    const browser = await puppeteer.launch({ executablePath: chromium_path(), headless: true,
        args: chromium_flags });
    return {
        async open(view, options = {}) {
            const { tab, requests, errors } = await puppeteer_tab(browser, view);
            await tab.setJavaScriptEnabled(options.javascript ?? true);
            // puppeteer's own call knows no forced-colors; Chromium's DevTools protocol does.
            const devtools = await tab.createCDPSession();
            await devtools.send('Emulation.setEmulatedMedia', { media: view.print ? 'print' : '',
                features: [{ name: 'prefers-color-scheme', value: view.scheme ?? 'light' },
                    { name: 'forced-colors', value: view.forced ? 'active' : 'none' }] });
            await tab.goto(url + (options.query ?? ''), { waitUntil: 'load' });
            return wrap_puppeteer(tab, requests, errors);
        },
        close: () => browser.close(),
    };
}

// Firefox over BiDi takes a colour scheme, forced colours and no script only as preferences, set
// when it starts, so there is one Firefox for each such set; it cannot show print media. It logs
// the favicon from data: as a request, which it is not: what is in the page is left out of the
// log, for both puppeteer's engines.
async function firefox(url) {
    const browsers = new Map();
    const launch = async (prefs) => {
        const key = JSON.stringify(prefs);
        if (!browsers.has(key)) {
            browsers.set(key, await puppeteer.launch({ browser: 'firefox', headless: true,
                executablePath: engine_path('firefox'), extraPrefsFirefox: prefs }));
        }
        return browsers.get(key);
    };
    return {
        async open(view, options = {}) {
            if (view.print) {
                return 'Firefox over WebDriver BiDi cannot show print media';
            }
            const browser = await launch({
                'layout.css.prefers-color-scheme.content-override': view.scheme === 'dark' ? 0 : 1,
                'browser.display.document_color_use': view.forced ? 2 : 0,
                'javascript.enabled': options.javascript ?? true,
            });
            const { tab, requests, errors } = await puppeteer_tab(browser, view);
            await tab.goto(url + (options.query ?? ''), { waitUntil: 'load' });
            return wrap_puppeteer(tab, requests, errors);
        },
        close: () => Promise.all([...browsers.values()].map((browser) => browser.close())),
    };
}

function wrap_puppeteer(tab, requests, errors) {
    return {
        requests, errors,
        evaluate: (fn, ...args) => tab.evaluate(fn, ...args),
        focus: (selector) => tab.focus(selector),
        hover: (selector) => tab.hover(selector),
        close: () => tab.close(),
    };
}

// A free port on the loopback interface.
const free_port = () => new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
    });
});

// WebKitGTK over classic WebDriver: MiniBrowser in an Xvfb display, one MiniBrowser per colour
// scheme and script setting (its --dark-mode and --enable-javascript), a window no narrower than
// MiniBrowser's 447 px, so narrower views are drawn in a frame of their width, as a phone's
// screen is the width its page lays out to. It has no print media, forced colours or device
// scale, and no log of requests or console; a table row takes no pointer, so the pointer goes to
// the row's first cell; a frame takes the focus only from input, so a click comes first.
async function webkit(url) {
    const display = `:${90 + Math.floor(Math.random() * 900)}`;
    const xvfb = spawn(on_path('Xvfb'), [display, '-screen', '0', '1920x1200x24', '-nolisten',
        'tcp'], { stdio: 'ignore' });
    const port = await free_port();
    // The driver, MiniBrowser and its web process in a process group of their own, which goes
    // with this process however it ends: a check that fails by a throw does not close the engine,
    // and a web process left behind may go on running a program the page has stopped.
    const driver = spawn(engine_path('webkit'), [`--port=${port}`, '--host=127.0.0.1'],
        { stdio: 'ignore', detached: true, env: { ...env, DISPLAY: display, GDK_BACKEND: 'x11' } });
    const kill = () => {
        try {
            process.kill(-driver.pid, 'SIGKILL');
        } catch {
            // gone already
        }
        xvfb.kill();
    };
    process.on('exit', kill);
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, path, body) => {
        for (let tries = 0; ; ++tries) {
            try {
                const response = await fetch(`${base}${path}`, { method,
                    headers: { 'Content-Type': 'application/json' },
                    body: body && JSON.stringify(body) });
                const { value } = await response.json();
                if (!response.ok) {
                    throw new Error(`WebDriver ${path}: ${value?.error} ${value?.message ?? response.status}`);
                }
                return value;
            } catch (error) {
                // The driver takes a moment to listen.
                if (tries > 50 || error.message.startsWith('WebDriver')) {
                    throw error;
                }
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
        }
    };
    // The driver holds one session at a time: a view with other settings ends the last one.
    let current = { key: null, id: null };
    const end = () => current.id && call('DELETE', `/session/${current.id}`).catch(() => {});
    const session = async (args) => {
        const key = args.join(' ');
        if (current.key !== key) {
            await end();
            // A script may take its time (the hosted page compiles a program in one), on a busy
            // machine too: longer than WebDriver's 30 s.
            const { sessionId } = await call('POST', '/session', { capabilities: {
                firstMatch: [{}], alwaysMatch: { timeouts: { script: 600000 },
                    'webkitgtk:browserOptions': { args: ['--automation', ...args] } } } });
            current = { key, id: sessionId };
        }
        return current.id;
    };
    const smallest = 447;
    return {
        async open(view, options = {}) {
            if (view.print || view.forced) {
                return `WebKitGTK's WebDriver cannot show ${view.print ? 'print media' :
                    'forced colours'}`;
            }
            const id = await session([...(view.scheme === 'dark' ? ['--dark-mode'] : []),
                `--enable-javascript=${options.javascript ?? true}`]);
            const at = (path) => `/session/${id}${path}`;
            const framed = view.width < smallest;
            let frame = null;
            await call('POST', at('/window/rect'), { width: Math.max(view.width, smallest) + 40,
                height: view.height + 140 });
            await call('POST', at('/url'), { url: framed ? 'about:blank' : url + (options.query ?? '') });
            if (framed) {
                // The frame fills the window's top left, as the page would fill a phone's screen.
                await call('POST', at('/execute/sync'), { script: `document.body.style.margin = 0;
                    const frame = document.createElement('iframe');
                    frame.style = 'border: 0; width: ${view.width}px; height: ${view.height}px';
                    frame.src = arguments[0];
                    return new Promise((resolve) => {
                        frame.onload = resolve;
                        document.body.append(frame);
                    }).then(() => null);`, args: [url + (options.query ?? '')] });
                frame = await call('POST', at('/element'), { using: 'css selector',
                    value: 'iframe' });
                await call('POST', at('/frame'), { id: frame });
            } else {
                // The window's frame and toolbar take some of it: make the page's own width right.
                const inner = await call('POST', at('/execute/sync'), { script:
                    'return [innerWidth, innerHeight];', args: [] });
                await call('POST', at('/window/rect'), { width: view.width + 40 + view.width -
                    inner[0], height: view.height + 140 + view.height - inner[1] });
            }
            return {
                requests: null, errors: null,
                evaluate: (fn, ...args) => call('POST', at('/execute/async'), {
                    script: `const done = arguments[arguments.length - 1];
                        Promise.resolve((${fn}).apply(null, [...arguments].slice(0, -1)))
                            .then(done, (error) => done({ error: String(error) }));`,
                    args }),
                focus: async (selector) => {
                    if (frame) {
                        // A frame takes the focus only from input, as a tap gives it on a
                        // phone: a click on the page's heading, then the script's focus.
                        const heading = await call('POST', at('/element'), {
                            using: 'css selector', value: 'h1' });
                        await call('POST', at(`/element/${Object.values(heading)[0]}/click`), {});
                    }
                    await call('POST', at('/execute/sync'), { script:
                        'document.querySelector(arguments[0]).focus();', args: [selector] });
                },
                hover: async (selector) => {
                    // As puppeteer's hover does, into view first.
                    const target = await call('POST', at('/execute/sync'), { script: `let e =
                        document.querySelector(arguments[0]);
                        e = e.tagName === 'TR' ? e.cells[0] : e;
                        e.scrollIntoView({ block: 'nearest' });
                        return e;`, args: [selector] });
                    await call('POST', at('/actions'), { actions: [{ type: 'pointer', id: 'mouse',
                        actions: [{ type: 'pointerMove', duration: 0, origin: target, x: 0,
                            y: 0 }] }] });
                },
                close: async () => {
                    if (framed) {
                        await call('POST', at('/frame'), { id: null });
                    }
                },
            };
        },
        async close() {
            await end();
            kill();
            process.off('exit', kill);
        },
    };
}

export const start = (name, url) => ({ chromium, firefox, webkit }[name](url));
