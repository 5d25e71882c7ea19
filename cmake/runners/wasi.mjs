// Runs a WASI program under Node's built-in WASI: node wasi.mjs PROGRAM.wasm [ARGUMENT...]. The
// program gets this process's standard streams and its arguments, no environment and no files,
// and its exit status becomes this process's. Node 18 and 20 alike: the import object is built
// here, since Node 18 has no getImportObject.
import { readFileSync } from 'node:fs';
import { argv } from 'node:process';
import { WASI } from 'node:wasi';

const wasi = new WASI({ version: 'preview1', args: argv.slice(2), env: {}, returnOnExit: true });
const program = new WebAssembly.Module(readFileSync(argv[2]));
const imports = { wasi_snapshot_preview1: wasi.wasiImport };
process.exitCode = wasi.start(new WebAssembly.Instance(program, imports));
