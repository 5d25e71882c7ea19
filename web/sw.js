// The hosted page's service worker: it keeps a copy of each file of this folder that the page
// fetches, so that after one visit (with the editor opened, for the compiler) the page works
// offline. While the server answers, the page and its scripts come fresh from it; the compiler's
// files, which are large and change only with its version (in this script's address), come from
// the copy.
const copies = `pointer-stride ${new URL(location.href).searchParams.get('compiler')}`;

// The page and what it loads at once were fetched before this worker was there to keep them:
// files.json, which the build writes, names them.
self.addEventListener('install', (event) => {
    event.waitUntil(
        (async () => {
            const { page } = await (await fetch('files.json')).json();
            await (await caches.open(copies)).addAll(page);
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) => Promise.all(names.filter((name) => name !== copies).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()),
    );
});

// A copy that cannot be kept (the browser grants this page no room: a disk nearly full) costs the
// page its offline use, never the file: the network's response is handed on.
async function fetchAndKeep(request) {
    const response = await fetch(request);
    if (response.ok) {
        try {
            await (await caches.open(copies)).put(request, response.clone());
        } catch (error) {
            console.warn(`pointer-stride: no copy kept of ${request.url} for use offline (${error.message})`);
        }
    }
    return response;
}

// The compiler's files come from the copy, the first time too, once it is kept: an engine that
// keeps the code it compiles from a response (Chromium) keeps it with the response it compiled,
// and a later visit reads the copy, never the network's response.
async function fromCopy(request) {
    const kept = await caches.match(request);
    if (kept) {
        return kept;
    }
    const response = await fetchAndKeep(request);
    return (response.ok && (await caches.match(request))) || response;
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
        return;
    }
    if (new URL(request.url).pathname.includes('/clang/')) {
        event.respondWith(fromCopy(request));
        return;
    }
    event.respondWith(
        fetchAndKeep(request).catch(async () => {
            const kept =
                (await caches.match(request)) || (request.mode === 'navigate' ? await caches.match('./') : undefined);
            return kept || Response.error();
        }),
    );
});
