// The hosted page's compiler, in a worker of its own so that the page goes on answering while it
// works: Clang and LLD built for WebAssembly, fetched on the first run, with the progress told.
// It is handed main.cpp and the command that the page shows, and hands back what Clang said and,
// if it compiled, the program.
import { runClang } from './clang/bundle.js';

onmessage = async (event) => {
  let said = '';
  const decoder = new TextDecoder();
  const collect = (bytes) => {
    said += bytes ? decoder.decode(bytes, { stream: true }) : decoder.decode();
  };
  const words = event.data.command.trim().split(/\s+/);
  // Called with no command, it fetches the compiler's files, the first time only (a compile would
  // fetch them too, but tell no progress); a fetch that fails is tried again on the next run.
  try {
    await runClang(null, {}, { fetchProgress: ({ doneLength }) => postMessage({ fetched: doneLength }) });
  } catch (error) {
    postMessage({ failed: `the compiler could not be fetched (${error.message || error}); with the ` +
      'connection back, run it again' });
    return;
  }
  try {
    const files = await runClang(words, { 'main.cpp': event.data.source },
      { stdout: collect, stderr: collect, decodeASCII: false });
    const wasm = files['main.wasm'];
    postMessage({ diagnostics: said, wasm }, [wasm.buffer]);
  } catch (error) {
    // Clang's own exit, with its reasons said above, or a failure of its own.
    postMessage({ diagnostics: said || String(error), wasm: null });
  }
};
