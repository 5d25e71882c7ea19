// The README's figures of the hosted page's limits and the page's size are web/limits.js's, and so
// are the pictures' of the editor; the oldest engines it names are the checks' own.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import * as limits from '../../web/limits.js';
import { oldest } from '../browser/versions.mjs';

const { compileLimit, compileMemoryLimit, memoryLimit, messageLimit, outputLimit, pageBudget, sourceLimit, timeLimit } =
    limits;

const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8').replace(/\s+/g, ' ');

// Each figure the README states, as the words around it find it, and what web/limits.js makes it.
const stated = [
    [/still running after (\d+) seconds is stopped/, timeLimit],
    [/prints more than (\d+) KiB is cut/, outputLimit / 1024],
    [/one file of at most (\d+) KiB/, pageBudget / 1024],
    [/asks for more than (\d+) MiB of memory/, memoryLimit / 2 ** 20],
    [/has (\d+) seconds and \d+ GiB of memory for each of its runs/, compileLimit],
    [/has \d+ seconds and (\d+) GiB of memory for each of its runs/, compileMemoryLimit / 2 ** 30],
    [/for a `main.cpp` of up to (\d+) KiB/, sourceLimit / 1024],
    [/what it says is cut after (\d+) KiB/, messageLimit / 1024],
    [/up to (\d+) KiB of it\)/, sourceLimit / 1024],
    [/--max-memory=(\d+)/, memoryLimit],
];

test("the README states the editor's limits and the page's size as web/limits.js sets them", () => {
    for (const [words, figure] of stated) {
        const found = words.exec(readme);
        assert.ok(found, `the README no longer says ${words}`);
        assert.equal(Number(found[1]), figure, `the README says ${found[0]}, where web/limits.js makes it ${figure}`);
    }
});

test('the pictures of the editor show the limits web/limits.js sets', () => {
    const shown = JSON.parse(readFileSync(new URL('../../docs/edit-screenshots.json', import.meta.url), 'utf8'));
    assert.deepEqual(
        shown.limits,
        { ...limits },
        `${shown.pictures.join(' and ')} show other limits: remake them (node docs/edit-screenshots.mjs)`,
    );
});

test("the README names the oldest Firefox ESR and WebKitGTK the page's checks support", () => {
    assert.equal(/Firefox ESR ([\d.]+) or later/.exec(readme)?.[1], oldest.firefox);
    assert.equal(/WebKitGTK ([\d.]+) or later/.exec(readme)?.[1], oldest.webkit);
});
