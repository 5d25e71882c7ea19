// Runs a learner's program, in a worker of its own that the page ends after a time limit. The
// program sees only what WASI gives it here: no arguments, no environment, an empty standard
// input, and standard output and error, whose bytes go to the page as text as they are written,
// up to a limit, where the program is stopped.
import { ConsoleStdout, File, OpenFile, WASI } from './shim/index.js';

class Cut extends Error {}

onmessage = async (event) => {
  const { wasm, limit } = event.data;
  let written = 0;
  const stream = (name) => {
    const decoder = new TextDecoder();
    return new ConsoleStdout((bytes) => {
      const room = limit - written;
      written += Math.min(bytes.length, room);
      postMessage({ stream: name, text: decoder.decode(bytes.subarray(0, room), { stream: true }) });
      if (bytes.length > room) {
        throw new Cut();
      }
    });
  };
  const wasi = new WASI([], [], [new OpenFile(new File([])), stream('stdout'), stream('stderr')]);
  try {
    const { instance } = await WebAssembly.instantiate(wasm,
      { wasi_snapshot_preview1: wasi.wasiImport });
    // The page's time limit counts from here.
    postMessage({ started: true });
    postMessage({ status: wasi.start(instance), cut: false, fault: '' });
  } catch (error) {
    if (error instanceof Cut) {
      postMessage({ status: null, cut: true, fault: '' });
    } else {
      postMessage({ status: null, cut: false, fault: String(error.message || error) });
    }
  }
};
