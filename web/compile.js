// The hosted page's compiler, in a worker of its own so that the page goes on answering while it
// works: Clang and LLD built for WebAssembly, fetched once, with the progress told.
//
// Its messages. The page sends { type: 'compile', source, command } or { type: 'compile', source,
// facts }: main.cpp's text, and the words of the command the page shows, which name main.cpp and
// stop.cpp (fetched from beside this script), or of the command for its debug information. Sent
// { type: 'ready' } with the same, it makes the compiler ready for them before a press: fetched,
// and run once on that source, since the engine compiles each of Clang's functions as it is
// first called, which made a first compile take three times as long; it answers nothing but
// 'fetched'. A compile sent before that run starts takes its place; one sent during it waits for
// it. The worker answers, in order:
//   { type: 'fetched', bytes }          while the compiler's files come, the bytes so far;
//   { type: 'unfetched', reason }       the compiler could not be fetched (tried again next time);
//   { type: 'compiling' }               for a command, Clang has started: the page's time limit
//                                       counts from here;
//   { type: 'compiled', diagnostics, cut, wasm }  what Clang said, up to messageLimit bytes (cut
//                                       if it said more), and the program, or null;
//   { type: 'failed', reason }          Clang could not run to its end here (the engine out of
//                                       memory for it, say): a new worker may;
//   { type: 'facts', program }          for facts, what the compiler recorded of what the program
//                                       prints (readProgram's, ir.js), or null where Clang could
//                                       not say.
import { runClang } from './clang/bundle.js';
import { messageLimit } from './limits.js';
import { readProgram } from './ir.js';

function concatenated(chunks) {
    const whole = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
        whole.set(chunk, at);
        at += chunk.length;
    }
    return whole;
}

// Clang fetches the compiler's files, the first time only, told here so that the page can show the
// progress (a compile would fetch them too, but tell none). A compile asked for while they come
// waits for them, and a fetch that failed is tried again by the next message.
let ready = null;
let asked = false;
onmessage = async ({ data: { type, source, command, facts } }) => {
    asked ||= type !== 'ready';
    let stop;
    try {
        ready ??= runClang(
            null,
            {},
            { fetchProgress: ({ doneLength }) => postMessage({ type: 'fetched', bytes: doneLength }) },
        ).catch((error) => {
            ready = null;
            throw error;
        });
        await ready;
        stop = command && (await (await fetch(new URL('stop.cpp', import.meta.url))).text());
    } catch (error) {
        postMessage({ type: 'unfetched', reason: String(error.message || error) });
        return;
    }
    if (type === 'ready') {
        if (asked) {
            return;
        }
        const quiet = () => {};
        const files = command ? { 'main.cpp': source, 'stop.cpp': stop } : { 'main.cpp': source };
        await runClang((command ?? facts).trim().split(/\s+/), files, {
            stdout: quiet,
            stderr: quiet,
            decodeASCII: false,
        }).catch(quiet);
    } else if (command) {
        await compiled(source, command, stop);
    } else {
        await recorded(source, facts);
    }
};

async function compiled(source, command, stop) {
    // What Clang says, kept up to the limit: a source can have it say far more than a page can
    // show.
    let said = '';
    let room = messageLimit;
    const decoder = new TextDecoder();
    const collect = (bytes) => {
        said += bytes ? decoder.decode(bytes.subarray(0, Math.max(room, 0)), { stream: true }) : decoder.decode();
        room -= bytes ? bytes.length : 0;
    };
    postMessage({ type: 'compiling' });
    try {
        const files = await runClang(
            command.trim().split(/\s+/),
            { 'main.cpp': source, 'stop.cpp': stop },
            { stdout: collect, stderr: collect, decodeASCII: false },
        );
        const wasm = files['main.wasm'];
        postMessage({ type: 'compiled', diagnostics: said, cut: room < 0, wasm }, [wasm.buffer]);
    } catch (error) {
        // Clang's own exit, with its reasons said above, carries the files it left; anything
        // else is the engine's, not main.cpp's.
        if (error.files) {
            postMessage({ type: 'compiled', diagnostics: said, cut: room < 0, wasm: null });
        } else {
            postMessage({ type: 'failed', reason: String(error.message || error) });
        }
    }
}

async function recorded(source, facts) {
    // The IR comes on standard output, in many small writes: the compiler's files in memory grow
    // by a copy of the whole at each write, which for a program that includes <iostream> took 50
    // seconds where this takes 7.
    const chunks = [];
    const program = await runClang(
        facts.trim().split(/\s+/),
        { 'main.cpp': source },
        {
            stdout: (bytes) => bytes && chunks.push(bytes.slice()),
            stderr: () => {},
            decodeASCII: false,
        },
    ).then(
        () => readProgram(new TextDecoder().decode(concatenated(chunks))),
        () => null,
    );
    postMessage({ type: 'facts', program });
}
