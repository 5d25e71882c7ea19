// pointer-stride: shows that adding n to a pointer moves it by n whole elements, so the address
// grows by n times the element size: 2 bytes a row for short, 8 for double.
#include "address_field.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

int main()
{
    short shorts[4]{};
    double doubles[4]{};
    const short* const first_short = shorts;
    const double* const first_double = doubles;

    // Room for the longest table: the header's two fields, a space and the line end, then four
    // rows of the label "pointer +n: ", two address fields, a space and the line end. It all goes
    // out in one write when stdout is closed below, terminal or not, and cannot interleave with
    // other output; sized to the table rather than BUFSIZ, main's frame stays small.
    constexpr std::size_t longest_field = address_field_size - 1;
    constexpr std::size_t table_size =
        (23 + 1 + 10 + 1) + 4 * (12 + longest_field + 1 + longest_field + 1);
    char stdout_buffer[table_size];
    // Should it fail, the table is still written whole, only perhaps in more than one write.
    static_cast<void>(std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer));

    // Had setvbuf failed, a terminal's stdout would write each line inside printf, and a failure
    // there shows only in printf's result, not in fclose's. The results are gathered here rather
    // than read back with ferror before the close: ferror would be one more C library function
    // for the loader to bind, which costs more than the rest of the program's checks.
    bool failed = std::printf("%23s %10s\n", "short", "double") < 0;
    for (short n = 0; int{n} < 4; ++n) {
        const auto short_address = reinterpret_cast<std::uintptr_t>(first_short + n);
        const auto double_address = reinterpret_cast<std::uintptr_t>(first_double + n);
        char short_field[address_field_size];
        char double_field[address_field_size];
        if (std::printf("pointer +%d: %s %s\n", int{n}, address_field(short_field, short_address),
                        address_field(double_field, double_address)) < 0) {
            failed = true;
        }
    }

    // Only this close writes the table, so only here does a closed descriptor, a full disk or a
    // broken pipe show; unchecked, the text would be lost while the status claimed success. It
    // also has to come before main returns, while stdout_buffer still exists.
    if (std::fclose(stdout) != 0 || failed) {
        std::perror("pointer-stride: write error");
        return 1;
    }
    return 0;
}
