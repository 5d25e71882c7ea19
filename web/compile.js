// The hosted page's compiler, in a worker of its own so that the page goes on answering while it
// works: Clang and LLD built for WebAssembly, fetched on the first compile, with the progress told.
//
// Its messages. The page sends { type: 'compile', source, command }: main.cpp's text and the words
// of the command the page shows, which name main.cpp and stop.cpp (fetched from beside this
// script). The worker answers, in order:
//   { type: 'fetched', bytes }          while the compiler's files come, the bytes so far;
//   { type: 'unfetched', reason }       the compiler could not be fetched (tried again next time);
//   { type: 'compiled', diagnostics, wasm }  what Clang said, and the program, or null;
//   { type: 'arrays', arrays }          then, for a program, the arrays main.cpp declares
//                                       (readArrays', model.js), or null where Clang could not
//                                       say: asked for while the page runs the program.
import { runClang } from './clang/bundle.js';
import { readArrays } from './model.js';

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
    let said = '';
    const decoder = new TextDecoder();
    const collect = (bytes) => {
        said += bytes ? decoder.decode(bytes, { stream: true }) : decoder.decode();
    };
    try {
        const files = await runClang(
            command.trim().split(/\s+/),
            { 'main.cpp': source, 'stop.cpp': stop },
            { stdout: collect, stderr: collect, decodeASCII: false },
        );
        const wasm = files['main.wasm'];
        postMessage({ type: 'compiled', diagnostics: said, wasm }, [wasm.buffer]);
    } catch (error) {
        // Clang's own exit, with its reasons said above, or a failure of its own.
        postMessage({ type: 'compiled', diagnostics: said || String(error), wasm: null });
        return;
    }
    const arrays = await runClang(facts.trim().split(/\s+/), { 'main.cpp': source }, { decodeASCII: false }).then(
        (ir) => readArrays(new TextDecoder().decode(ir['main.ll'])),
        () => null,
    );
    postMessage({ type: 'arrays', arrays });
};
