// An engine's version against the oldest the checks support, part by number.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { older } from '../browser/versions.mjs';

test('a version is older than another part by number, not by its text', () => {
    for (const [version, than, expected] of [
        ['140.12.0esr', '153', true],
        ['153.9.0esr', '153', false],
        ['153.0esr', '153', false],
        ['2.48.3', '2.50', true],
        ['2.50.6', '2.50', false],
        ['2.54.3', '2.50', false],
        ['2.100.0', '2.50', false],
        ['2.5.9', '2.50', true],
        ['10.0', '9.9', false],
    ]) {
        assert.equal(older(version, than), expected, `${version} before ${than}`);
    }
});
