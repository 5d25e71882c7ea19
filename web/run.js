// Runs a learner's program, in a worker of its own. The program sees only what WASI gives it
// here: no arguments, no environment, an empty standard input, and standard output and error,
// whose bytes go to the page as text as they are written, up to a limit, where the program is
// stopped. stop.cpp has it ask pointer_stride.running every so often, which stops it once it has
// run past its time limit: a browser that cannot end this worker's WebAssembly from outside
// (WebKit) would otherwise let a loop run on after the page has ended the worker.
//
// Its messages. The page sends { type: 'run', wasm, outputLimit, timeLimit } (bytes, seconds). The
// worker answers:
//   { type: 'started' }                 the program is about to start; its time counts from here;
//   { type: 'output', stream, text }    'stdout' or 'stderr', as the program writes it;
//   { type: 'ended', end, status, fault }  end: 'exited' (with its status), 'cut' (the output
//                                       limit), 'stopped' (the time limit) or 'crashed' (fault).
import { ConsoleStdout, File, OpenFile, WASI } from './shim/index.js';

class Cut extends Error {}
class Stopped extends Error {}

onmessage = async ({ data: { wasm, outputLimit, timeLimit } }) => {
    let written = 0;
    const stream = (name) => {
        const decoder = new TextDecoder();
        return new ConsoleStdout((bytes) => {
            const room = outputLimit - written;
            written += Math.min(bytes.length, room);
            postMessage({
                type: 'output',
                stream: name,
                text: decoder.decode(bytes.subarray(0, room), { stream: true }),
            });
            if (bytes.length > room) {
                throw new Cut();
            }
        });
    };
    const wasi = new WASI([], [], [new OpenFile(new File([])), stream('stdout'), stream('stderr')]);
    let deadline = Infinity;
    const running = () => {
        if (performance.now() > deadline) {
            throw new Stopped();
        }
    };
    const ended = (end, status = null, fault = '') => postMessage({ type: 'ended', end, status, fault });
    try {
        const { instance } = await WebAssembly.instantiate(wasm, {
            wasi_snapshot_preview1: wasi.wasiImport,
            pointer_stride: { running },
        });
        postMessage({ type: 'started' });
        deadline = performance.now() + timeLimit * 1000;
        ended('exited', wasi.start(instance));
    } catch (error) {
        if (error instanceof Cut) {
            ended('cut');
        } else if (error instanceof Stopped) {
            ended('stopped');
        } else {
            ended('crashed', null, String(error.message || error));
        }
    }
};
