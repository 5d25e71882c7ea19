/* The same table as a C programmer would write it: printf converts the addresses itself. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>

int main(void)
{
    short shorts[4] = {0};
    double doubles[4] = {0};
    short* first_short = shorts;
    double* first_double = doubles;

    printf("%23s %10s\n", "short", "double");
    for (short n = 0; n < 4; ++n) {
        printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR "\n", (int)n,
               (uintptr_t)(first_short + n), (uintptr_t)(first_double + n));
    }
    return 0;
}
