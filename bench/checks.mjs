// Measures what the hosted page's own checks cost a learner's program, in one run: four loops
// (10^8 additions, an array summed through a pointer, a walk down a linked list, 10^8 calls of a
// function), each compiled by the hosted folder's Clang with the command the page shows and
// guarded as the page runs it (guard.js: the stop's counts and the address checks), the same
// unguarded (the compiler's null-pointer check only), and with neither; then each run seven times
// under Node's WASI, the three in turn, with the page's hooks. Prints the medians and each
// against the last as a ratio.
// Usage: node bench/checks.mjs [FOLDER] (build/web/pointer-stride-*-web-host by default)
import { openSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { argv } from 'node:process';
import { WASI } from 'node:wasi';
import { median } from '../tests/browser/checks.mjs';

const folder = resolve(
    argv[2] ??
        join(
            'build/web',
            readdirSync('build/web').find((name) => /^pointer-stride-.*-web-host$/.test(name)),
        ),
);
const { runClang } = await import(join(folder, 'clang/bundle.js'));
const { guarded } = await import(join(folder, 'guard.js'));
const stop = readFileSync(join(folder, 'stop.cpp'), 'utf8');
const shown = /<code id="command">(.*?)<\/code>/s.exec(readFileSync(join(folder, 'index.html'), 'utf8'))[1];
const command = shown
    .replace(/<[^>]*>/g, '')
    .trim()
    .split(/\s+/);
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
    const files = await runClang(
        words,
        { 'main.cpp': source, 'stop.cpp': stop },
        { stdout: () => {}, stderr: () => {} },
    );
    return files['main.wasm'];
}

// One run, in milliseconds, what it prints thrown away.
const discarded = openSync('/dev/null', 'w');
async function timed(module) {
    const wasi = new WASI({ version: 'preview1', returnOnExit: true, stdout: discarded });
    const hooks = { running() {}, out_of_memory() {}, null_pointer() {}, null_address() {} };
    const instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: wasi.wasiImport,
        pointer_stride: hooks,
    });
    const start = performance.now();
    wasi.start(instance);
    return performance.now() - start;
}

for (const [name, source] of Object.entries(programs)) {
    const checked = await compiled(command, source);
    const modules = {
        'as the page runs it': new WebAssembly.Module(guarded(checked)),
        'unguarded': new WebAssembly.Module(checked),
        'neither': new WebAssembly.Module(await compiled(unchecked, source)),
    };
    const times = Object.fromEntries(Object.keys(modules).map((how) => [how, []]));
    for (let round = 0; round < 7; ++round) {
        for (const [how, module] of Object.entries(modules)) {
            times[how].push(await timed(module));
        }
    }
    const floor = median(times.neither);
    console.log(name);
    for (const [how, each] of Object.entries(times)) {
        const middle = median(each);
        console.log(`  ${how}: ${middle.toFixed(0)} ms, ${(middle / floor).toFixed(2)} times`);
    }
}
