// The hosted page's editor. main.cpp, changed here, is compiled in a worker by Clang built for
// WebAssembly (compile.js) and run in a worker of its own under a WASI shim (run.js); the page
// then shows the new run as it shows the built program's (render.js). A learner's program is
// untrusted: it is stopped after a time or once it has printed enough, and what it prints is only
// ever shown as text.
import { outputLimit, timeLimit } from './limits.js';
import { bytesWord, describeRun, diagnosticWords, readDiagnostics } from './model.js';
import { render, showExplained, showPrinted } from './render.js';

const byId = (id) => document.getElementById(id);
const editing = byId('editing');
const code = byId('code');
const numbers = byId('line-numbers');
const state = byId('edit-state');
const diagnostics = byId('diagnostics');
const buttons = document.querySelectorAll('#editing button');
const limits = { timeLimit, outputLimit };

byId('time-limit').textContent = `${timeLimit} seconds`;
byId('output-limit').textContent = `${outputLimit / 1024} KiB`;
// Without WebAssembly the page already says what it needs, and there is nothing to compile for.
editing.hidden = typeof WebAssembly !== 'object';
// A page opened as a file can start no module worker, and fetch nothing beside it: the page's
// inline script says how to serve it (some browsers do not run this module from a file at all).
const served = location.protocol !== 'file:';
byId('edit-tools').hidden = !served;

// The built program: its source and its arrays, as the build put them in the page, and its run,
// as the page's own script tells it once it has shown it.
const built = {
    source: byId('source').textContent,
    arrays: JSON.parse(byId('program-arrays').textContent),
    ran: null,
};
document.addEventListener('pointer-stride:built', ({ detail }) => {
    built.ran = detail;
});

// The line numbers, those the compiler spoke of in bold; the box is as tall as the program.
function showLines(marked) {
    const count = code.value.split('\n').length;
    numbers.textContent = '';
    for (let line = 1; line <= count; ++line) {
        const number = document.createElement(marked.has(line) ? 'b' : 'span');
        number.textContent = line;
        numbers.append(number, '\n');
    }
    code.rows = count;
}
// A change to the text leaves the compiler's lines behind: the marks go with it.
code.addEventListener('input', () => showLines(new Set()));

// A disabled button loses the focus, to the page's body: while the editor is busy, the focus
// waits on the status line, and goes back to the button pressed once it is done.
let pressed = null;
function busy(on) {
    editing.setAttribute('aria-busy', String(on));
    if (on && [...buttons].includes(document.activeElement)) {
        pressed = document.activeElement;
        state.focus();
    }
    buttons.forEach((button) => {
        button.disabled = on;
    });
    if (!on) {
        if (pressed && document.activeElement === state) {
            pressed.focus();
        }
        pressed = null;
    }
}

byId('edit').addEventListener('click', () => {
    // The editor takes the place of the source as built, and of the words about its marks.
    byId('source').hidden = true;
    byId('source-said').hidden = true;
    byId('edit').parentNode.hidden = true;
    byId('editor').hidden = false;
    code.value = built.source;
    showLines(new Set());
    code.focus();
});

// The service worker keeps what the page fetches, so that after one visit it works offline. The
// compiler's worker is only kept if the page is in the service worker's hands when it starts: a
// first run waits for that, 3 seconds at most (a reload that bypassed the worker never is).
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
let compiler = null;
// Compiles main.cpp as the page's command says: { diagnostics, wasm, arrays } or { failed: why }.
// arrays is a promise of what the compiler then tells of them (readArrays', or null where it
// could not), which the worker works out while the program runs.
function compile(source) {
    return new Promise((resolve) => {
        compiler ??= new Worker('compile.js', { type: 'module' });
        const progress = byId('fetched');
        let told = () => {};
        const arrays = new Promise((resolve) => {
            told = resolve;
        });
        compiler.onmessage = ({ data }) => {
            if (data.type === 'arrays') {
                told(data.arrays);
                return;
            }
            if (data.type === 'fetched') {
                byId('fetching').hidden = false;
                progress.value = data.bytes;
                byId('fetched-said').textContent = `${megabytes(data.bytes)} of ${megabytes(progress.max)} MB`;
                return;
            }
            byId('fetching').hidden = true;
            resolve(
                data.type === 'compiled'
                    ? { ...data, arrays }
                    : {
                          failed: `the compiler could not be fetched (${data.reason}); with the connection back, run it again`,
                      },
            );
        };
        compiler.onerror = (event) => {
            event.preventDefault();
            compiler.terminate();
            compiler = null;
            told(null);
            resolve({
                failed: `the compiler could not be loaded (${event.message || 'no reason given'}); with the connection back, run it again`,
            });
        };
        compiler.postMessage({
            type: 'compile',
            source,
            command: byId('command').textContent,
            facts: byId('facts-command').textContent,
        });
    });
}

