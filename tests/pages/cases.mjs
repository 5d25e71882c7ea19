// The edited programs (each NAME.cpp here), and what the page must say of each, built from it and
// run in the hosted page's editor alike: for each printed column, the array it steps through, the
// element type as the program names it and that type's sizeof on WebAssembly (written here from
// the language and the target, not read from any page); the rows printed; how many elements
// each array has to draw, where fewer than the rows; and what lies where a row points past its
// array, as [column, row, what].
export const cases = {
    // Types of other sizes, and names of the teacher's own.
    int_long_double: {
        columns: [
            ['ints', 'int', 4],
            ['doubles', 'long double', 16],
        ],
        rows: 4,
    },
    char_right: {
        columns: [
            ['shorts', 'short', 2],
            ['chars', 'char', 1],
        ],
        rows: 4,
    },
    // Declared in the other order, arrays of five and five rows, the pointers taken as &a[0].
    swapped_five: {
        columns: [
            ['shorts', 'short', 2],
            ['doubles', 'double', 8],
        ],
        rows: 5,
    },
    // An array of pointers (an address each) and of a struct named through using, a third array
    // not printed, and a row past the arrays' ends.
    pointers_past_end: {
        columns: [
            ['pointers', 'double*', 4],
            ['colours', 'colour', 3],
        ],
        rows: 5,
        elements: 4,
    },
    // Two arrays whose elements are of one size, told apart by the compiler.
    same_size: {
        columns: [
            ['ints', 'int', 4],
            ['floats', 'float', 4],
        ],
        rows: 4,
    },
    three_columns: {
        columns: [
            ['shorts', 'short', 2],
            ['ints', 'int', 4],
            ['doubles', 'double', 8],
        ],
        rows: 4,
    },
    // %p writes 0x and lower-case digits.
    percent_p: {
        columns: [
            ['ints', 'int', 4],
            ['floats', 'float', 4],
        ],
        rows: 4,
    },
    // std::cout, and pointers from std::array's data(), a row of a 2-D array, &a[0] of an array
    // of pointers named through using, and a global through a copied pointer.
    cout_forms: {
        columns: [
            ['list', 'short', 2],
            ['grid[1]', 'short', 2],
            ['pointers', 'pointer', 4],
            ['bytes', 'unsigned char', 1],
        ],
        rows: 4,
    },
    // One row past the first row of a 2-D array is the second row's first element.
    past_end: {
        columns: [
            ['grid[0]', 'short', 2],
            ['grid[1]', 'short', 2],
        ],
        rows: 5,
        elements: 4,
        lies: [[0, 4, 'grid[1][0]']],
    },
};

// The rows of a printed table, read here on their own, not by the page's reader: each line
// "pointer +n:" and its addresses, as digits, each with or without 0x. [] for none.
export function printedRows(table) {
    return table
        .split('\n')
        .map((line) => /^pointer \+(\d+):((?:\s+(?:0x)?[0-9A-Fa-f]+)+)\s*$/.exec(line))
        .filter(Boolean)
        .map((row) =>
            row[2]
                .trim()
                .split(/\s+/)
                .map((address) => address.replace(/^0x/, '')),
        );
}

// The steps of row 1 down each column of a printed table, in bytes.
export const printedSteps = (table) => {
    const rows = printedRows(table);
    return rows.length < 2 ? [] : rows[0].map((address, k) => parseInt(rows[1][k], 16) - parseInt(address, 16));
};
