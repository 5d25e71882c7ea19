// Shows a run as describeRun (model.js) tells it: what the program printed, its status and, for a
// table, the sizes in words, one step in base 16, the bytes table and the arrays drawn to scale,
// one square a byte. The built page and the hosted page's editor both show every run through it,
// and each call starts afresh from the run it is given. render shows it all; the built page shows
// what was printed as soon as the program has run (showPrinted), and the rest once the page is
// whole (showExplained).
import { bytesWord, declaredParts } from './model.js';

// Bound, not wrapped: closure would write a wrapper's body out at every call, and the page has a
// budget.
export const byId = document.getElementById.bind(document);
const make = (tag, text = '') => {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
};
const code = (text) => make('code', text);
const typeWords = (column) => column.type ?? 'a type with no plain name';
// What a column's element is, in words: ", a pointer to double, which holds an address", or ''.
const pointeeWords = ({ pointee }) =>
    pointee === null ? '' : `, a pointer${pointee ? ` to ${pointee}` : ''}, which holds an address`;

// Where a row of a column points: its element, or what lies past the array's end.
function rowWords(column, row) {
    if (!row.past) {
        return `element [${row.index}] of ${column.array}, at ${row.address}`;
    }
    const there = row.lies ? `where ${row.lies} lies` : 'where no printed array lies';
    return row.past === 'end'
        ? `one past the last element of ${column.array}, at ${row.address}, ${there}: a pointer the program may form and compare, but not read or write through`
        : `outside ${column.array}, at ${row.address}, ${there}: even forming that pointer is undefined behaviour`;
}

// Each row of the bytes table marks, while it has the focus or the pointer, the elements its row
// points to in the picture, and what lies where it points past an array, and says so.
function markRows(cellsOf) {
    let focused = -1;
    let pointed = -1;
    const show = () => {
        let said = '';
        document.querySelectorAll('.array li').forEach((cell) => {
            cell.classList.remove('marked');
            cell.setAttribute('aria-current', 'false');
        });
        for (const n of new Set([focused, pointed])) {
            if (n < 0) {
                continue;
            }
            const { cells, words } = cellsOf(n);
            for (const cell of cells) {
                cell.classList.add('marked');
                cell.setAttribute('aria-current', 'true');
            }
            said = `Marked: pointer + ${n}: ${words.join('; ')}.`;
        }
        byId('marked').textContent = said;
    };
    show();
    return (line, n) => {
        const on = (event, set) => line.addEventListener(event, () => (set(), show()));
        on('focus', () => {
            focused = n;
            // The row and its elements in view where they fit on one screen; the focus has
            // brought the row there already.
            const boxes = [line, ...cellsOf(n).cells].map((element) => element.getBoundingClientRect());
            const top = Math.min(...boxes.map((box) => box.top));
            const bottom = Math.max(...boxes.map((box) => box.bottom));
            if (bottom - top <= innerHeight && bottom > innerHeight) {
                window.scrollBy(0, bottom - innerHeight);
            }
        });
        on('blur', () => (focused = -1));
        on('mouseenter', () => (pointed = n));
        on('mouseleave', () => (pointed = -1));
    };
}

// Element n of one array in the picture: its index, its address, its bytes as squares and where
// they lie from the array's start.
function drawElement(k, row, size) {
    const element = make('li');
    element.id = `cell-${k}-${row.index}`;
    element.dataset['address'] = row.address;
    const squares = make('span');
    squares.className = 'bytes';
    squares.setAttribute('aria-hidden', 'true');
    for (let i = 0; i < size; ++i) {
        squares.appendChild(make('i'));
    }
    const offset = row.index * size;
    const place = make('small', size === 1 ? `byte ${offset}` : `bytes ${offset} to ${offset + size - 1}`);
    element.append(make('b', `[${row.index}]`), ' ', code(row.address), squares, place);
    return element;
}

// A column in words: what it steps through, by how much, and why, or why the page cannot say.
function columnWords(column, k) {
    const item = make('li');
    item.dataset['column'] = String(k);
    const name = column.array ? [code(column.array), ` (column ${k + 1})`] : [`Column ${k + 1}`];
    if (column.why) {
        item.append(...name, `, printed on line ${column.line}: the page cannot follow it. ${column.why}`);
        return item;
    }
    const type = code(typeWords(column));
    type.dataset['type'] = '';
    const size = make('span', bytesWord(column.size));
    size.dataset['size'] = '';
    const step = column.even
        ? [': each address is ', size, ' past the one above it, the size of one ', type, pointeeWords(column)]
        : [
              ': its rows lie whole elements of ',
              size,
              ' apart, each one ',
              type,
              pointeeWords(column),
              ', as the bytes table shows',
          ];
    item.append(...name, ...step, '.');
    if (column.ir) {
        // What the compiler made of the step: n elements of the type, which the machine scales.
        item.append(
            ` The compiler wrote line ${column.line}'s `,
            code('pointer + n'),
            ' as ',
            code(column.ir),
            `: n \u00d7 ${bytesWord(column.size)} past the pointer.`,
        );
    }
    const past = column.rows.filter((row) => row.past);
    if (past.length) {
        const said = make(
            'span',
            ` ${column.array} has ${column.count} elements, [0] to [${column.count - 1}]: ` +
                past.map((row) => `row ${column.rows.indexOf(row)} points ${rowWords(column, row)}`).join('; ') +
                '.',
        );
        said.className = 'past';
        item.append(said);
    }
    if (column.hex) {
        item.append(` ${column.hex}`);
    }
    return item;
}

