// Writes a WebAssembly file as the page holds it (wasmText, web/wasm-text.js) to standard output.
// Usage: node wasm-text.mjs program.wasm
import { readFileSync } from 'node:fs';
import { argv, stdout } from 'node:process';
import { wasmText } from '../../web/wasm-text.js';

stdout.write(wasmText(readFileSync(argv[2])));
