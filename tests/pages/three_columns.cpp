// pointer-stride with a third array: each column steps by its own element's size.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

int main()
{
    short shorts[4]{};
    int ints[4]{};
    double doubles[4]{};
    short* first_short = shorts;
    int* first_int = ints;
    double* first_double = doubles;

    // 23 is the 12 columns of "pointer +n: ", 10 of address and 1 more, so each heading ends one
    // column right of addresses up to ten digits.
    std::printf("%23s %10s %10s\n", "short", "int", "double");
    for (int n = 0; n < 4; ++n) {
        // At n = 3 the columns are 6, 12 and 24 bytes past their first row where int has 4 bytes.
        std::printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR " %10.8" PRIXPTR "\n", n,
                    reinterpret_cast<std::uintptr_t>(first_short + n),
                    reinterpret_cast<std::uintptr_t>(first_int + n),
                    reinterpret_cast<std::uintptr_t>(first_double + n));
    }
    return 0;
}
