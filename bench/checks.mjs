// Measures what the hosted page's own checks cost a learner's program, in one run: four loops
// (10^8 additions, an array summed through a pointer, a walk down a linked list, 10^8 calls of a
// function), each compiled by the hosted folder's Clang with the command the page shows and
// guarded as the page runs it (guard.js: the stop's counts and the address checks), the same
// unguarded (the compiler's null-pointer check only), and with neither; then each run seven times,
// the three in turn, with the page's hooks, under Node's WASI or in the browser ENGINE names
// (chromium, firefox or webkit). Prints the medians and each against the last as a ratio.
// Usage: [ENGINE=firefox] node bench/checks.mjs [FOLDER] (build/web/pointer-stride-*-web-host by
// default; needs npm ci for an engine)
import { openSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { argv, env } from 'node:process';
import { WASI } from 'node:wasi';
import { start } from '../tests/browser/browsers.mjs';
import { median } from '../tests/browser/checks.mjs';
import { serve } from '../tests/browser/serve.mjs';

const folder = resolve(
    argv[2] ??
        join(
            'build/web',
            readdirSync('build/web').find((name) => /^pointer-stride-.*-web-host$/.test(name)),
        ),
);
const { runClang } = await import(join(folder, 'clang/bundle.js'));
const { guarded } = await import(join(folder, 'guard.js'));
const { terminable } = await import(join(folder, 'terminable.js'));
const page = readFileSync(join(folder, 'index.html'), 'utf8');
// The words of one of the page's commands, as the page shows them.
const shown = (id) =>
    new RegExp(`<code id="${id}">(.*?)</code>`, 's')
        .exec(page)[1]
        .replace(/<[^>]*>/g, '')
        .trim()
        .split(/\s+/);
const command = shown('command');
// stop.o, made as the page makes it, once.
const { 'stop.o': stop } = await runClang(
    shown('stop-command'),
    { 'stop.cpp': readFileSync(join(folder, 'stop.cpp'), 'utf8') },
    { stdout: () => {}, stderr: () => {} },
);
const unchecked = command.filter((word) => !['-fsanitize=null', '-fno-sanitize-recover=null'].includes(word));

const programs = {
    '10^8 additions': `#include <cstdio>
int main()
{
    unsigned total = 0;
    for (unsigned n = 0; n < 100000000; ++n) {
        total += n ^ (total >> 3);
    }
    std::printf("%u\\n", total);
}
`,
    'an array through a pointer': `#include <cstdio>
static int values[1 << 16];
[[gnu::noinline]] long sum(const int* p, int n)
{
    long total = 0;
    for (int i = 0; i < n; ++i) {
        total += p[i] * (i & 7);
    }
    return total;
}
int main()
{
    for (int i = 0; i < (1 << 16); ++i) {
        values[i] = i;
    }
    long total = 0;
    for (int round = 0; round < 1500; ++round) {
        total += sum(values + (round & 15), (1 << 16) - 16);
    }
    std::printf("%ld\\n", total);
}
`,
    'a linked list': `#include <cstdio>
struct Node {
    Node* next;
    int value;
};
static Node nodes[1 << 16];
int main()
{
    for (int i = 0; i < (1 << 16); ++i) {
        nodes[i].next = &nodes[(i * 40503 + 1) & 0xffff];
        nodes[i].value = i;
    }
    long total = 0;
    Node* at = &nodes[0];
    for (long step = 0; step < 100000000; ++step) {
        total += at->value;
        at = at->next;
    }
    std::printf("%ld\\n", total);
}
`,
    '10^8 calls': `#include <cstdio>
[[gnu::noinline]] unsigned step(unsigned x)
{
    return x * 2654435761u + 1;
}
int main()
{
    unsigned x = 0;
    for (unsigned n = 0; n < 100000000; ++n) {
        x = step(x);
    }
    std::printf("%u\\n", x);
}
`,
};

async function compiled(words, source) {
    const files = await runClang(words, { 'main.cpp': source, 'stop.o': stop }, { stdout: () => {}, stderr: () => {} });
    return files['main.wasm'];
}

// Each of the modules run in turn, rounds times, what it prints thrown away: the times of each,
// in milliseconds. Under Node's WASI; or where ENGINE names one, in that browser, in a page of the
// folder, under the WASI shim the page runs programs under.
const rounds = 7;
// The program's running as the page's does its work (its deadline aside); the others end a run.
const hooks = { running: terminable, out_of_memory() {}, null_pointer() {}, null_address() {} };
const discarded = openSync('/dev/null', 'w');
async function timedInNode(modules) {
    const compiledModules = Object.entries(modules).map(([how, bytes]) => [how, new WebAssembly.Module(bytes)]);
    const times = Object.fromEntries(compiledModules.map(([how]) => [how, []]));
    for (let round = 0; round < rounds; ++round) {
        for (const [how, module] of compiledModules) {
            const wasi = new WASI({ version: 'preview1', returnOnExit: true, stdout: discarded });
            const instance = await WebAssembly.instantiate(module, {
                wasi_snapshot_preview1: wasi.wasiImport,
                pointer_stride: hooks,
            });
            const start = performance.now();
            wasi.start(instance);
            times[how].push(performance.now() - start);
        }
    }
    return times;
}

const engineName = env.ENGINE || null;
const server = engineName ? await serve(folder) : null;
const engine = server ? await start(engineName, server.url) : null;
const tab = engine ? await engine.open({ name: 'desktop', width: 1280, height: 900 }) : null;
const timedInEngine = (modules) =>
    tab.evaluate(
        async (texts, rounds) => {
            const { ConsoleStdout, File, OpenFile, WASI } = await import(new URL('shim/index.js', location.href));
            const { terminable } = await import(new URL('terminable.js', location.href));
            const hooks = { running: terminable, out_of_memory() {}, null_pointer() {}, null_address() {} };
            const compiledModules = await Promise.all(
                Object.entries(texts).map(async ([how, text]) => [
                    how,
                    await WebAssembly.compile(Uint8Array.from(atob(text), (c) => c.charCodeAt(0))),
                ]),
            );
            const times = Object.fromEntries(compiledModules.map(([how]) => [how, []]));
            for (let round = 0; round < rounds; ++round) {
                for (const [how, module] of compiledModules) {
                    const quiet = () => new ConsoleStdout(() => {});
                    const wasi = new WASI([], [], [new OpenFile(new File([])), quiet(), quiet()]);
                    const instance = await WebAssembly.instantiate(module, {
                        wasi_snapshot_preview1: wasi.wasiImport,
                        pointer_stride: hooks,
                    });
                    const start = performance.now();
                    wasi.start(instance);
                    times[how].push(performance.now() - start);
                }
            }
            return times;
        },
        Object.fromEntries(Object.entries(modules).map(([how, bytes]) => [how, Buffer.from(bytes).toString('base64')])),
        rounds,
    );

console.log(`in ${engineName ?? `Node ${process.version}`}, medians of ${rounds} runs each:`);
for (const [name, source] of Object.entries(programs)) {
    const checked = await compiled(command, source);
    const modules = {
        'as the page runs it': guarded(checked),
        'unguarded': checked,
        'neither': await compiled(unchecked, source),
    };
    const times = await (engine ? timedInEngine(modules) : timedInNode(modules));
    const floor = median(times.neither);
    console.log(name);
    for (const how of Object.keys(modules)) {
        const middle = median(times[how]);
        console.log(`  ${how}: ${middle.toFixed(0)} ms, ${(middle / floor).toFixed(2)} times`);
    }
}
await engine?.close();
await server?.close();