// Runs the program in a worker of its own, which stops it after the time limit (run.js); what it
// printed until then comes as it prints it. The worker is ended a second after the limit whatever
// it does. The limit counts from the program's start: on a busy machine the worker's own start
// can take seconds, which are not the program's (a minute at most).
function run(wasm) {
    return new Promise((resolve) => {
        const ran = { stdout: '', stderr: '', status: null, end: 'unstarted', fault: '', waited: 60 };
        const worker = new Worker('run.js', { type: 'module' });
        let timer;
        const end = () => {
            clearTimeout(timer);
            worker.terminate();
            resolve(ran);
        };
        const endAfter = (seconds) => {
            clearTimeout(timer);
            timer = setTimeout(end, seconds * 1000);
        };
        endAfter(ran.waited);
        worker.onmessage = ({ data }) => {
            if (data.type === 'started') {
                ran.end = 'stopped';
                endAfter(timeLimit + 1);
            } else if (data.type === 'output') {
                ran[data.stream] += data.text;
            } else {
                Object.assign(ran, { end: data.end, status: data.status, fault: data.fault });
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

// Shows a run, and says how it went, with the sizes where there is a table.
function show(ran, arrays) {
    const shown = describeRun(ran, arrays, limits);
    render(shown);
    if (shown.table) {
        const sizes = shown.columns.map(({ size, type }) => `${bytesWord(size)} per ${type}`);
        return `${shown.ending} What it printed, its sizes and the picture above are the edited program's: ${sizes.join(', ')}.`;
    }
    return [shown.ending, shown.unexplained].filter(Boolean).join(' ');
}

byId('compile').addEventListener('click', async () => {
    const source = code.value;
    busy(true);
    state.textContent = 'Compiling\u2026';
    try {
        await controlled;
        const compiled = await compile(source);
        if (compiled.failed) {
            state.textContent = `It was not compiled: ${compiled.failed}.`;
            return;
        }
        diagnostics.textContent = compiled.diagnostics;
        diagnostics.hidden = !compiled.diagnostics;
        const read = readDiagnostics(compiled.diagnostics);
        showLines(new Set(read.lines));
        const spoken = diagnosticWords(read);
        if (!compiled.wasm) {
            state.textContent = `It did not compile${spoken ? `: ${spoken}` : ''}. The results above are still the last program's.`;
            return;
        }
        state.textContent = 'Running\u2026';
        const ran = await run(compiled.wasm);
        // What it printed comes at once; what the page says of it, once the compiler has told of
        // its arrays (a second run of Clang, which may still be at work), and nothing until then.
        const printed = describeRun(ran, [], limits);
        showPrinted(printed);
        showExplained({ ...printed, table: null, unexplained: '' });
        state.textContent = 'Reading its arrays\u2026';
        const arrays = await compiled.arrays;
        state.textContent = (spoken ? `It compiled, with ${spoken}. ` : '') + show(ran, arrays);
    } finally {
        busy(false);
    }
});

byId('reset').addEventListener('click', () => {
    code.value = built.source;
    diagnostics.textContent = '';
    diagnostics.hidden = true;
    showLines(new Set());
    show(built.ran, built.arrays);
    state.textContent = 'Back to the program as built, and what it printed.';
    code.focus();
});
