// The page holds the program's WebAssembly in base64 (#program-wasm): the browser decodes it, where
// it can, far faster than a loop over its characters would.
var wasmText = document.getElementById('program-wasm').textContent;
Module['wasmBinary'] = Uint8Array['fromBase64'] ? Uint8Array['fromBase64'](wasmText) :
  Uint8Array.from(atob(wasmText), function (c) { return c.charCodeAt(0); });
