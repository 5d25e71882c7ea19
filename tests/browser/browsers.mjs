// The three browser engines the page is checked in, each behind the same few calls, so that every
// engine's work-arounds are here and nowhere else:
//   const engine = await start('chromium' | 'firefox' | 'webkit', url);
//   const tab = await engine.open(view, { javascript, query, room }); // or a string: why it cannot
//   await tab.evaluate(fn, ...args); await tab.focus(selector); await tab.hover(selector);
//   tab.requests, tab.errors; await tab.close(); engine.cpuThreads(); await engine.close();
// engine.cpuThreads() is the processor time that each of the engine's threads has used so far;
// await cpuIn(engine, seconds), what they use in the next few seconds.
// A view is { name, width, height, scale, mobile, scheme: 'light' | 'dark', print, forced }. room
// is the bytes the engine lets the page's origin keep (as on a disk nearly full); its own by default.
// Chromium and Firefox ESR are driven by puppeteer-core, Firefox over WebDriver BiDi; WebKitGTK by
// its WebDriver (WebKitWebDriver, which opens MiniBrowser) through selenium-webdriver, in an X
// server of its own (Xvfb).
// CHROMIUM, FIREFOX and WEBKIT_WEBDRIVER name the programs; found on PATH by default.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { constants } from 'node:os';
import { env, exit } from 'node:process';
import puppeteer from 'puppeteer-core';
import { Builder, By, Capabilities } from 'selenium-webdriver';
import { waitForServer } from 'selenium-webdriver/http/util.js';
import { chromiumFlags, chromiumPath, onPath } from '../../cmake/runners/chromium.mjs';
import { engineNames, older, oldest } from './versions.mjs';

// The program each engine needs, or null where this machine has none.
export function enginePath(name) {
    return {
        chromium: () => chromiumPath(),
        firefox: () => onPath(env.FIREFOX || 'firefox-esr') || onPath('firefox'),
        webkit: () => onPath('Xvfb') && onPath(env.WEBKIT_WEBDRIVER || 'WebKitWebDriver'),
    }[name]();
}

// An engine older than the checks support ends the check as skipped, saying which version it
// found: with the status tests/CMakeLists.txt gives ctest as SKIP_RETURN_CODE.
const skipStatus = 77;
function refuseOlder(name, version) {
    if (older(version, oldest[name])) {
        console.log(
            `skipped: every check in ${engineNames[name]}: this is ${engineNames[name]} ${version}, and the oldest these checks support is ${oldest[name]}`,
        );
        exit(skipStatus);
    }
}

// A puppeteer page as a tab, with what it asked for and logged.
async function puppeteerTab(browser, view) {
    const tab = await browser.newPage();
    const requests = [];
    const errors = [];
    tab.on('request', (request) => request.url().startsWith('data:') || requests.push(request.url()));
    tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    tab.on('pageerror', (error) => errors.push(String(error)));
    await tab.setViewport({
        width: view.width,
        height: view.height,
        deviceScaleFactor: view.scale ?? 1,
        isMobile: Boolean(view.mobile),
        hasTouch: Boolean(view.mobile),
    });
    return { tab, requests, errors };
}

// A Chromium tab's media: print or screen, the colour scheme and forced colours, in one call of
// Chromium's DevTools protocol. puppeteer's own calls know no forced-colors, and its
// emulateMediaType and emulateMediaFeatures each clear what the other set.
export async function emulateMedia(tab, { print = false, scheme = 'light', forced = false }) {
    const devtools = await tab.createCDPSession();
    await devtools.send('Emulation.setEmulatedMedia', {
        media: print ? 'print' : '',
        features: [
            { name: 'prefers-color-scheme', value: scheme },
            { name: 'forced-colors', value: forced ? 'active' : 'none' },
        ],
    });
}

