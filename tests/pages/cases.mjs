// The edited programs (each NAME.cpp here), and what the page must say of each, built from it and
// run in the hosted page's editor alike: for each printed column, the element type it names and
// that type's sizeof on WebAssembly (written here from the language and the target, not read from
// any page), the rows printed and how many elements of each array there are to draw; or how the
// page's words that it cannot follow the program begin.
export const cases = {
    // Types of other sizes, and names of the teacher's own.
    int_long_double: {
        columns: [
            ['int', 4],
            ['long double', 16],
        ],
        rows: 4,
    },
    char_right: {
        columns: [
            ['short', 2],
            ['char', 1],
        ],
        rows: 4,
    },
    // Declared in the other order, arrays of five and five rows, the pointers taken as &a[0].
    swapped_five: {
        columns: [
            ['short', 2],
            ['double', 8],
        ],
        rows: 5,
    },
    // An array of pointers (an address each) and of a struct named through using, a third array
    // not printed, and a row past the arrays' ends.
    pointers_past_end: {
        columns: [
            ['double*', 4],
            ['colour', 3],
        ],
        rows: 5,
        elements: 4,
    },
    // Two arrays whose elements are of one size: no column can be told from the other.
    same_size: {
        rows: 4,
        unexplained: 'The left-hand column steps by 4 bytes, the size of an element of ints and of floats',
    },
};
