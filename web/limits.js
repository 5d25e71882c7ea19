// The hosted page's limits on a learner's program and on its compile, which the page states beside
// its editor. The build, the checks and the documents take them from here.
export const timeLimit = 5; // seconds from the program's start
export const outputLimit = 64 * 1024; // bytes, of standard output and error together
export const memoryLimit = 64 * 1024 * 1024; // bytes of memory the program may grow to
export const compileLimit = 60; // seconds for each run of Clang, once the compiler is fetched
export const compileMemoryLimit = 1024 * 1024 * 1024; // bytes of memory each run of Clang may grow to
export const sourceLimit = 64 * 1024; // bytes of main.cpp that the page compiles and a link holds
export const messageLimit = 16 * 1024; // bytes of Clang's messages that the page shows
export const nullZone = 4096; // bytes: the first page of memory, where a null pointer leads; a
// program that reads or writes there is ended, as natively it would crash
// The single-file page's budget, in bytes: all of it, the program's WebAssembly included.
export const pageBudget = 36 * 1024;
