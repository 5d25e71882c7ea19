// The hosted page's compiler, in a worker of its own so that the page goes on answering while it
// works: Clang and LLD built for WebAssembly, fetched once, with the progress told.
//
// Its messages are declared in messages.js.
import { runClang } from './clang/bundle.js';
import { messageLimit } from './limits.js';
import { readProgram } from './ir.js';
import {
    compiledMessage,
    compilingMessage,
    factsMessage,
    failedMessage,
    fetchedMessage,
    readyMessage,
    unfetchedMessage,
} from './messages.js';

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
const words = (command) => command.trim().split(/\s+/);
const quiet = { stdout: () => {}, stderr: () => {}, decodeASCII: false };
// stop.o, compiled by the first compile or by the run that makes Clang ready, and linked by each
// compile after: compiled each time beside main.cpp, stop.cpp (with <new>) took about as long as
// main.cpp's own compile.
let stopObject = null;
const made = (stopCommand, stop) =>
    (stopObject ??= runClang(words(stopCommand), { 'stop.cpp': stop }, quiet).then(
        (files) => files['stop.o'],
        (error) => {
            stopObject = null;
            throw error;
        },
    ));
onmessage = async ({ data: { type, source, command, stopCommand, facts } }) => {
    asked ||= type !== readyMessage;
    let stop;
    try {
        ready ??= runClang(
            null,
            {},
            { fetchProgress: ({ doneLength }) => postMessage({ type: fetchedMessage, bytes: doneLength }) },
        ).catch((error) => {
            ready = null;
            throw error;
        });
        await ready;
        stop = command && !stopObject && (await (await fetch(new URL('stop.cpp', import.meta.url))).text());
    } catch (error) {
        postMessage({ type: unfetchedMessage, reason: String(error.message || error) });
        return;
    }
    if (type === readyMessage) {
        if (asked || !command) {
            return;
        }
        await made(stopCommand, stop)
            .then((object) => runClang(words(command), { 'main.cpp': source, 'stop.o': object }, quiet))
            .catch(() => {});
    } else if (command) {
        await compiled(source, command, stopCommand, stop);
    } else {
        await recorded(source, facts);
    }
};

async function compiled(source, command, stopCommand, stop) {
    // What Clang says, kept up to the limit: a source can have it say far more than a page can
    // show.
    let said = '';
    let room = messageLimit;
    const decoder = new TextDecoder();
    const collect = (bytes) => {
        said += bytes ? decoder.decode(bytes.subarray(0, Math.max(room, 0)), { stream: true }) : decoder.decode();
        room -= bytes ? bytes.length : 0;
    };
    postMessage({ type: compilingMessage });
    let object;
    try {
        object = await made(stopCommand, stop);
    } catch (error) {
        // stop.cpp is the page's own: where it does not compile, the fault is not main.cpp's.
        postMessage({ type: failedMessage, reason: `stop.cpp: ${error.message || error}`, memory: false });
        return;
    }
    try {
        const files = await runClang(
            words(command),
            { 'main.cpp': source, 'stop.o': object },
            { stdout: collect, stderr: collect, decodeASCII: false },
        );
        const wasm = files['main.wasm'];
        postMessage({ type: compiledMessage, diagnostics: said, cut: room < 0, wasm }, [wasm.buffer]);
    } catch (error) {
        // Clang's own exit, with its reasons said above, carries the files it left; anything
        // else is the engine's, not main.cpp's.
        if (error.files) {
            postMessage({ type: compiledMessage, diagnostics: said, cut: room < 0, wasm: null });
        } else {
            // Clang's own words where its memory (held to compileMemoryLimit) ran out.
            const memory = /^LLVM ERROR: out of memory/m.test(said);
            postMessage({ type: failedMessage, reason: String(error.message || error), memory });
        }
    }
}

async function recorded(source, facts) {
    // The IR comes on standard output, in many small writes: the compiler's files in memory grow
    // by a copy of the whole at each write, which for a program that includes <iostream> took 50
    // seconds where this takes 7.
    const chunks = [];
    const program = await runClang(
        words(facts),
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
    postMessage({ type: factsMessage, program });
}