function explain({ columns, rows }) {
    byId('rows').textContent = `0 to ${rows - 1}`;
    byId('columns').append(...columns.map(columnWords));
    const followed = columns.map((column, k) => [column, k]).filter(([column]) => column.rows.length);
    const head = byId('bytes-head');
    head.append(
        make('th', 'row'),
        ...followed.map(([column]) => {
            const cell = make('th');
            cell.scope = 'col';
            cell.append(code(column.array), ' ', code(typeWords(column)));
            return cell;
        }),
    );
    head.firstChild.scope = 'col';
    const pictures = byId('pictures');
    const cells = followed.map(([column, k]) => {
        const title = make('p');
        const type = code(typeWords(column));
        type.dataset['type'] = '';
        const size = make('span', bytesWord(column.size));
        size.dataset['size'] = '';
        title.append(code(column.array), ', of ', type, ': ', size, ' each');
        const list = make('ol');
        list.className = `array tone-${k % 6}`;
        list.id = `array-${k}`;
        // Each element a row points to, once, in the order of the array.
        const drawn = new Map();
        for (const row of column.rows.filter((one) => !one.past)) {
            drawn.set(row.index, drawn.get(row.index) ?? drawElement(k, row, column.size));
        }
        list.append(...[...drawn].sort(([a], [b]) => a - b).map(([, cell]) => cell));
        const picture = make('section');
        picture.append(title, list);
        pictures.append(picture);
        return drawn;
    });
    // What row n marks: each column's element there, or what another column's array has there.
    const cellsOf = (n) => {
        const marked = { cells: [], words: [] };
        followed.forEach(([column], j) => {
            const row = column.rows[n];
            if (!row) {
                return;
            }
            marked.words.push(rowWords(column, row));
            const lies = row.past ? /^(.*)\[(\d+)\]$/.exec(row.lies ?? '') : null;
            const other = lies ? followed.findIndex(([one]) => one.array === lies[1]) : j;
            const cell = cells[other]?.get(lies ? Number(lies[2]) : row.index);
            if (cell) {
                marked.cells.push(cell);
            }
        });
        return marked;
    };
    const mark = markRows(cellsOf);
    const body = byId('bytes-body');
    for (let n = 0; n < rows; ++n) {
        const line = body.insertRow();
        line.tabIndex = 0;
        const label = make('th', `pointer + ${n}`);
        label.scope = 'row';
        line.appendChild(label);
        const said = [`pointer + ${n}`];
        for (const one of followed) {
            const column = one[0];
            const shown = line.insertCell();
            const row = column.rows[n];
            if (!row) {
                continue;
            }
            const steps = row.bytes / column.size;
            shown.appendChild(make('span', `+${bytesWord(row.bytes)}`));
            if (n > 0) {
                shown.append(' ', make('span', `= ${steps} \u00d7 ${column.size}`));
            }
            said.push(`${column.array} +${bytesWord(row.bytes)}${row.past ? ', past its end' : ''}`);
        }
        line.setAttribute('aria-label', said.join(', '));
        mark(line, n);
    }
}

// What the program printed and its status.
export function showPrinted(run) {
    byId('table').textContent = run.stdout;
    byId('errors').textContent = run.stderr;
    byId('errors').hidden = !run.stderr;
    byId('status').textContent = run.status;
}

// The arrays main.cpp declares, in the page's first words: the build writes them for the program
// as built; the editor, for each program it runs.
export function showDeclared(arrays) {
    // Of a program that prints no address the page can follow, it says no more than that.
    byId('prints').hidden = !arrays?.length;
    byId('declared').textContent = '';
    byId('declared').append(
        ...declaredParts(arrays).map((part) => {
            if (typeof part === 'string') {
                return part;
            }
            const type = document.createElement('code');
            type.textContent = part.code;
            return type;
        }),
    );
}

// The rest: for each column its words, bytes and picture, or why there are none.
export function showExplained(run) {
    for (const id of ['columns', 'bytes-head', 'bytes-body', 'pictures', 'marked']) {
        byId(id).textContent = '';
    }
    const shown = run.columns.length > 0;
    if (shown) {
        explain(run);
    }
    const drawn = run.columns.some((column) => column.rows.length);
    byId('explained').hidden = !shown;
    byId('pictured').hidden = !drawn;
    byId('unexplained').textContent = run.unexplained;
    byId('unexplained').hidden = !run.unexplained;
    showWidth();
}

export function render(run) {
    showDeclared(run.arrays);
    showPrinted(run);
    showExplained(run);
}

// A table wider than the screen says so below it, or its right-hand column would be out of sight
// with no sign that it is there. Asked only once the page is whole: asked while the page is still
// being read, it lays the page out early, which costs more than the program's run.
export function showWidth() {
    document.querySelectorAll('.scrolls').forEach((box) => {
        box.nextElementSibling.hidden = box.scrollWidth <= box.clientWidth;
    });
}
