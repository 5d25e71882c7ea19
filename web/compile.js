// The hosted page's compiler, in a worker of its own so that the page goes on answering while it
// works: Clang and LLD built for WebAssembly, fetched on the first compile, with the progress told.
//
// Its messages. The page sends { type: 'compile', source, command, facts }: main.cpp's text and
// the words of the two commands the page shows: facts, which reads main.cpp and writes its IR on
// standard output, and command, which compiles that IR, as main.ll, with stop.cpp (fetched from
// beside this script) to the program. The worker answers, in order:
//   { type: 'fetched', bytes }          while the compiler's files come, the bytes so far;
//   { type: 'unfetched', reason }       the compiler could not be fetched (tried again next time);
//   { type: 'compiling' }               a run of Clang has started: the page's time limit for it
//                                       counts from here;
//   { type: 'compiled', diagnostics, cut, wasm }  what Clang said, up to messageLimit bytes (cut
//                                       if it said more), and the program, or null;
//   { type: 'failed', reason }          Clang could not run to its end here (the engine out of
//                                       memory for it, say): a new worker may;
//   { type: 'facts', program }          then, for a program, what the compiler recorded of what it
//                                       prints (readProgram's, ir.js), or null where it could not
//                                       be read.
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

onmessage = async ({ data: { source, command, facts } }) => {
    // Called with no command, it fetches the compiler's files, the first time only (a compile
    // would fetch them too, but tell no progress).
    let stop;
    try {
        await runClang(
            null,
            {},
            { fetchProgress: ({ doneLength }) => postMessage({ type: 'fetched', bytes: doneLength }) },
        );
        stop = await (await fetch(new URL('stop.cpp', import.meta.url))).text();
    } catch (error) {
        postMessage({ type: 'unfetched', reason: String(error.message || error) });
        return;
    }
    // What Clang says, kept up to the limit: a source can have it say far more than a page can
    // show.
    let said = '';
    let room = messageLimit;
    const decoder = new TextDecoder();
    const collect = (bytes) => {
        said += bytes ? decoder.decode(bytes.subarray(0, Math.max(room, 0)), { stream: true }) : decoder.decode();
        room -= bytes ? bytes.length : 0;
    };
    // Clang's run, its files, or an answer for the page where it did not finish: its own exit,
    // with its reasons said, carries the files it left; anything else is the engine's, not
    // main.cpp's.
    const clang = async (words, files, stdout) => {
        postMessage({ type: 'compiling' });
        try {
            return await runClang(words.trim().split(/\s+/), files, { stdout, stderr: collect, decodeASCII: false });
        } catch (error) {
            postMessage(
                error.files
                    ? { type: 'compiled', diagnostics: said, cut: room < 0, wasm: null }
                    : { type: 'failed', reason: String(error.message || error) },
            );
            return null;
        }
    };
    // The IR comes on standard output, in many small writes: the compiler's files in memory grow
    // by a copy of the whole at each write, which for a program that includes <iostream> took 50
    // seconds where this takes 7.
    const chunks = [];
    if (!(await clang(facts, { 'main.cpp': source }, (bytes) => bytes && chunks.push(bytes.slice())))) {
        return;
    }
    const ir = concatenated(chunks);
    const files = await clang(command, { 'main.ll': ir, 'stop.cpp': stop }, collect);
    if (!files) {
        return;
    }
    const wasm = files['main.wasm'];
    postMessage({ type: 'compiled', diagnostics: said, cut: room < 0, wasm }, [wasm.buffer]);
    let program = null;
    try {
        program = readProgram(new TextDecoder().decode(ir));
    } catch {
        // An IR the reader does not know: the page says the compiler did not tell of it.
    }
    postMessage({ type: 'facts', program });
};
