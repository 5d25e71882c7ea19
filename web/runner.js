// Runs a learner's program for the hosted page's editor, in a worker of its own (run.js).
import { endedMessage, outputMessage, runMessage, startedMessage } from './messages.js';

// Runs the program, which stops itself after the time limit (run.js); what it printed until then
// comes as it prints it. The worker is ended a second after the limit whatever it does, or at once
// by stop(). The limit counts from the program's start: on a busy machine the worker's own start
// can take seconds, which are not the program's (a minute at most). Returns { done, stop }: done,
// a promise of the run, as model.js's describeRun reads it.
export function run(wasm, { outputLimit, timeLimit }) {
    let stop = () => {};
    const done = new Promise((resolve) => {
        const ran = { stdout: '', stderr: '', status: null, end: 'unstarted', fault: '', waited: 60 };
        const worker = new Worker('run.js', { type: 'module' });
        let timer;
        const end = () => {
            clearTimeout(timer);
            worker.terminate();
            resolve(ran);
        };
        const endAfter = (seconds) => {
            clearTimeout(timer);
            timer = setTimeout(end, seconds * 1000);
        };
        stop = () => {
            ran.end = 'halted';
            end();
        };
        endAfter(ran.waited);
        worker.onmessage = ({ data }) => {
            if (data.type === startedMessage) {
                ran.end = 'stopped';
                endAfter(timeLimit + 1);
            } else if (data.type === outputMessage) {
                ran[data.stream] += data.text;
            } else if (data.type === endedMessage) {
                Object.assign(ran, {
                    end: data.end,
                    status: data.status,
                    fault: data.fault,
                    stackPointer: data.stackPointer,
                    taken: data.taken,
                    where: data.where,
                });
                end();
            }
        };
        worker.onerror = (event) => {
            event.preventDefault();
            Object.assign(ran, { end: 'crashed', fault: event.message || 'the runner failed' });
            end();
        };
        worker.postMessage({ type: runMessage, wasm, outputLimit, timeLimit }, [wasm.buffer]);
    });
    return { done, stop: () => stop() };
}
