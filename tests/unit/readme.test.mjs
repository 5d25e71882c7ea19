// The README's figures of the hosted page's limits and the page's size are web/limits.js's, and so
// are the pictures' of the editor; the oldest engines it names are the checks' own.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import * as limits from '../../web/limits.js';
import { oldest } from '../browser/versions.mjs';

const { compileLimit, memoryLimit, messageLimit, outputLimit, pageBudget, sourceLimit, timeLimit } = limits;

const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8').replace(/\s+/g, ' ');

test("the README states the editor's limits and the page's size as web/limits.js sets them", () => {
    assert.equal(Number(/still running after (\d+) seconds is stopped/.exec(readme)?.[1]), timeLimit);
    assert.equal(Number(/prints more than (\d+) KiB is cut/.exec(readme)?.[1]), outputLimit / 1024);
    assert.equal(Number(/one file of at most (\d+) KiB/.exec(readme)?.[1]), pageBudget / 1024);
    assert.equal(Number(/asks for more than (\d+) MiB of memory/.exec(readme)?.[1]), memoryLimit / 2 ** 20);
    assert.equal(Number(/has (\d+) seconds for each of its runs/.exec(readme)?.[1]), compileLimit);
    assert.equal(Number(/for a `main.cpp` of up to (\d+) KiB/.exec(readme)?.[1]), sourceLimit / 1024);
    assert.equal(Number(/what it says is cut after (\d+) KiB/.exec(readme)?.[1]), messageLimit / 1024);
    assert.equal(Number(/up to (\d+) KiB of it\)/.exec(readme)?.[1]), sourceLimit / 1024);
    assert.equal(Number(/--max-memory=(\d+)/.exec(readme)?.[1]), memoryLimit);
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
