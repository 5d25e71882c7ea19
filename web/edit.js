// The hosted page's editor. main.cpp, changed here, is compiled in a worker by Clang built for
// WebAssembly (compile.js) and run in a worker of its own under a WASI shim (run.js); the page
// then shows the new run as it shows the built program's (render.js). A learner's source and
// program are untrusted: Clang and the program are each stopped after a time, or by Stop, what
// they say or print is cut at a limit and only ever shown as text, and nothing they do loses the
// edit, which the browser keeps, and a link can carry (link.js).
import { compileLimit, memoryLimit, messageLimit, outputLimit, sourceLimit, timeLimit } from './limits.js';
import { broughtBack, keptBefore, linkFragment, linkedSource } from './link.js';
import { bytesWord, describeRun, diagnosticWords, readDiagnostics } from './model.js';
import { render, showDeclared, showExplained, showPrinted } from './render.js';

const byId = (id) => document.getElementById(id);
const editing = byId('editing');
const code = byId('code');
const numbers = byId('line-numbers');
const state = byId('edit-state');
const diagnostics = byId('diagnostics');
const limits = { timeLimit, outputLimit, memoryLimit };
const kib = (bytes) => `${Number((bytes / 1024).toFixed(1))} KiB`;
const utf8Bytes = (text) => new TextEncoder().encode(text).length;

byId('time-limit').textContent = `${timeLimit} seconds`;
byId('output-limit').textContent = kib(outputLimit);
byId('memory-limit').textContent = `${memoryLimit / 2 ** 20} MiB`;
byId('compile-limit').textContent = `${compileLimit} seconds`;
byId('source-limit').textContent = kib(sourceLimit);
byId('message-limit').textContent = kib(messageLimit);
// Without WebAssembly the page already says what it needs, and there is nothing to compile for.
editing.hidden = typeof WebAssembly !== 'object';
// A page opened as a file can start no module worker, and fetch nothing beside it: the page's
// inline script says how to serve it (some browsers do not run this module from a file at all).
const served = location.protocol !== 'file:';
byId('edit-tools').hidden = !served;

// The built program: its source and what the compiler recorded of it, as the build put them in
// the page, and its run,
// as the page's own script tells it once it has shown it.
const built = {
    source: byId('source').textContent,
    program: JSON.parse(byId('program-facts').textContent),
    ran: null,
};
document.addEventListener('pointer-stride:built', ({ detail }) => {
    built.ran = detail;
});

// The line numbers, those the compiler spoke of in bold; the box is as tall as the program. The
// unmarked numbers between two marks are one text, so that a long source is drawn at once.
function showLines(marked) {
    const count = code.value.split('\n').length;
    numbers.textContent = '';
    let run = '';
    for (let line = 1; line <= count; ++line) {
        if (marked.has(line)) {
            const number = document.createElement('b');
            number.textContent = line;
            numbers.append(run, number, '\n');
            run = '';
        } else {
            run += `${line}\n`;
        }
    }
    numbers.append(run);
    code.rows = count;
}

// The learner's edit, kept in this browser from one visit to the next until the reset; the
// programs links took the place of, kept apart. Storage may be off or full: then nothing is kept,
// and the page says so once.
const keys = { edit: `pointer-stride ${location.pathname} main.cpp` };
keys.earlier = `${keys.edit}, before the links`;
// Where the page once kept the one edit a link took the place of: read on, not to lose it.
keys.before = `${keys.edit}, before a link`;
const stored = (key) => {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
};
let unkept = false;
function store(key, text) {
    try {
        if (text === null || (key === keys.edit && text === built.source)) {
            localStorage.removeItem(key);
        } else {
            localStorage.setItem(key, text);
        }
        return true;
    } catch {
        if (!unkept) {
            unkept = true;
            state.textContent =
                'This browser keeps nothing for this page (its storage is off or full): make a link to keep your edit.';
        }
        return false;
    }
}
// The programs links took the place of, oldest first (link.js), as a list in JSON.
function earlier() {
    try {
        const list = JSON.parse(stored(keys.earlier));
        if (Array.isArray(list)) {
            return list.filter((text) => typeof text === 'string');
        }
    } catch {
        // Not a list: none kept there.
    }
    const one = stored(keys.before);
    return one === null ? [] : [one];
}
function keepEarlier(list) {
    if (store(keys.earlier, list.length ? JSON.stringify(list) : null)) {
        store(keys.before, null);
    }
    byId('before').hidden = list.length === 0;
}
// Kept a moment after the last key, and at once when the page goes.
let keeping = 0;
const keepNow = () => {
    clearTimeout(keeping);
    if (!byId('editor').hidden) {
        store(keys.edit, code.value);
    }
};
// A change to the text leaves the compiler's lines behind: the marks go with it.
code.addEventListener('input', () => {
    showLines(new Set());
    clearTimeout(keeping);
    keeping = setTimeout(keepNow, 300);
});
addEventListener('pagehide', keepNow);

