// The hosted page's compiler, as the editor asks for it: Clang in a worker (compile.js), and a
// second, the recorder, for what the compiler records of a program; the service worker that keeps
// them for use offline. It says how a compile went in words; the page itself is edit.js's.
import { compileLimit, compileMemoryLimit } from './limits.js';
import { readDiagnostics } from './model.js';
import {
    compileMessage,
    compiledMessage,
    compilingMessage,
    factsMessage,
    failedMessage,
    fetchedMessage,
    readyMessage,
    unfetchedMessage,
} from './messages.js';

// The service worker keeps what the page fetches, so that after one visit it works offline. The
// compiler's worker is only kept if the page is in the service worker's hands when it starts: it
// waits for that, 3 seconds at most (a reload that bypassed the worker never is).
function serviceWorker(compiler) {
    if (!('serviceWorker' in navigator)) {
        return Promise.resolve();
    }
    return navigator.serviceWorker
        .register(`sw.js?compiler=${compiler}`)
        .then(() => navigator.serviceWorker.ready)
        .then(
            () =>
                navigator.serviceWorker.controller ||
                new Promise((resolve) => {
                    navigator.serviceWorker.addEventListener('controllerchange', resolve);
                    setTimeout(resolve, 3000);
                }),
        )
        .catch(() => {});
}

// The service worker keeps the page at a visit, and the compiler once the editor has fetched it,
// where the browser gives it room.
const kept =
    'this browser keeps the compiler for use offline only once it has been fetched here, and where it has room for it. With the connection back, run it again.';

// The compiler for the page: commands, the words of the page's three commands ({ command, stopCommand, facts });
// version, the compiler's, which names the service worker's copy; built, main.cpp as built, which
// the workers are made ready on. Returns { makeReady, compile }.
export function compilerFor({ commands, version, built }) {
    const controlled = serviceWorker(version);
    const clang = () => new Worker('compile.js', { type: 'module' });
    let compiler = null;
    let recorder = null;

    // The compiler's worker started before a press, so that the press finds Clang fetched and made
    // ready, or is handed to that work under way: once the editor is opened, and on a return
    // visit, as soon as the page opens, where the service worker keeps the compiler (its worker's
    // script is kept only by a run). Where it cannot start, the press starts one again and says why.
    function makeReady() {
        controlled.then(() => {
            if (compiler === null) {
                compiler = clang();
                const worker = compiler;
                worker.onerror = (event) => {
                    event.preventDefault();
                    if (compiler === worker) {
                        compiler = null;
                    }
                };
                worker.postMessage({
                    type: readyMessage,
                    source: built,
                    command: commands.command,
                    stopCommand: commands.stopCommand,
                });
            }
        });
    }
    if ('caches' in self) {
        caches
            .match('compile.js')
            .then((kept) => kept && makeReady())
            .catch(() => {});
    }

    // Compiles main.cpp as the page's command says. Returns { done, stop }: done, a promise of
    // { diagnostics, cut, wasm, program, endFacts }, or { failed: why } where the compiler could
    // not be fetched or was stopped; stop(why) ends it at once. program is a promise of what the
    // compiler records of it (readProgram's, or null where it could not), from a second run of
    // Clang, and endFacts ends that. fetched(bytes) is told the bytes of the compiler fetched so
    // far, while it is fetched, and null once Clang has started.
    // The first compile of a visit has the compiler's worker record the program too, while the
    // program runs, and then makes a worker of its own ready for it, the recorder, which works
    // beside each compile from then on. A recorder made beside that first compile, where the
    // engine had to make Clang ready again, delayed both the table and the words, on two cores by
    // up to half a second. Each run of Clang has compileLimit seconds, after which its worker is
    // ended; a new one starts with the next compile.
    function compile(source, fetched) {
        let halt = () => {};
        const done = new Promise((resolve) => {
            let told = () => {};
            const program = new Promise((resolve) => {
                told = resolve;
            });
            let timer = 0;
            let factsTimer = 0;
            let recording = null;
            let worker = null;
            const beside = recorder !== null;
            const endFacts = () => {
                clearTimeout(factsTimer);
                if (recording) {
                    recording.terminate();
                    if (recorder === recording) {
                        recorder = null;
                    }
                    if (compiler === recording) {
                        compiler = null;
                    }
                    recording = null;
                }
                told(null);
            };
            const end = () => {
                clearTimeout(timer);
                worker?.terminate();
                if (compiler === worker) {
                    compiler = null;
                }
                endFacts();
            };
            const limit = (then) => {
                clearTimeout(timer);
                timer = setTimeout(then, compileLimit * 1000);
            };
            const record = (into) => {
                recording = into;
                factsTimer = setTimeout(endFacts, compileLimit * 1000);
                recording.onmessage = ({ data }) => {
                    if ([factsMessage, failedMessage, unfetchedMessage].includes(data.type)) {
                        clearTimeout(factsTimer);
                        recording = null;
                        told(data.type === factsMessage ? data.program : null);
                        if (!recorder) {
                            recorder = clang();
                            // Fetched only: a recorder is ended with each compile that makes no
                            // program, and a run begun there would go with it; and run once on the
                            // program as built, it made the next edit's words no sooner, pressed
                            // at once or 3 s after.
                            recorder.postMessage({ type: readyMessage });
                        }
                    }
                };
                recording.onerror = (event) => {
                    event.preventDefault();
                    endFacts();
                };
                recording.postMessage({ type: compileMessage, source, facts: commands.facts });
            };
            let settled = false;
            const settle = (result) => {
                if (!settled) {
                    settled = true;
                    resolve(result);
                }
            };
            halt = (why) => {
                end();
                settle({ failed: why });
            };
            controlled.then(() => {
                if (settled) {
                    return;
                }
                compiler ??= clang();
                worker = compiler;
                worker.onmessage = ({ data }) => {
                    if (data.type === fetchedMessage) {
                        fetched(data.bytes);
                    } else if (data.type === compilingMessage) {
                        fetched(null);
                        limit(() =>
                            halt(
                                `Clang was still at work after ${compileLimit} seconds, so it was stopped: does a template or an #include repeat without end, or is this machine busy?`,
                            ),
                        );
                        if (beside) {
                            record(recorder);
                        }
                    } else if (data.type === compiledMessage) {
                        clearTimeout(timer);
                        // Where there is no program, there is nothing to record, unless the
                        // linker found a name of the page's in main.cpp, whose line it does not
                        // know and the record does.
                        if (!data.wasm && !readDiagnostics(data.diagnostics).pageNames.length) {
                            endFacts();
                        } else if (!beside) {
                            record(worker);
                        }
                        settle({ ...data, program, endFacts });
                    } else if (data.type === failedMessage) {
                        halt(
                            data.memory
                                ? `Clang used all the ${compileMemoryLimit / 2 ** 30} GiB of memory it may have here, so it was stopped: does a template or an #include repeat without end?`
                                : `Clang stopped short in this browser (${data.reason}); Compile and run tries again.`,
                        );
                    } else if (data.type === unfetchedMessage) {
                        halt(`the compiler could not be fetched (${data.reason}); ${kept}`);
                    }
                };
                worker.onerror = (event) => {
                    event.preventDefault();
                    halt(`the compiler could not be loaded (${event.message || 'no reason given'}); ${kept}`);
                };
                worker.postMessage({
                    type: compileMessage,
                    source,
                    command: commands.command,
                    stopCommand: commands.stopCommand,
                });
            });
        });
        return { done, stop: (why) => halt(why) };
    }

    return { makeReady, compile };
}
