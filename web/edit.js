// The hosted page's editor. main.cpp, changed here, is compiled in a worker by Clang built for
// WebAssembly (compiler.js) and run in a worker of its own under a WASI shim (runner.js); the page
// then shows the new run as it shows the built program's (render.js). A learner's source and
// program are untrusted: Clang and the program are each stopped after a time, or by Stop, what
// they say or print is cut at a limit and only ever shown as text, and nothing they do loses the
// edit, which the browser keeps (storage.js), and a link can carry (link.js).
import { compilerFor } from './compiler.js';
import {
    compileLimit,
    compileMemoryLimit,
    memoryLimit,
    messageLimit,
    outputLimit,
    sourceLimit,
    timeLimit,
} from './limits.js';
import { broughtBack, keptBefore, linkFragment, linkedSource } from './link.js';
import { bytesWord, describeRun, diagnosticLines, diagnosticWords, endingLines, readDiagnostics } from './model.js';
import { render, showDeclared, showExplained, showPrinted } from './render.js';
import { run } from './runner.js';
import { earlier, keys, store, storeEarlier, stored } from './storage.js';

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
byId('compile-memory-limit').textContent = `${compileMemoryLimit / 2 ** 30} GiB`;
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

// What the browser keeps: where it cannot, the page says so once.
let unkept = false;
function kept(done) {
    if (!done && !unkept) {
        unkept = true;
        state.textContent =
            'This browser keeps nothing for this page (its storage is off or full): make a link to keep your edit.';
    }
}
// The edit, but for the program as built, which needs no keeping.
const keepEdit = (text) => kept(store(keys.edit, text === built.source ? null : text));
function keepEarlier(list) {
    kept(storeEarlier(list));
    byId('before').hidden = list.length === 0;
}
// Kept a moment after the last key, and at once when the page goes.
let keeping = 0;
const keepNow = () => {
    clearTimeout(keeping);
    if (!byId('editor').hidden) {
        keepEdit(code.value);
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
    compiler?.makeReady();
}
byId('edit').addEventListener('click', () => {
    openEditor(built.source);
    code.focus();
});

const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
// A page opened as a file has no compiler.
const compiler = served
    ? compilerFor({
          commands: {
              command: byId('command').textContent,
              stopCommand: byId('stop-command').textContent,
              facts: byId('facts-command').textContent,
          },
          version: editing.dataset['compiler'],
          built: built.source,
      })
    : null;
// The compiler's fetch, while it comes.
function showFetched(bytes) {
    const progress = byId('fetched');
    byId('fetching').hidden = bytes === null;
    if (bytes !== null) {
        progress.value = bytes;
        byId('fetched-said').textContent = `${megabytes(bytes)} of ${megabytes(progress.max)} MB`;
    }
}
// The work under way, a compile or a run, and how to end it at once, with the words of why: Stop
// and the reset call it.
let stopWork = null;
const stop = (why) => stopWork?.(why);
// Does the work, Stop ending it, and hands back what it did.
async function working({ done, stop }) {
    stopWork = stop;
    try {
        return await done;
    } finally {
        stopWork = null;
    }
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
        const compiled = await working(compiler.compile(source, showFetched));
        showFetched(null);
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
        const spoken = (program) =>
            diagnosticWords(read, program) +
            (compiled.cut ? `, in the first ${kib(messageLimit)} of what it said` : '');
        if (!compiled.wasm) {
            // The lines of the page's names that main.cpp defines too come from the compiler's
            // record of it, which the linker's errors wait for.
            const program = read.pageNames.length
                ? await working({ done: compiled.program, stop: compiled.endFacts })
                : null;
            if (!current()) {
                return;
            }
            const said = spoken(program);
            showLines(new Set(diagnosticLines(read, program)));
            state.textContent = `It did not compile${said ? `: ${said}` : ''}. The results are still the last program's.`;
            return;
        }
        state.textContent = 'Running\u2026';
        const ran = await working(run(compiled.wasm, limits));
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
        const program = await working({ done: compiled.program, stop: compiled.endFacts });
        if (!current()) {
            return;
        }
        const said = spoken(program);
        state.textContent = (said ? `It compiled, with ${said}. ` : '') + show(ran, program, true);
        showLines(new Set([...diagnosticLines(read, program), ...endingLines(ran, program)]));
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
    keepEdit(null);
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
        keepEdit(linked.source);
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
