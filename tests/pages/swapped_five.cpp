// pointer-stride: adding n to a pointer moves it by n whole elements, not n bytes, so the address
// it points to grows by n times the size of the element type. The table shows it for two types.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

int main()
{
    double doubles[5]{};
    short shorts[5]{};
    short* first_short = &shorts[0];
    double* first_double = &doubles[0];

    // stdout keeps the whole table (276 bytes at most, with room to spare) and writes it at once
    // when it is closed below, so nothing comes between its lines, on a terminal too.
    char stdout_buffer[256];
    std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);

    // An address is printed as the number it is: "%10.8" PRIXPTR is upper-case hex, at least eight
    // digits, in ten columns. Each heading ends one column right of the widest address below it,
    // the last element's; snprintf with no buffer counts what printf would write.
    const auto last_short = reinterpret_cast<std::uintptr_t>(&shorts[4]);
    const auto last_double = reinterpret_cast<std::uintptr_t>(&doubles[4]);
    const int short_end = std::snprintf(nullptr, 0, "pointer +4: %10.8" PRIXPTR, last_short) + 1;
    const int double_end = std::snprintf(nullptr, 0, "%10.8" PRIXPTR, last_double);
    std::printf("%*s %*s\n", short_end, "short", double_end, "double");

    for (int n = 0; n < 5; ++n) {
        short* short_n = first_short + n; // n elements on, so n times the element's size in bytes
        double* double_n = first_double + n;
        std::printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR "\n", n,
                    reinterpret_cast<std::uintptr_t>(short_n),
                    reinterpret_cast<std::uintptr_t>(double_n));
    }

    // Only the close writes the table, so only then does a closed stdout, a full disk or a broken
    // pipe show, and ferror any write that failed before; unchecked, the table would be lost while
    // the exit status said success. It comes before main returns, while stdout_buffer exists.
    const bool failed_before = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed_before) {
        std::perror("pointer-stride: write error");
        return 1;
    }
    return 0;
}