// Compile and run waits while the editor is busy, and Stop works only then. A disabled button
// loses the focus to the page's body: while the editor is busy, the focus waits on the status
// line, and goes to Compile and run once it is done.
const compileButton = byId('compile');
const stopButton = byId('stop');
function busy(on) {
    editing.setAttribute('aria-busy', String(on));
    const waiting =
        document.activeElement === (on ? compileButton : stopButton) || (!on && document.activeElement === state);
    compileButton.disabled = on;
    stopButton.disabled = !on;
    if (waiting) {
        (on ? state : compileButton).focus();
    }
}

// The editor takes the place of the source as built, and of the words about its marks.
function openEditor(text) {
    byId('source').hidden = true;
    byId('source-said').hidden = true;
    byId('edit').parentNode.hidden = true;
    byId('editor').hidden = false;
    code.value = text;
    showLines(new Set());
    makeReady();
}
byId('edit').addEventListener('click', () => {
    openEditor(built.source);
    code.focus();
});

// The service worker keeps what the page fetches, so that after one visit it works offline. The
// compiler's worker is only kept if the page is in the service worker's hands when it starts: it
// waits for that, 3 seconds at most (a reload that bypassed the worker never is).
let controlled = Promise.resolve();
if (served && 'serviceWorker' in navigator) {
    controlled = navigator.serviceWorker
        .register(`sw.js?compiler=${editing.dataset['compiler']}`)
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

const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
// The service worker keeps the page at a visit, and the compiler once the editor has fetched it.
const kept =
    'this browser keeps the compiler for use offline only once it has been fetched here. With the connection back, run it again.';
// The work under way, a compile or a run, and how to end it at once, with the words of why: Stop,
// the reset and the compiler's time limit call it.
let stopWork = null;
const stop = (why) => stopWork?.(why);

let compiler = null;
let recorder = null;
// The compiler's worker started before a press, so that the press finds Clang fetched and made
// ready, or is handed to that work under way: once the editor is opened, and on a return visit, as
// soon as the page opens, where the service worker keeps the compiler (its worker's script is kept
// only by a run). Where it cannot start, the press starts one again and says why.
function makeReady() {
    controlled.then(() => {
        if (compiler === null && served) {
            compiler = new Worker('compile.js', { type: 'module' });
            const worker = compiler;
            worker.onerror = (event) => {
                event.preventDefault();
                if (compiler === worker) {
                    compiler = null;
                }
            };
            worker.postMessage({ type: 'ready', source: built.source, command: byId('command').textContent });
        }
    });
}
if (served && 'caches' in self) {
    caches
        .match('compile.js')
        .then((kept) => kept && makeReady())
        .catch(() => {});
}
// Compiles main.cpp as the page's command says: { diagnostics, cut, wasm, program }, or { failed:
// why } where the compiler could not be fetched or was stopped. program is a promise of what the
// compiler records of it (readProgram's, or null where it could not), from a second run of Clang.
// The first compile of a visit has the compiler's worker run it too, while the program runs, and
// then makes a worker of its own ready for it, the recorder, which works beside each compile from
// then on. A recorder made beside that first compile, where the engine had to make Clang ready
// again, delayed both the table and the words, on two cores by up to half a second. Each run of
// Clang has compileLimit seconds, after which its worker is ended; a new one starts with the next
// compile.
function compile(source) {
    return new Promise((resolve) => {
        compiler ??= new Worker('compile.js', { type: 'module' });
        const worker = compiler;
        const progress = byId('fetched');
        let told = () => {};
        const program = new Promise((resolve) => {
            told = resolve;
        });
        let timer = 0;
        let factsTimer = 0;
        let recording = null;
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
            worker.terminate();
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
                if (data.type === 'facts' || data.type === 'failed' || data.type === 'unfetched') {
                    clearTimeout(factsTimer);
                    recording = null;
                    told(data.type === 'facts' ? data.program : null);
                    if (!recorder) {
                        recorder = new Worker('compile.js', { type: 'module' });
                        recorder.postMessage({
                            type: 'ready',
                            source: built.source,
                            facts: byId('facts-command').textContent,
                        });
                    }
                }
            };
            recording.onerror = (event) => {
                event.preventDefault();
                endFacts();
            };
            recording.postMessage({ type: 'compile', source, facts: byId('facts-command').textContent });
        };
        let settled = false;
        const settle = (result) => {
            if (!settled) {
                settled = true;
                stopWork = null;
                byId('fetching').hidden = true;
                resolve(result);
            }
        };
        const halt = (why) => {
            end();
            settle({ failed: why });
        };
        stopWork = halt;
        worker.onmessage = ({ data }) => {
            if (data.type === 'fetched') {
                byId('fetching').hidden = false;
                progress.value = data.bytes;
                byId('fetched-said').textContent = `${megabytes(data.bytes)} of ${megabytes(progress.max)} MB`;
            } else if (data.type === 'compiling') {
                byId('fetching').hidden = true;
                limit(() =>
                    halt(
                        `Clang was still at work after ${compileLimit} seconds, so it was stopped: does a template or an #include repeat without end, or is this machine busy?`,
                    ),
                );
                if (beside) {
                    record(recorder);
                }
            } else if (data.type === 'compiled') {
                clearTimeout(timer);
                // Where there is no program, there is nothing to record.
                if (!data.wasm) {
                    endFacts();
                } else if (!beside) {
                    record(worker);
                }
                settle({ ...data, program, endFacts });
            } else if (data.type === 'failed') {
                halt(`Clang stopped short in this browser (${data.reason}); Compile and run tries again.`);
            } else {
                halt(`the compiler could not be fetched (${data.reason}); ${kept}`);
            }
        };
        worker.onerror = (event) => {
            event.preventDefault();
            halt(`the compiler could not be loaded (${event.message || 'no reason given'}); ${kept}`);
        };
        worker.postMessage({ type: 'compile', source, command: byId('command').textContent });
    });
}

