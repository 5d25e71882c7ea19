// Shows a run as describeRun (model.js) tells it: what the program printed, its status and, for a
// table, the sizes in words, one step in base 16, the bytes table and the arrays drawn to scale,
// one square a byte. The built page and the hosted page's editor both show every run through it,
// and each call starts afresh from the run it is given. render shows it all; the built page shows
// what was printed as soon as the program has run (showPrinted), and the rest once the page is
// whole (showExplained).
import { bytesWord, declaredParts, hexStep } from './model.js';

const byId = (id) => document.getElementById(id);

// The picture's elements n of each array, which row n of the bytes table marks while it has the
// focus or the pointer, whichever comes and goes.
function markRows(cells) {
    let focused = -1;
    let pointed = -1;
    const show = () => {
        const said = [];
        cells.forEach((pair, n) => {
            const on = n === focused || n === pointed;
            for (const cell of pair) {
                cell.classList.toggle('marked', on);
                cell.setAttribute('aria-current', String(on));
            }
            if (on) {
                said.push(
                    `element [${n}] of each array, at ${pair[0].dataset['address']} and ${pair[1].dataset['address']}`,
                );
            }
        });
        byId('marked').textContent = said.length ? `Marked: ${said.join('; ')}.` : '';
    };
    show();
    return (line, n) => {
        line.addEventListener('focus', () => {
            focused = n;
            show();
            cells[n][1].scrollIntoView({ block: 'nearest' });
        });
        line.addEventListener('blur', () => {
            focused = -1;
            show();
        });
        line.addEventListener('mouseenter', () => {
            pointed = n;
            show();
        });
        line.addEventListener('mouseleave', () => {
            pointed = -1;
            show();
        });
    };
}

// Element n of one array in the picture: its index, its address, its bytes as squares and where
// they lie from the array's start.
function drawElement(side, n, address, size) {
    const element = document.createElement('li');
    element.id = `cell-${side}-${n}`;
    element.dataset['address'] = address;
    const squares = document.createElement('span');
    squares.className = 'bytes';
    squares.setAttribute('aria-hidden', 'true');
    for (let i = 0; i < size; ++i) {
        squares.appendChild(document.createElement('i'));
    }
    const name = document.createElement('b');
    name.textContent = `[${n}]`;
    const code = document.createElement('code');
    code.textContent = address;
    const place = document.createElement('small');
    const offset = n * size;
    place.textContent = size === 1 ? `byte ${offset}` : `bytes ${offset} to ${offset + size - 1}`;
    element.append(name, ' ', code, squares, place);
    return element;
}

// Each place the page names a column's type, its size or what a pointer element is, by the
// column (data-type, data-size, data-pointee), and the rows printed (data-rows).
function name(columns, rows) {
    const fill = (key, words) =>
        document.querySelectorAll(`[data-${key}]`).forEach((place) => {
            place.textContent = words(columns[Number(place.getAttribute(`data-${key}`))]);
        });
    fill('type', (column) => column.type);
    fill('size', (column) => bytesWord(column.size));
    fill('pointee', ({ pointee }) =>
        pointee === null ? '' : `, a pointer${pointee ? ` to ${pointee}` : ''}, which holds an address`,
    );
    document.querySelectorAll('[data-rows]').forEach((place) => {
        place.textContent = `0 to ${rows - 1}`;
    });
    // Rows past an array's last element point past its end, where no element lies to draw.
    const count = Math.min(...columns.map((column) => column.count));
    byId('past-end').hidden = rows <= count;
    byId('past-end').textContent =
        `The arrays have ${count} elements, [0] to [${count - 1}]: from row ${count} on, the pointer points ` +
        'past the last, where no element lies to draw.';
    return count;
}

function explain({ addresses }, columns) {
    const sizes = columns.map((column) => column.size);
    const count = name(columns, addresses.length);
    byId('hex').textContent = hexStep(addresses[0][1], addresses[1][1], sizes[1], columns[1].type);
    const body = document.querySelector('#bytes tbody');
    const arrays = [byId('array-0'), byId('array-1')];
    const cells = addresses.map((row, n) => row.map((address, side) => drawElement(side, n, address, sizes[side])));
    const mark = markRows(cells);
    cells.forEach((pair, n) => {
        const line = body.insertRow();
        line.tabIndex = 0;
        const label = document.createElement('th');
        label.scope = 'row';
        label.textContent = `pointer + ${n}`;
        line.appendChild(label);
        const said = [`pointer + ${n}`];
        sizes.forEach((size, side) => {
            const shown = line.insertCell();
            const total = document.createElement('span');
            total.textContent = `+${bytesWord(n * size)}`;
            shown.appendChild(total);
            if (n > 0) {
                const product = document.createElement('span');
                product.textContent = `= ${n} \u00d7 ${size}`;
                shown.append(' ', product);
            }
            said.push(`${columns[side].type} +${bytesWord(n * size)}`);
            if (n < count) {
                arrays[side].appendChild(pair[side]);
            }
        });
        line.setAttribute('aria-label', said.join(', '));
        if (n < count) {
            mark(line, n);
        }
    });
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

// The rest: for a table its sizes and picture, or why there are none.
export function showExplained(run) {
    document.querySelector('#bytes tbody').textContent = '';
    byId('array-0').textContent = '';
    byId('array-1').textContent = '';
    byId('marked').textContent = '';
    if (run.table) {
        explain(run.table, run.columns);
    }
    byId('explained').hidden = byId('pictured').hidden = !run.table;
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
