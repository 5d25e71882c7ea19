// The built page's own script. The build bundles it, with what it imports, ahead of Emscripten's
// runtime, which starts the program at once: it keeps what the program prints, shows it once the
// program has run and the rest of the run once the page is whole (render.js). The hosted page's
// editor is told of the run by the event "pointer-stride:built" on the document, whose detail is
// the run as describeRun takes it (model.js), once it is shown.
import { exitedRun } from './model.js';
import { byId, showExplained, showPrinted, showWidth } from './render.js';
import { wasmBytes } from './wasm-text.js';

let stdout = '';
let stderr = '';
byId('run').hidden = false;

// The page holds the program's WebAssembly as text, one character a byte (wasm-text.js).
Module['wasmBinary'] = wasmBytes(byId('program-wasm').textContent);

Module['print'] = (line) => {
    stdout += `${line}\n`;
};
Module['printErr'] = (line) => {
    stderr += `${line}\n`;
};
Module['onExit'] = (status) => {
    showPrinted({ stdout, stderr, status: String(status) });
    // The rest of the page comes later than the program, and the rest of the run is worked out and
    // shown only once it is all there: now it would be on the way of the table, and showing it
    // would lay the page out while it is still being read. By then the editor's module has run,
    // to hear of the run.
    document.addEventListener('DOMContentLoaded', () => {
        // Each line of the listing a block of its own, its rest hung two places in from its own
        // start (page.css), so that where a narrow screen wraps a line, the rest goes on under it,
        // not at the margin where it would read as a line of code.
        const listing = byId('source').firstChild;
        listing.innerHTML = listing.innerHTML.replace(
            /^( *).*\n/gm,
            (line, indent) => `<span style="--hang:${indent.length + 2}ch">${line}</span>`,
        );
        showExplained(exitedRun(stdout, stderr, status, JSON.parse(byId('program-facts').textContent)));
        addEventListener('resize', showWidth);
        // In the editor's words (describeRun's), quoted so that closure keeps them.
        const detail = { 'stdout': stdout, 'stderr': stderr, 'status': status, 'end': 'exited' };
        document.dispatchEvent(new CustomEvent('pointer-stride:built', { detail }));
    });
};
// Once main has returned and onExit has kept its status, there is nothing left to stop. The
// runtime's own way to quit is to throw, and a browser makes each throw costly: it works out where
// in the page it came from, which took longer than main's whole run.
Module['quit'] = () => {};
if (typeof WebAssembly !== 'object') {
    // The runtime stops at once; the notice says why in words.
    byId('no-wasm').hidden = false;
    byId('status').textContent = 'not run';
    Module['printErr'] = () => {};
}
