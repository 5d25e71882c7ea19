// Under Node, a program that cannot start (with no WebAssembly, say) says why in one line and
// exits with status 1, as a C program would, rather than leave Node to print the runtime's own
// source beside the exception.
Module['onAbort'] = function (what) {
  process.stderr.write('pointer-stride: ' + what + '\n');
  process.exit(1);
};
