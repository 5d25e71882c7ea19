// A static server for the hosted page's check and benchmark, as a teacher's would be: .wasm as
// application/wasm, and the .gz beside a file in its place where the browser takes gzip. It
// counts what it is asked for and the bytes it sends, as stored (raw) and as sent.
//   const server = await serve(folder); server.url; server.asked; server.bytes.raw, .sent;
//   await server.close();
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.tar': 'application/x-tar', '.txt': 'text/plain' };

export async function serve(folder) {
    const asked = [];
    const bytes = { raw: 0, sent: 0 };
    const server = createServer((request, response) => {
        const path = new URL(request.url, 'http://host').pathname;
        asked.push(path);
        const file = join(folder, normalize(path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const zipped = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') &&
            existsSync(`${file}.gz`);
        const body = readFileSync(zipped ? `${file}.gz` : file);
        bytes.raw += statSync(file).size;
        bytes.sent += body.length;
        response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': body.length, ...(zipped ? { 'Content-Encoding': 'gzip' } : {}) });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`, asked, bytes,
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
