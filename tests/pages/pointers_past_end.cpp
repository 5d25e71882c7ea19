// pointer-stride: adding n to a pointer moves it by n whole elements, not n bytes, so the address
// it points to grows by n times the size of the element type. The table shows it for two types.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

struct rgb {
    // cppcheck-suppress unusedStructMember ; the struct is here for its size, 3 bytes
    unsigned char red, green, blue;
};
using colour = rgb;

int main()
{
    double* pointers[4]{};
    colour colours[4]{};
    const long long unprinted[3]{};
    double** first_pointer = pointers;
    colour* first_colour = colours;

    // stdout keeps the whole table (231 bytes at most, with room to spare) and writes it at once
    // when it is closed below, so nothing comes between its lines, on a terminal too.
    char stdout_buffer[256];
    std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);

    // An address is printed as the number it is: "%10.8" PRIXPTR is upper-case hex, at least eight
    // digits, in ten columns. Each heading ends one column right of the widest address below it,
    // the last element's; snprintf with no buffer counts what printf would write.
    const auto last_pointer = reinterpret_cast<std::uintptr_t>(first_pointer + 4);
    const auto last_colour = reinterpret_cast<std::uintptr_t>(first_colour + 4);
    const int pointer_end =
        std::snprintf(nullptr, 0, "pointer +4: %10.8" PRIXPTR, last_pointer) + 1;
    const int colour_end = std::snprintf(nullptr, 0, "%10.8" PRIXPTR, last_colour);
    std::printf("%*s %*s %lld\n", pointer_end, "double*", colour_end, "colour", unprinted[0]);

    for (int n = 0; n < 5; ++n) {
        // n elements on, so n times the element's size in bytes
        double** pointer_n = first_pointer + n;
        colour* colour_n = first_colour + n;
        std::printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR "\n", n,
                    reinterpret_cast<std::uintptr_t>(pointer_n),
                    reinterpret_cast<std::uintptr_t>(colour_n));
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
