// The messages between the hosted page and its two workers, each declared once: the page and the
// worker make and read them by these names, so that a name one side no longer has fails the build
// (its modules are bundled there) rather than a press.

// The compiler's worker, compile.js. The page sends main.cpp's text, source, and the words of the
// page's commands: command, which links main.cpp with stop.o, and stopCommand, which makes stop.o
// from stop.cpp (fetched from beside the worker) the first time; or facts, the one for the
// program's debug information.
export const compileMessage = 'compile'; // { source, command, stopCommand } or { source, facts }: run it
// The same, made ready before a press: the compiler fetched, and run once on that source, since
// the engine compiles each of Clang's functions as it is first called, which made a first compile
// take three times as long. It answers nothing but fetchedMessage. A compile sent before that run
// starts takes its place; one sent during it waits for it.
export const readyMessage = 'ready'; // { source, command, stopCommand }, or nothing, to fetch only
// Its answers, in order:
export const fetchedMessage = 'fetched'; // { bytes }: the compiler's files come, bytes so far
export const unfetchedMessage = 'unfetched'; // { reason }: they could not (tried again next time)
export const compilingMessage = 'compiling'; // for a command, Clang has started: the limit counts
export const compiledMessage = 'compiled'; // { diagnostics, cut, wasm }: what Clang said, up to
// messageLimit bytes (cut if it said more), and the program, or null
export const failedMessage = 'failed'; // { reason, memory }: Clang could not run to its end here
// (memory: it used all the memory it may have, compileMemoryLimit); a new worker may
export const factsMessage = 'facts'; // { program }: for facts, what the compiler recorded of what
// the program prints (readProgram's, ir.js), or null where Clang could not say

// The runner's worker, run.js. The page sends the program, and the limits in bytes and seconds:
export const runMessage = 'run'; // { wasm, outputLimit, timeLimit }
// Its answers:
export const startedMessage = 'started'; // the program is about to start: its time counts from here
export const outputMessage = 'output'; // { stream, text }: 'stdout' or 'stderr', written since the last
// { end, status, fault, stackPointer, taken, where }. end: 'exited' (with its status), 'cut' (the
// output limit), 'stopped' (the time limit), 'memory' (new found no more), 'crashed' (fault, the
// engine's words, and where the program's stack then stood), 'null' (a read or write through a
// null pointer: where, { file, line, access, outOfMemory }, as stop.cpp tells it, or { access,
// address }, as guard.js does), 'refused' (not run: taken, the names of stop.cpp's that the
// program defines itself) or 'unguarded' (not run: fault, why guard.js could not add its checks).
export const endedMessage = 'ended';
