// pointer-stride read one row too far, down the two rows of a 2-D array: one past the end of the
// first row is the second row's first element.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

int main()
{
    short grid[2][4]{};
    short* top = &grid[0][0];
    short* bottom = &grid[1][0];

    std::printf("%23s %10s\n", "top", "bottom");
    for (int n = 0; n < 5; ++n) {
        std::printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR "\n", n,
                    reinterpret_cast<std::uintptr_t>(top + n),
                    reinterpret_cast<std::uintptr_t>(bottom + n));
    }
    return 0;
}
