// Writes the compiler's resources trimmed to what compiling C++ for WASI needs: the headers that
// the C++ standard library's headers reach, as the compiler itself finds them; all of the C
// library's headers, which a program may name one by one; and the static libraries and start
// files that a program links. Shared libraries (nothing here links dynamically), the profiling
// runtime, C++ module sources and other targets' headers go. The archive is written as the
// compiler reads it, each folder named before what it holds, each entry dated as npm's archive
// dates it and owned by root, so that the same compiler always makes the same bytes.
// Usage: node trim.mjs RESOURCES.tar OUTPUT.tar
import { runClang } from '@yowasp/clang';
import { createTar, parseTar } from 'nanotar';
import { readFileSync, writeFileSync } from 'node:fs';

const [resources, output] = process.argv.slice(2);
const entries = parseTar(readFileSync(resources));
const libcxx = 'include/c++/v1/';
let headers = entries
    .filter((entry) => entry.type !== 'directory')
    .map((entry) => entry.name)
    .filter(
        (name) =>
            name.startsWith(libcxx) &&
            !name.slice(libcxx.length).includes('/') &&
            !name.slice(libcxx.length).startsWith('_'),
    )
    .map((name) => name.slice(libcxx.length));
// A header that cannot compile for WASI (setjmp, signals) says so with #error: it is left out of
// the probe, and what only it reaches goes.
let reached;
for (;;) {
    let said = '';
    const stderr = (bytes) => {
        if (bytes) said += new TextDecoder().decode(bytes);
    };
    try {
        const out = await runClang(
            ['clang++', '-std=c++17', '-M', '-MF', 'deps', 'probe.cpp'],
            { 'probe.cpp': headers.map((name) => `#include <${name}>\n`).join('') },
            { stderr, decodeASCII: false, fetchProgress: () => {} },
        );
        reached = new Set(
            new TextDecoder()
                .decode(out.deps)
                .split(/[\s\\]+/)
                .filter((path) => path.startsWith('/usr/'))
                .map((path) => path.slice('/usr/'.length)),
        );
        break;
    } catch (error) {
        const failed = new Set(
            [...said.matchAll(/^In file included from probe\.cpp:(\d+):/gm)].map((match) => Number(match[1]) - 1),
        );
        if (failed.size === 0) {
            throw new Error(`the probe failed: ${said || error}`);
        }
        headers = headers.filter((name, line) => !failed.has(line));
    }
}

function kept(path) {
    if (path.startsWith('include/wasm32-wasip1/')) {
        return true;
    }
    if (path.startsWith('include/')) {
        return reached.has(path);
    }
    return path.startsWith('lib/') && /\.(a|o)$/.test(path) && !path.includes('clang_rt.profile');
}

const files = entries.filter((entry) => entry.type !== 'directory' && kept(entry.name));
const folders = new Set(
    files.flatMap((file) =>
        file.name
            .split('/')
            .slice(0, -1)
            .map((part, at, parts) => parts.slice(0, at + 1).join('/')),
    ),
);
// nanotar reads a time in seconds and writes one given in milliseconds.
const dated = new Map(entries.map((entry) => [entry.name, (entry.attrs?.mtime ?? 0) * 1000]));
const attrs = (name, mode) => ({ mtime: dated.get(name) ?? 0, uid: 0, gid: 0, user: '', group: '', mode });
const written = [...folders]
    .map((name) => ({ name, attrs: attrs(name, '755') }))
    .concat(files.map((file) => ({ name: file.name, data: file.data, attrs: attrs(file.name, '644') })))
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
writeFileSync(output, createTar(written));
console.log(`kept ${files.length} of ${entries.filter((e) => e.type !== 'directory').length} files`);