// Runs the program in a worker of its own, which stops it after the time limit (run.js); what it
// printed until then comes as it prints it. The worker is ended a second after the limit whatever
// it does, or at once on Stop. The limit counts from the program's start: on a busy machine the
// worker's own start can take seconds, which are not the program's (a minute at most).
function run(wasm) {
    return new Promise((resolve) => {
        const ran = { stdout: '', stderr: '', status: null, end: 'unstarted', fault: '', waited: 60 };
        const worker = new Worker('run.js', { type: 'module' });
        let timer;
        const end = () => {
            clearTimeout(timer);
            worker.terminate();
            stopWork = null;
            resolve(ran);
        };
        const endAfter = (seconds) => {
            clearTimeout(timer);
            timer = setTimeout(end, seconds * 1000);
        };
        stopWork = () => {
            ran.end = 'halted';
            end();
        };
        endAfter(ran.waited);
        worker.onmessage = ({ data }) => {
            if (data.type === 'started') {
                ran.end = 'stopped';
                endAfter(timeLimit + 1);
            } else if (data.type === 'output') {
                ran[data.stream] += data.text;
            } else {
                Object.assign(ran, {
                    end: data.end,
                    status: data.status,
                    fault: data.fault,
                    stackPointer: data.stackPointer,
                    taken: data.taken,
                    where: data.where,
                });
                end();
            }
        };
        worker.onerror = (event) => {
            event.preventDefault();
            Object.assign(ran, { end: 'crashed', fault: event.message || 'the runner failed' });
            end();
        };
        worker.postMessage({ type: 'run', wasm, outputLimit, timeLimit }, [wasm.buffer]);
    });
}

