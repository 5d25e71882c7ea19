// The link to a program: what it holds comes back whole, and what no link of the page's could
// hold is not read.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { linkFragment, linkedSource } from '../../web/link.js';

const limit = 64 * 1024;

test('a source comes back from its link whole', () => {
    const sources = [
        '',
        '#include <cstdio>\nint main()\n{\n    std::puts("short → int, ünïcödé, 😀");\n}\n',
        // Every length modulo 3, for base64's padding, which the link leaves out.
        'a',
        'ab',
        'abc',
        // Bytes that base64 writes as + and /, which base64url writes as - and _.
        '\u00fb\u00ff\u00fe?>',
        'x'.repeat(limit),
    ];
    for (const source of sources) {
        const fragment = linkFragment(source);
        assert.match(fragment, /^#main\.cpp=[A-Za-z0-9_-]*$/);
        assert.deepEqual(linkedSource(fragment, limit), { source }, source.slice(0, 20));
    }
});

test('a fragment that is no link of a program, or is too long or broken, is said to be so', () => {
    assert.equal(linkedSource('', limit), null);
    assert.equal(linkedSource('#top', limit), null);
    assert.match(linkedSource(linkFragment('x'.repeat(limit + 3)), limit).unread, /more than the 64 KiB/);
    assert.match(linkedSource('#main.cpp=not*base64', limit).unread, /cut short or changed/);
    // Base64 of bytes that are not UTF-8.
    assert.match(linkedSource('#main.cpp=_w', limit).unread, /cut short or changed/);
});
