// pointer-stride: shows that adding n to a pointer moves it by n whole elements, so the address
// grows by n times the element size: 2 bytes a row for short, 8 for double.
#include "address_field.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main()
{
    short shorts[4]{};
    double doubles[4]{};
    const short* const first_short = shorts;
    const double* const first_double = doubles;

    // One write for the whole table, terminal or not, so it cannot interleave with other output.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);

    std::printf("%23s %10s\n", "short", "double");
    for (short n = 0; int{n} < 4; ++n) {
        char short_field[address_field_size];
        char double_field[address_field_size];
        std::printf("pointer +%d: %s %s\n", int{n},
                    address_field(short_field, reinterpret_cast<std::uintptr_t>(first_short + n)),
                    address_field(double_field, reinterpret_cast<std::uintptr_t>(first_double + n)));
    }

    // The table is still in the buffer: only this close writes it, so only here does a closed
    // descriptor, a full disk or a broken pipe show. Unchecked, the text would be lost while the
    // status claimed success.
    const bool failed_before = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed_before) {
        std::fprintf(stderr, "pointer-stride: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
