// What the page's checks share: a check within a case, a skip with its reason, the step a check
// stands at and its time limit, axe-core's findings on a tab (WCAG 2.x A and AA, and best
// practice), and what the checks, benchmarks and screenshots compare and count with. The checks
// are Node's tests: each case a test, set up on its own, so that a fault in one, even a throw, is
// that case's failure and no other's; node:test makes the verdict the exit status.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { exit } from 'node:process';

// A check within a case (t, the case's test) is a test of its own, named by what must hold and
// what was found, so that its failure says its cause first and the case's other checks still run.
export const check = (t, ok, what) => t.test(what, () => assert.ok(ok, 'does not hold'));
export const skipped = (t, what, why) => t.test(what, { skip: why }, () => {});

// A check that runs out of its time says where it stood, and ends: its browsers go with it.
let step = 'starting';
export const at = (what) => {
    step = what;
};
export function failAfter(seconds) {
    setTimeout(() => {
        console.log(`FAILED: no end after ${seconds} s, at: ${step}`);
        exit(1);
    }, seconds * 1000).unref();
}

export const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function axeFindings(tab) {
    await tab.evaluate((source) => (0, eval)(source), axeSource);
    return tab.evaluate(async () =>
        (
            await globalThis.axe.run(document, {
                runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'],
            })
        ).violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target).join(', ')}`),
    );
}
