// What the hosted page's editor keeps in this browser: the learner's edit, from one visit to the
// next until the reset, and apart from it the programs links took the place of (link.js). Storage
// may be off or full: then nothing is kept, and store says so.

export const keys = { edit: `pointer-stride ${location.pathname} main.cpp` };
keys.earlier = `${keys.edit}, before the links`;
// Where the page once kept the one edit a link took the place of: read on, not to lose it.
keys.before = `${keys.edit}, before a link`;

export function stored(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

// Keeps text under key, or with null removes it. Returns whether it could.
export function store(key, text) {
    try {
        if (text === null) {
            localStorage.removeItem(key);
        } else {
            localStorage.setItem(key, text);
        }
        return true;
    } catch {
        return false;
    }
}

// The programs links took the place of, oldest first, as a list in JSON.
export function earlier() {
    try {
        const list = JSON.parse(stored(keys.earlier));
        if (Array.isArray(list)) {
            return list.filter((text) => typeof text === 'string');
        }
    } catch {
        // Not a list: none kept there.
    }
    const one = stored(keys.before);
    return one === null ? [] : [one];
}

// Keeps the list, and with it in its place drops the one edit of the old key. Returns whether it
// could.
export function storeEarlier(list) {
    const kept = store(keys.earlier, list.length ? JSON.stringify(list) : null);
    if (kept) {
        store(keys.before, null);
    }
    return kept;
}
