// The link to a program: what it holds comes back whole, and what no link of the page's could
// hold is not read.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { broughtBack, keptBefore, linkFragment, linkedSource } from '../../web/link.js';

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

test('link after link, every program a link took the place of is kept, and brought back in turn', () => {
    const built = 'as built';
    // The learner's edit A, then links B and C; B is opened twice; a link to the program as built.
    let kept = [];
    for (const [replaced, expected] of [
        ['A', ['A']],
        ['B', ['A', 'B']],
        ['B', ['A', 'B']],
        [built, ['A', 'B']],
        [null, ['A', 'B']],
        ['A', ['B', 'A']],
    ]) {
        kept = keptBefore(kept, replaced, built);
        assert.deepEqual(kept, expected, `after ${replaced}`);
    }
    // The editor holds C: each press brings back the newest, and what it replaces goes round.
    let current = 'C';
    const seen = [];
    for (let press = 0; press < 3; ++press) {
        ({ text: current, kept } = broughtBack(kept, current, built));
        seen.push(current);
    }
    assert.deepEqual(seen, ['A', 'B', 'C']);
    // Once round, all is as it was.
    assert.deepEqual(kept, ['B', 'A']);
    // What is already kept, or is the program as built, is not kept twice.
    assert.deepEqual(broughtBack(['A', 'B'], 'A', built), { text: 'B', kept: ['A'] });
    assert.deepEqual(broughtBack(['A', 'B'], built, built), { text: 'B', kept: ['A'] });
    assert.deepEqual(broughtBack(['A'], 'A', built), { text: 'A', kept: [] });
});
