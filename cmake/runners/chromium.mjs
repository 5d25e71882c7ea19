// How the page's runner, test, benchmark and screenshots start headless Chromium: the browser that
// CHROMIUM names, chromium on PATH by default, with no network, first-run or background work, which
// the page needs none of and this machine may have none to give. Chromium refuses to start as root
// inside its sandbox; a user's run keeps it.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { env } from 'node:process';

export const chromiumName = env.CHROMIUM || 'chromium';

export const chromiumFlags = [
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    '--disable-gpu',
    '--no-first-run',
    '--disable-sync',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-quic',
];

// A program's full path, from PATH unless the name has a folder in it, or null if there is none.
export function onPath(name) {
    if (name.includes('/')) {
        return name;
    }
    for (const dir of (env.PATH || '').split(delimiter)) {
        try {
            accessSync(join(dir, name), constants.X_OK);
            return join(dir, name);
        } catch {
            // not in this folder
        }
    }
    return null;
}

// The browser's full path, which puppeteer-core needs, or null if there is none.
export const chromiumPath = () => onPath(chromiumName);
