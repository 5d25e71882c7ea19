// What a worker's long run calls every so often, Clang's loops (through stoppable.wat) and the
// learner's program (through guard.js) alike, so that the page's terminate() ends it at once in
// every engine, where each would otherwise let it run on:
// - WebKit ends a terminated worker only where native code calls into JavaScript, which
//   JSON.parse with a reviver does;
// - Chromium lets a terminated worker's script run on a full core for one to two seconds, where a
//   synchronous request made meanwhile throws, which ends the run at once: at most every 50 ms,
//   this asks for an empty blob of the worker's own, which costs about half a millisecond.
// Node, where the benchmarks run Clang, has no such request.
let empty = null;
let asked = -Infinity;
export function terminable() {
    JSON.parse('0', (key, value) => value);
    if (typeof XMLHttpRequest === 'function' && performance.now() - asked > 50) {
        empty ??= URL.createObjectURL(new Blob());
        const request = new XMLHttpRequest();
        request.open('GET', empty, false);
        request.send();
        asked = performance.now();
    }
}