// What a run printed, beside the editor, where the eye is after pressing Compile and run: its
// first lines, as long output takes a while to lay out, and it is all under What it printed.
const besideLines = 200;
function showBeside(ran) {
    const printed = byId('edit-printed');
    const lines = ran ? ran.stdout.split('\n') : [];
    printed.textContent =
        lines.length > besideLines + 1
            ? `${lines.slice(0, besideLines).join('\n')}\n[\u2026 ${lines.length - besideLines} more lines: all of it is under What it printed, above.]\n`
            : lines.join('\n');
    printed.hidden = !ran;
    byId('edit-errors').textContent = ran ? ran.stderr : '';
    byId('edit-errors').hidden = !ran?.stderr;
}

// Shows a run, and says how it went, with the sizes where there is a column to explain. An edited
// run's output is on the page already when the compiler's record of it is known: that part is not
// drawn again, as a long output takes a while to lay out.
function show(ran, program, printed = false) {
    const shown = describeRun(ran, program, limits);
    if (printed) {
        showDeclared(shown.arrays);
        showExplained(shown);
    } else {
        render(shown);
    }
    const followed = shown.columns.filter((column) => !column.why);
    const count = shown.columns.length;
    const left =
        count > followed.length
            ? ` The page cannot follow ${count === 1 ? 'its one column' : `${count - followed.length} of its ${count} columns`}: it says why above.`
            : '';
    if (followed.length) {
        const sizes = followed.map(({ size, type }) => `${bytesWord(size)} per ${type ?? 'element'}`);
        return `${shown.ending} What it printed, its sizes and the picture above are the edited program's: ${sizes.join(', ')}.${left}`;
    }
    return [shown.ending, shown.unexplained].filter(Boolean).join(' ') + left;
}

function showDiagnostics(text, cut) {
    diagnostics.textContent =
        text + (cut ? `\n[Clang said more: what it said past ${kib(messageLimit)} is left out.]\n` : '');
    diagnostics.hidden = !text;
}

// The status, the output and the messages in view, on a phone under the editor, on a wide screen
// beside it.
const inView = () => byId('edit-results').scrollIntoView({ block: 'nearest' });

// Each press of Compile and run is a job; the reset starts a new one, and what an old job would
// show once its work is ended is left unshown.
let jobs = 0;
compileButton.addEventListener('click', async () => {
    if (compileButton.disabled) {
        return;
    }
    const job = ++jobs;
    const current = () => job === jobs;
    const source = code.value;
    keepNow();
    const size = utf8Bytes(source);
    if (size > sourceLimit) {
        state.textContent = `It was not compiled: main.cpp is ${size} bytes, more than the ${kib(sourceLimit)} (${sourceLimit} bytes) the page compiles.`;
        inView();
        return;
    }
    busy(true);
    state.textContent = 'Compiling\u2026';
    try {
        await controlled;
        const compiled = await compile(source);
        if (!current()) {
            return;
        }
        if (compiled.failed) {
            state.textContent = `It was not compiled: ${compiled.failed} Your edit is as you left it.`;
            return;
        }
        showDiagnostics(compiled.diagnostics, compiled.cut);
        const read = readDiagnostics(compiled.diagnostics);
        showLines(new Set(read.lines));
        const spoken =
            diagnosticWords(read) + (compiled.cut ? `, in the first ${kib(messageLimit)} of what it said` : '');
        if (!compiled.wasm) {
            state.textContent = `It did not compile${spoken ? `: ${spoken}` : ''}. The results are still the last program's.`;
            return;
        }
        state.textContent = 'Running\u2026';
        const ran = await run(compiled.wasm);
        if (!current()) {
            compiled.endFacts();
            return;
        }
        // What it printed comes at once; what the page says of it, once the compiler has told of
        // it (a second run of Clang, which may still be at work), and nothing until then.
        const printed = describeRun(ran, { prints: [] }, limits);
        showPrinted(printed);
        showExplained({ ...printed, columns: [], unexplained: '' });
        showBeside(ran);
        inView();
        state.textContent = 'Reading what the compiler recorded of it\u2026';
        // Stop, now, ends that second run of Clang: the page then says nothing of the program.
        stopWork = compiled.endFacts;
        const program = await compiled.program;
        stopWork = null;
        if (!current()) {
            return;
        }
        state.textContent = (spoken ? `It compiled, with ${spoken}. ` : '') + show(ran, program, true);
    } finally {
        busy(false);
        if (current()) {
            inView();
        }
    }
});

