// A link that opens the hosted page with a program in its editor: main.cpp's text, as UTF-8 in
// base64url, in the address's fragment, which a browser never sends to the server.
const prefix = '#main.cpp=';

// The fragment for a source: "#main.cpp=" and its text in base64url.
export function linkFragment(source) {
    const bytes = new TextEncoder().encode(source);
    let binary = '';
    for (let at = 0; at < bytes.length; at += 8192) {
        binary += String.fromCharCode(...bytes.subarray(at, at + 8192));
    }
    return prefix + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The source a fragment holds: null where it holds none, { source } or { unread: why }. A link
// is anyone's to make: one longer than a source of limit bytes is not decoded at all.
export function linkedSource(hash, limit) {
    if (!hash.startsWith(prefix)) {
        return null;
    }
    const text = hash.slice(prefix.length);
    if (text.length > Math.ceil((limit * 4) / 3)) {
        return { unread: `it holds more than the ${limit / 1024} KiB of main.cpp a link may` };
    }
    try {
        const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
        const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
        return { source: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
    } catch {
        return { unread: 'it was cut short or changed, as it is not base64url of UTF-8 text' };
    }
}

// The programs links took the place of in the editor, oldest first, so that no link loses what
// was there before it. keptBefore keeps one more: each text once, and never the program as built,
// which its own button brings back.
export function keptBefore(kept, text, built) {
    return text === null || text === built ? kept : [...kept.filter((other) => other !== text), text];
}

// The newest kept program back in the editor, and what it takes the place of kept as the oldest:
// pressed again and again, the button goes round every program kept, and drops none.
export function broughtBack(kept, current, built) {
    const text = kept[kept.length - 1];
    const rest = kept.slice(0, -1).filter((other) => other !== current);
    return { text, kept: current === text || current === built ? rest : [current, ...rest] };
}
