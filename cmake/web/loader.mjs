// Rewrites @yowasp/clang's loader where it counts the compiler's bytes as they come: it wraps each
// response in a new one, made from a stream, which has no URL, so that no engine keeps the code it
// compiled from it, and every visit compiles Clang again. Counted on a clone, the response the
// engine compiles is the fetched one, with its URL. A loader that no longer holds the code this
// rewrites fails here, naming it, rather than serving a compiler that is never kept.
// Usage: node loader.mjs bundle.js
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

const file = argv[2];
const text = readFileSync(file, 'utf8');
if (text.split(wrapped).length !== 2) {
    console.error(`${file}: the loader's progress count is not the one this rewrites: see cmake/web/loader.mjs`);
    exit(1);
}
writeFileSync(
    file,
    text.replace(wrapped, () => counted),
);
