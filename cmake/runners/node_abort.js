// Under Node, a program that cannot start (with no WebAssembly, say) says why in one line and
// exits with status 1, as a C program would, rather than leave Node to print the runtime's own
// source beside the exception. Without WebAssembly some runtimes fail before they could call
// onAbort, so that case is told here, first.
if (typeof WebAssembly !== 'object') {
    process.stderr.write('pointer-stride: no native wasm support detected\n');
    process.exit(1);
}
Module['onAbort'] = function (what) {
    process.stderr.write('pointer-stride: ' + what + '\n');
    process.exit(1);
};
