// What the page says of main.cpp, from what the compiler recorded of it: reads the program's LLVM
// IR with its debug information (em++ -g -S -emit-llvm) as the editor reads an edited program's
// (readProgram, web/ir.js), and writes, for page.cmake, into the folder given:
//   facts.json     what each call that prints an address prints, and where each address points,
//                  for the page's script (#program-facts) to match against the run;
//   declared.html  the arrays the printed addresses point into, in words, for the page as it
//                  stands before its script has run;
//   source.html    main.cpp, HTML-escaped, the lines a learner reads first marked: each printed
//                  array's declaration, where each pointer into it is set, and each pointer + n;
//   steps.html     each printed column's step in words, for the page without script.
// Usage: node facts.mjs main.ll main.cpp folder
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { readProgram } from '../../web/ir.js';
import { bytesWord, declaredParts, lessonArrays } from '../../web/model.js';

const [ir, source, folder] = process.argv.slice(2);
const { prints } = readProgram(readFileSync(ir, 'utf8'));
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const html = (parts) =>
    parts.map((part) => (typeof part === 'string' ? escape(part) : `<code>${escape(part.code)}</code>`)).join('');

const columns = prints.flatMap((site) => site.columns);
const marked = new Set(columns.flatMap((column) => column.lines ?? []));
const text = readFileSync(source, 'utf8').split('\n');
const lines = text.map((line, n) =>
    marked.has(n + 1)
        ? line.replace(/^( *)(.+)$/, (_, indent, words) => `${indent}<mark>${escape(words)}</mark>`)
        : escape(line),
);

mkdirSync(folder, { recursive: true });
// In a script element, "</script" would end it: no "<" goes in as itself. Only what the page's
// script reads goes in, and no null, which it reads as missing: the page has a budget.
const kept = prints.map(({ pattern, line, columns }) => ({
    pattern,
    line,
    columns: columns.map((column) =>
        Object.fromEntries(Object.entries(column).filter(([key]) => key !== 'lines' && key !== 'declared')),
    ),
}));
const json = JSON.stringify({ prints: kept }, (key, value) => (value === null ? undefined : value));
writeFileSync(`${folder}/facts.json`, json.replace(/</g, '\\u003c'));
writeFileSync(`${folder}/declared.html`, html(declaredParts(lessonArrays(columns))));
writeFileSync(`${folder}/source.html`, lines.join('\n'));
const steps = columns
    .filter((column) => !column.why)
    .map((column) => [
        'down the ',
        { code: column.array },
        ` column each address is ${bytesWord(column.size)} past the one above, one `,
        { code: column.type ?? 'element' },
    ]);
writeFileSync(
    `${folder}/steps.html`,
    steps.length ? `${steps.map(html).join('; ')}.` : 'it prints no address that the page can follow.',
);
