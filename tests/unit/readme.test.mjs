// The README's figures of the hosted page's limits and the page's size are web/limits.js's.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { outputLimit, pageBudget, timeLimit } from '../../web/limits.js';

const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8').replace(/\s+/g, ' ');

test("the README states the editor's limits and the page's size as web/limits.js sets them", () => {
    assert.equal(Number(/still running after (\d+) seconds is stopped/.exec(readme)?.[1]), timeLimit);
    assert.equal(Number(/prints more than (\d+) KiB is cut/.exec(readme)?.[1]), outputLimit / 1024);
    assert.equal(Number(/one file of at most (\d+) KiB/.exec(readme)?.[1]), pageBudget / 1024);
});