stopButton.addEventListener('click', () => stop('you stopped Clang while it worked.'));

byId('reset').addEventListener('click', () => {
    ++jobs;
    stop();
    code.value = built.source;
    store(keys.edit, null);
    showDiagnostics('', false);
    showLines(new Set());
    showBeside(null);
    show(built.ran, built.program);
    state.textContent = 'Back to the program as built, and what it printed.';
    code.focus();
});

// A link to the program in the editor, which the page opens with it there.
byId('link').addEventListener('click', () => {
    const size = utf8Bytes(code.value);
    const address = byId('link-address');
    byId('link-said').hidden = false;
    address.hidden = size > sourceLimit;
    if (size > sourceLimit) {
        byId('link-words').textContent =
            `main.cpp is ${size} bytes, more than the ${kib(sourceLimit)} (${sourceLimit} bytes) a link holds: there is no link for it.`;
        return;
    }
    const link = new URL(location.href);
    link.hash = linkFragment(code.value);
    address.value = link.href;
    address.select();
    const words = `It holds main.cpp, ${bytesWord(size)} of the ${kib(sourceLimit)} a link can hold, and opens this page with it in the editor.`;
    byId('link-words').textContent = words;
    navigator.clipboard?.writeText(link.href).then(
        () => {
            byId('link-words').textContent = `${words} It is copied.`;
        },
        () => {},
    );
});

// The page opens with a link's program in the editor, or with the learner's kept edit; what a
// link's program takes the place of is kept apart, link after link, and comes back with its own
// button.
function restore() {
    if (!served) {
        return;
    }
    const linked = linkedSource(location.hash, sourceLimit);
    // In a tab that shows the page already, the editor holds the edit, kept or not yet.
    const edit = byId('editor').hidden ? stored(keys.edit) : code.value;
    const words = [];
    if (linked) {
        // Gone from the address, so that a reload keeps what the learner makes of it.
        history.replaceState(null, '', location.pathname + location.search);
    }
    if (linked?.source !== undefined) {
        if (edit !== linked.source) {
            keepEarlier(keptBefore(earlier(), edit, built.source));
        }
        openEditor(linked.source);
        store(keys.edit, linked.source);
        words.push('The program from the link is in the editor: Compile and run shows what it prints.');
    } else {
        if (linked) {
            words.push(`The link's program could not be read: ${linked.unread}.`);
        }
        if (edit !== null) {
            openEditor(edit);
            words.push(
                'Your edit from before is in the editor: Compile and run shows what it prints, and Back to the program as built brings back the original.',
            );
        }
    }
    const kept = earlier().length;
    byId('before').hidden = kept === 0;
    if (kept === 1) {
        words.push('Your edit from before the link is kept: Your edit before the link brings it back.');
    } else if (kept > 1) {
        words.push(
            `Your edits from before the links are kept, ${kept} in all: Your edit before the link brings back the latest, and pressed again each one before it.`,
        );
    }
    state.textContent = words.join(' ');
}
restore();
// A link opened in a tab that shows the page already changes only the fragment.
addEventListener('hashchange', () => linkedSource(location.hash, sourceLimit) && restore());

byId('before').addEventListener('click', () => {
    const list = earlier();
    if (list.length === 0) {
        // Brought back in another tab already.
        keepEarlier(list);
        return;
    }
    const back = broughtBack(list, code.value, built.source);
    openEditor(back.text);
    keepEarlier(back.kept);
    keepNow();
    state.textContent = back.kept.length
        ? `Your edit from before the link is back in the editor, and what it took the place of is kept with the others, ${back.kept.length} in all: the same button brings back each in turn.`
        : 'Your edit from before the link is back in the editor.';
    code.focus();
});