// A process's name and the fields of its stat line after the name, as Linux's /proc gives them.
const stat = (path) => {
    const text = readFileSync(path, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return { name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')), fields };
};

// The processes that descend from root, root among them, by their ids.
export function descendants(root) {
    const parents = new Map();
    for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            parents.set(Number(entry), Number(stat(`/proc/${entry}/stat`).fields[1]));
        } catch {
            // gone meanwhile
        }
    }
    const ours = (pid) => pid === root || (pid > 1 && parents.has(pid) && ours(parents.get(pid)));
    return [...parents.keys()].filter(ours);
}

// The processor time, in seconds, that each thread of a process and all that descend from it
// has used, as the kernel counts it, by "pid/tid", but for the threads that draw the page: a
// program left running is a script's or worker's thread, and drawing is not. (WebKitGTK under
// Xvfb sometimes draws the page again and again for a while, a core's worth on Mesa's software
// renderer, llvmpipe.) By thread, since an ended worker's thread takes its time with it.
const ticksPerSecond = 100;
const drawing = /^(llvmpipe-\d+|.*Compositor.*)$/;
export function cpuThreads(root, threads = new Map()) {
    for (const pid of descendants(root)) {
        try {
            for (const thread of readdirSync(`/proc/${pid}/task`)) {
                const { name, fields } = stat(`/proc/${pid}/task/${thread}/stat`);
                if (!drawing.test(name)) {
                    threads.set(`${pid}/${thread}`, (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
                }
            }
        } catch {
            // gone meanwhile
        }
    }
    return threads;
}

// The processor time an engine's threads use in the next few seconds, read every tenth of a
// second, so that a thread that ends meanwhile, a worker's, counts up to its last reading.
export async function cpuIn(engine, seconds) {
    const before = engine.cpuThreads();
    const last = new Map(before);
    for (let tenths = Math.round(seconds * 10); tenths > 0; --tenths) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        for (const [thread, time] of engine.cpuThreads()) {
            last.set(thread, time);
        }
    }
    let used = 0;
    for (const [thread, time] of last) {
        used += time - (before.get(thread) ?? 0);
    }
    return used;
}

async function chromium(url) {
    const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args: chromiumFlags });
    return {
        async open(view, options = {}) {
            const { tab, requests, errors } = await puppeteerTab(browser, view);
            await tab.setJavaScriptEnabled(options.javascript ?? true);
            await emulateMedia(tab, view);
            if (options.room !== undefined) {
                await (
                    await tab.createCDPSession()
                ).send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: options.room });
            }
            await tab.goto(url + (options.query ?? ''), { waitUntil: 'load' });
            return wrapPuppeteer(tab, requests, errors);
        },
        cpuThreads: () => cpuThreads(browser.process().pid),
        close: () => browser.close(),
    };
}

// Firefox over BiDi takes a colour scheme, forced colours and no script only as preferences, set
// when it starts, so there is one Firefox for each such set; it cannot show print media. It logs
// the favicon from data: as a request, which it is not: what is in the page is left out of the
// log, for both puppeteer's engines.
async function firefox(url) {
    // "Mozilla Firefox 153.9.0esr"
    refuseOlder(
        'firefox',
        execFileSync(enginePath('firefox'), ['--version'], { encoding: 'utf8' }).trim().split(' ').pop(),
    );
    const browsers = new Map();
    const launch = async (prefs) => {
        const key = JSON.stringify(prefs);
        if (!browsers.has(key)) {
            browsers.set(
                key,
                await puppeteer.launch({
                    browser: 'firefox',
                    headless: true,
                    executablePath: enginePath('firefox'),
                    extraPrefsFirefox: prefs,
                }),
            );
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
                ...(options.room === undefined
                    ? {}
                    : { 'dom.quotaManager.temporaryStorage.fixedLimit': Math.floor(options.room / 1024) }),
            });
            const { tab, requests, errors } = await puppeteerTab(browser, view);
            await tab.goto(url + (options.query ?? ''), { waitUntil: 'load' });
            return wrapPuppeteer(tab, requests, errors);
        },
        cpuThreads: () =>
            [...browsers.values()].reduce((threads, browser) => cpuThreads(browser.process().pid, threads), new Map()),
        close: () => Promise.all([...browsers.values()].map((browser) => browser.close())),
    };
}

