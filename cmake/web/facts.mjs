// What the page says of main.cpp, from what the compiler knows of it: reads the program's LLVM IR
// with its debug information (em++ -g -S -emit-llvm) as the editor reads an edited program's
// (readArrays, web/model.js), and writes, for page.cmake, into the folder given:
//   arrays.json    the arrays, for the page's script (#program-arrays);
//   declared.html  the arrays in words, for the page as it stands before its script has run;
//   source.html    main.cpp, HTML-escaped, the lines a learner reads first marked: each array's
//                  declaration, each pointer to an array's first element, and each pointer + n.
// Usage: node facts.mjs main.ll main.cpp folder
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { declaredParts, readArrays } from '../../web/model.js';

const [ir, source, folder] = process.argv.slice(2);
const arrays = readArrays(readFileSync(ir, 'utf8'));
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

const names = arrays.map((array) => array.name).join('|');
const first = names && new RegExp(`\\*\\s*\\w+\\s*=\\s*(${names}|&(${names})\\[0\\]);`);
const declared = new Set(arrays.map((array) => array.line));
const lines = readFileSync(source, 'utf8')
    .split('\n')
    .map((line, n) => {
        const marked = declared.has(n + 1) || (first && first.test(line)) || /\S \+ n;/.test(line);
        return marked
            ? line.replace(/^( *)(.+)$/, (_, indent, text) => `${indent}<mark>${escape(text)}</mark>`)
            : escape(line);
    });

mkdirSync(folder, { recursive: true });
// In a script element, "</script" would end it: no "<" goes in as itself.
writeFileSync(`${folder}/arrays.json`, JSON.stringify(arrays).replace(/</g, '\\u003c'));
writeFileSync(
    `${folder}/declared.html`,
    declaredParts(arrays)
        .map((part) => (typeof part === 'string' ? escape(part) : `<code>${escape(part.code)}</code>`))
        .join(''),
);
writeFileSync(`${folder}/source.html`, lines.join('\n'));
