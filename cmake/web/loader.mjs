// Rewrites @yowasp/clang's loader in two places. Where it counts the compiler's bytes as they
// come: it wraps each response in a new one, made from a stream, which has no URL, so that no
// engine keeps the code it compiled from it, and every visit compiles Clang again. Counted on a
// clone, the response the engine compiles is the fetched one, with its URL. And where it starts
// Clang's module, which stoppable.mjs has made to import env.log_execution: it gets the count of
// stoppable.wat, whose tick is the folder's terminable.js, imported here: it lets each engine end
// a terminated worker at once (a call from WebAssembly into JavaScript alone does not). A loader
// that no longer holds the code this rewrites fails here, naming it, rather than serve a compiler
// that is never kept or does not start.
// Usage: node loader.mjs bundle.js stoppable.wasm
import { readFileSync, writeFileSync } from 'node:fs';
import { argv, exit } from 'node:process';

const wrapped = `fetchFn = (input, init) => fetch_default(input, init).then((response) => {
        return new Response(response.body.pipeThrough(new TransformStream({
          transform(chunk, controller) {
            controller.enqueue(chunk);
            status.doneLength += chunk.length;
            fetchProgress(status);
          }
        })), response);
      });`;
const counted = `fetchFn = (input, init) => fetch_default(input, init).then((response) => {
        const reader = response.clone().body.getReader();
        const count = ({ done, value }) => {
          if (!done) {
            status.doneLength += value.length;
            fetchProgress(status);
            return reader.read().then(count);
          }
        };
        reader.read().then(count, () => {});
        return response;
      });`;

const started = `({ exports: exports1 } = yield instantiateCore(yield module0, {
      wasi_snapshot_preview1: {`;
const [file, stoppable] = argv.slice(2);
const stoppableBytes = [...readFileSync(stoppable)].join(', ');
const stoppableStarted = `({ exports: exports1 } = yield instantiateCore(yield module0, {
      env: {
        log_execution: new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([${stoppableBytes}])), {
          js: { tick: terminable }
        }).exports.log_execution
      },
      wasi_snapshot_preview1: {`;

const text = readFileSync(file, 'utf8');
for (const [code, what] of [
    [wrapped, "the loader's progress count"],
    [started, "the start of Clang's module"],
]) {
    if (text.split(code).length !== 2) {
        console.error(`${file}: ${what} is not the one this rewrites: see cmake/web/loader.mjs`);
        exit(1);
    }
}
writeFileSync(
    file,
    `import { terminable } from '../terminable.js';\n${text
        .replace(wrapped, () => counted)
        .replace(started, () => stoppableStarted)}`,
);