function wrapPuppeteer(tab, requests, errors) {
    return {
        requests,
        errors,
        evaluate: (fn, ...args) => tab.evaluate(fn, ...args),
        focus: (selector) => tab.focus(selector),
        hover: (selector) => tab.hover(selector),
        close: () => tab.close(),
    };
}

// A free port on the loopback interface.
const freePort = () =>
    new Promise((resolve) => {
        const probe = createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });

// An X server of its own, on the first free display, which Xvfb picks and names on a pipe.
async function xServer() {
    const xvfb = spawn(onPath('Xvfb'), ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let said = '';
    for await (const bytes of xvfb.stdio[3]) {
        said += bytes;
        if (said.includes('\n')) {
            break;
        }
    }
    if (!/^\d+\n/.test(said)) {
        throw new Error(`Xvfb named no display: ${JSON.stringify(said)}`);
    }
    return { display: `:${said.trim()}`, close: () => xvfb.kill() };
}

// WebKitGTK over classic WebDriver, through selenium-webdriver: MiniBrowser in an Xvfb display,
// one MiniBrowser per colour scheme and script setting (its --dark-mode and --enable-javascript),
// a window no narrower than MiniBrowser's 447 px, so narrower views are drawn in a frame of their
// width, as a phone's screen is the width its page lays out to. It has no print media, forced
// colours or device scale, and no log of requests and console; a table row takes no pointer, so
// the pointer goes to the row's first cell; a frame takes the focus only from input, so a click
// comes first.
async function webkit(url) {
    const x = await xServer();
    // The driver, MiniBrowser and its web process in a process group of their own, which goes
    // with this process however it ends: a check that fails by a throw or runs out of time does
    // not close the engine.
    let driver = null;
    const killDriver = () => {
        try {
            process.kill(-driver.pid, 'SIGKILL');
        } catch {
            // gone already
        }
    };
    const kill = () => {
        killDriver();
        x.close();
    };
    process.on('exit', kill);
    // Ended by a signal, this process runs no exit handler unless it exits on it.
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
        process.once(signal, () => process.exit(128 + constants.signals[signal]));
    }
    let server;
    const startDriver = async () => {
        const port = await freePort();
        driver = spawn(enginePath('webkit'), [`--port=${port}`, '--host=127.0.0.1'], {
            stdio: 'ignore',
            detached: true,
            env: { ...env, DISPLAY: x.display, GDK_BACKEND: 'x11' },
        });
        server = `http://127.0.0.1:${port}`;
        await waitForServer(server, 60000);
    };
    await startDriver();
    // A new session, in a minute at most: now and then the driver waits on a MiniBrowser that
    // never came up, with no end. Then the driver and all it started go, and a new driver is
    // asked once more.
    const newSession = async (capabilities) => {
        for (let tries = 1; ; ++tries) {
            let timer;
            const late = new Promise((resolve) => {
                timer = setTimeout(resolve, 60000);
            });
            const building = new Builder().usingServer(server).withCapabilities(capabilities).build();
            const browser = await Promise.race([building, late]);
            clearTimeout(timer);
            if (browser) {
                return browser;
            }
            building.catch(() => {});
            if (tries === 2) {
                throw new Error('WebKitWebDriver started no MiniBrowser in a minute, twice');
            }
            console.log('WebKitWebDriver started no MiniBrowser in a minute: the driver is started afresh');
            killDriver();
            await startDriver();
        }
    };
    // The driver holds one session at a time: a view with other settings ends the last one.
    let current = { key: null, session: null };
    // A session's end waits for its MiniBrowser to be gone (ten seconds at most): once a new
    // session's MiniBrowser never came up, perhaps as it was started while the last was closing.
    const end = async () => {
        await current.session?.quit().catch(() => {});
        current = { key: null, session: null };
        for (let waited = 0; waited < 100 && descendants(driver.pid).length > 1; ++waited) {
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    };
    const session = async (args) => {
        const key = args.join(' ');
        if (current.key !== key) {
            await end();
            const capabilities = new Capabilities()
                .setBrowserName('MiniBrowser')
                .set('webkitgtk:browserOptions', { args: ['--automation', ...args] });
            const browser = await newSession(capabilities);
            refuseOlder('webkit', (await browser.getCapabilities()).get('browserVersion'));
            // A script may take its time (the hosted page compiles a program in one), on a busy
            // machine too: longer than WebDriver's 30 s.
            await browser.manage().setTimeouts({ script: 600000 });
            current = { key, session: browser };
        }
        return current.session;
    };
    const smallest = 447;
    return {
        async open(view, options = {}) {
            if (view.print || view.forced) {
                return `WebKitGTK's WebDriver cannot show ${view.print ? 'print media' : 'forced colours'}`;
            }
            if (options.room !== undefined) {
                return "WebKitGTK's WebDriver cannot set the room a page may keep";
            }
            const browser = await session([
                ...(view.scheme === 'dark' ? ['--dark-mode'] : []),
                `--enable-javascript=${options.javascript ?? true}`,
            ]);
            const address = url + (options.query ?? '');
            const framed = view.width < smallest;
            const window = browser.manage().window();
            await window.setRect({ width: Math.max(view.width, smallest) + 40, height: view.height + 140 });
            await browser.get(framed ? 'about:blank' : address);
            if (framed) {
                // The frame fills the window's top left, as the page would fill a phone's screen.
                await browser.executeAsyncScript(
                    (address, width, height, done) => {
                        document.body.style.margin = 0;
                        const frame = document.createElement('iframe');
                        frame.style = `border: 0; width: ${width}px; height: ${height}px`;
                        frame.src = address;
                        frame.onload = () => done();
                        document.body.append(frame);
                    },
                    address,
                    view.width,
                    view.height,
                );
                await browser.switchTo().frame(await browser.findElement(By.css('iframe')));
            } else {
                // The window's frame and toolbar take some of it: make the page's own width right.
                const [width, height] = await browser.executeScript(() => [innerWidth, innerHeight]);
                await window.setRect({
                    width: view.width + 40 + view.width - width,
                    height: view.height + 140 + view.height - height,
                });
            }
            return {
                requests: null,
                errors: null,
                evaluate: (fn, ...args) =>
                    browser.executeAsyncScript(
                        `const done = arguments[arguments.length - 1];
                        Promise.resolve((${fn}).apply(null, [...arguments].slice(0, -1)))
                            .then(done, (error) => done({ error: String(error) }));`,
                        ...args,
                    ),
                focus: async (selector) => {
                    if (framed) {
                        // A frame takes the focus only from input, as a tap gives it on a phone:
                        // a click on the page's heading, then the script's focus.
                        await browser.findElement(By.css('h1')).click();
                    }
                    await browser.executeScript((selector) => document.querySelector(selector).focus(), selector);
                },
                hover: async (selector) => {
                    // As puppeteer's hover does, into view first.
                    const target = await browser.executeScript((selector) => {
                        let element = document.querySelector(selector);
                        element = element.tagName === 'TR' ? element.cells[0] : element;
                        element.scrollIntoView({ block: 'nearest' });
                        return element;
                    }, selector);
                    await browser.actions().move({ origin: target, x: 0, y: 0, duration: 0 }).perform();
                },
                close: async () => {
                    if (framed) {
                        await browser.switchTo().defaultContent();
                    }
                },
            };
        },
        cpuThreads: () => cpuThreads(driver.pid),
        async close() {
            await end();
            kill();
            process.off('exit', kill);
        },
    };
}

export const start = (name, url) => ({ chromium, firefox, webkit })[name](url);
