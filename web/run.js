// Runs a learner's program, in a worker of its own. The program sees only what WASI gives it
// here: no arguments, no environment, an empty standard input, and standard output and error,
// whose bytes go to the page as text as they are written, up to a limit, where the program is
// stopped. guard.js has it ask pointer_stride.running every so often, which lets the engine end
// the worker at once where the page has ended it (terminable.js), and ends the program once it
// has run past its time limit, with what it printed until then; and it has
// each read and write call pointer_stride.null_address where the address is a null pointer's.
// stop.cpp has new call pointer_stride.out_of_memory where the memory the build allows
// (--max-memory) is used up, and the compiler's check of a pointer call
// pointer_stride.null_pointer where it is null.
//
// Its messages are declared in messages.js.
import { guarded } from './guard.js';
import { nullZone } from './limits.js';
import { endedMessage, outputMessage, startedMessage } from './messages.js';
import { terminable } from './terminable.js';
import { ConsoleStdout, File, OpenFile, WASI } from './shim/index.js';

class Cut extends Error {}
class Stopped extends Error {}
class OutOfMemory extends Error {}
class NullPointer extends Error {}
class StackEnd extends Error {}

onmessage = async ({ data: { wasm, outputLimit, timeLimit } }) => {
    // What the program writes goes to the page in batches, every 50 ms at most: one message a
    // line would keep the page's own thread busy with them.
    let written = 0;
    const pending = { stdout: '', stderr: '' };
    let flushed = performance.now();
    const flush = () => {
        for (const name of ['stdout', 'stderr']) {
            if (pending[name]) {
                postMessage({ type: outputMessage, stream: name, text: pending[name] });
                pending[name] = '';
            }
        }
        flushed = performance.now();
    };
    const stream = (name) => {
        const decoder = new TextDecoder();
        return new ConsoleStdout((bytes) => {
            const room = outputLimit - written;
            written += Math.min(bytes.length, room);
            pending[name] += decoder.decode(bytes.subarray(0, room), { stream: true });
            if (bytes.length > room) {
                throw new Cut();
            }
            if (pending[name].length >= 4096 || performance.now() - flushed > 50) {
                flush();
            }
        });
    };
    const wasi = new WASI([], [], [new OpenFile(new File([])), stream('stdout'), stream('stderr')]);
    let deadline = Infinity;
    const running = () => {
        terminable();
        if (performance.now() > deadline) {
            throw new Stopped();
        }
        if (performance.now() - flushed > 50) {
            flush();
        }
    };
    const ended = (end, status = null, fault = '', stackPointer = null, taken = [], where = null) => {
        flush();
        postMessage({ type: endedMessage, end, status, fault, stackPointer, taken, where });
    };
    const outOfMemory = () => {
        throw new OutOfMemory();
    };
    let instance = null;
    // stop.cpp's words for a null pointer: the file's name as a C string in the program's memory,
    // and the compiler's number for how the pointer was used.
    const nullPointer = (file, line, access, outOfMemory) => {
        const bytes = new Uint8Array(instance.exports.memory.buffer, file);
        const name = new TextDecoder().decode(bytes.subarray(0, Math.max(bytes.indexOf(0), 0)));
        const error = new NullPointer();
        error.where = { file: name, line, access, outOfMemory: Boolean(outOfMemory) };
        throw error;
    };
    // guard.js's: how the address was used (0, read; 1, written) and the address. Where the stack
    // has come down into the first page itself, it is the stack that ran out.
    const nullAddress = (access, address) => {
        const stack = instance.exports['__stack_pointer'].value;
        if (stack < nullZone) {
            throw new StackEnd();
        }
        const error = new NullPointer();
        error.where = { access, address };
        throw error;
    };
    const hooks = { running, out_of_memory: outOfMemory, null_pointer: nullPointer, null_address: nullAddress };
    // Imported wherever the program runs at all; null_pointer only where a check may call it.
    const needed = ['out_of_memory'];
    try {
        // stop.cpp calls each hook by its C name, __pointer_stride_ and the hook's: a program that
        // defines one itself takes the page's place, so that the page could not say why the
        // program ended, and it does not import the hook.
        let module;
        try {
            module = await WebAssembly.compile(guarded(wasm));
        } catch (error) {
            ended('unguarded', null, String(error.message || error));
            return;
        }
        const imported = WebAssembly.Module.imports(module).filter((entry) => entry.module === 'pointer_stride');
        const taken = needed.filter((name) => !imported.some((entry) => entry.name === name));
        if (taken.length) {
            ended(
                'refused',
                null,
                '',
                null,
                taken.map((name) => `__pointer_stride_${name}`),
            );
            return;
        }
        instance = await WebAssembly.instantiate(module, {
            wasi_snapshot_preview1: wasi.wasiImport,
            pointer_stride: hooks,
        });
        postMessage({ type: startedMessage });
        deadline = performance.now() + timeLimit * 1000;
        ended('exited', wasi.start(instance));
    } catch (error) {
        if (error instanceof Cut) {
            ended('cut');
        } else if (error instanceof Stopped) {
            ended('stopped');
        } else if (error instanceof OutOfMemory) {
            ended('memory');
        } else if (error instanceof NullPointer) {
            ended('null', null, '', null, [], error.where);
        } else if (error instanceof StackEnd) {
            ended('crashed', null, '', instance.exports['__stack_pointer'].value);
        } else {
            const stack = instance?.exports['__stack_pointer'];
            ended('crashed', null, String(error.message || error), stack ? stack.value : null);
        }
    }
};
