// What the page's checks share: a check printed and counted, a skip with its reason, axe-core's
// findings on a tab (WCAG 2.x A and AA, and best practice), and the verdict as the exit status.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { exit } from 'node:process';

const failures = [];
export function check(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) {
        failures.push(what);
    }
}
export const skipped = (what, why) => console.log(`skipped: ${what}: ${why}`);

const axe_source = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8');
export async function axe_findings(tab) {
    await tab.evaluate((source) => (0, eval)(source), axe_source);
    return tab.evaluate(async () => (await globalThis.axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'],
    })).violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target)
        .join(', ')}`));
}

export function finish() {
    console.log(failures.length ? `${failures.length} checks failed` : 'all checks passed');
    exit(failures.length ? 1 : 0);
}
