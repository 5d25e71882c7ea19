// The hosted page's limits on a learner's program, which the page states beside its editor. The
// checks and the documents take them from here.
export const timeLimit = 5; // seconds from the program's start
export const outputLimit = 64 * 1024; // bytes, of standard output and error together
// The single-file page's budget, in bytes: all of it, the program's WebAssembly included.
export const pageBudget = 36 * 1024;
