// pointer-stride: adding n to a pointer moves it by n whole elements, not n bytes, so the address
// it designates grows by n times the element's size: 2 bytes a row for short, 8 for double.
#include "address_field.h"

#include <cstdio>

int main()
{
    constexpr short element_count = 4;
    short shorts[element_count]{};
    double doubles[element_count]{};
    const short* const first_short = shorts;
    const double* const first_double = doubles;

    // stdout keeps the whole table and writes it at once when it is closed below, so no other
    // output comes between its lines, on a terminal too. 256 bytes: the longest table (231, with
    // 16-digit addresses), the 8 that musl keeps for ungetc, and room to spare.
    char stdout_buffer[256];
    static_cast<void>(std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer));

    // Each heading ends one column right of the widest address below it, the last row's; the
    // short column starts after the 12 columns of "pointer +n: ".
    const int short_heading = 12 + address_field_width(first_short + element_count - 1) + 1;
    const int double_heading = address_field_width(first_double + element_count - 1);
    // A write that fails before the close, as on a terminal if setvbuf failed, shows only here.
    bool failed = std::printf("%*s %*s\n", short_heading, "short", double_heading, "double") < 0;
    for (short n = 0; n < element_count; ++n) {
        const short* const short_n = first_short + n;    // n elements on: 2 * n bytes
        const double* const double_n = first_double + n; // n elements on: 8 * n bytes
        char short_field[address_field_size];
        char double_field[address_field_size];
        if (std::printf("pointer +%d: %s %s\n", int{n}, address_field(short_field, short_n),
                        address_field(double_field, double_n)) < 0) {
            failed = true;
        }
    }

    // Only the close writes the table, so only here does a closed stdout, a full disk or a broken
    // pipe show; unchecked, the table would be lost while the exit status said success. It must
    // come before main returns, while stdout_buffer still exists.
    if (std::fclose(stdout) != 0 || failed) {
        std::perror("pointer-stride: write error");
        return 1;
    }
    return 0;
}
