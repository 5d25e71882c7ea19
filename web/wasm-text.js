// The page's WebAssembly as text: one character a byte, which the page's UTF-8 holds in one byte
// where it is below 128 and in two above, against base64's 4 for every 3 (the page has a budget).
// Each byte is shifted by 3 (so that 0, the commonest in the program, lands on a plain character);
// of the characters it lands on, those that HTML would change or read (NUL, CR, "<") and the
// escape "=" itself are written as "=" and the character 64 on. Pure functions: the build writes
// the text (cmake/web/page.cmake), the page reads it.
const shift = 3;
const escaped = [0, 13, 60, 61];

export function wasmText(bytes) {
    let text = '';
    for (const byte of bytes) {
        let code = (byte + shift) & 255;
        if (escaped.includes(code)) {
            text += '=';
            code = (code + 64) & 255;
        }
        text += String.fromCharCode(code);
    }
    return text;
}

export function wasmBytes(text) {
    const bytes = new Uint8Array(text.length);
    let length = 0;
    for (let i = 0; i < text.length; ++i) {
        const code = text.charCodeAt(i);
        bytes[length++] = (code === 61 ? text.charCodeAt(++i) - 64 : code) - shift;
    }
    return bytes.subarray(0, length);
}
