/* The same table as a C programmer would write it, printf converting the addresses itself, with
   no care for a failed write. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>

int main(void)
{
    short shorts[4] = {0};
    double doubles[4] = {0};
    const short* first_short = shorts;
    const double* first_double = doubles;

    /* Each heading ends one column right of the widest address below it. */
    int short_end = snprintf(NULL, 0, "pointer +3: %10.8" PRIXPTR, (uintptr_t)&shorts[3]) + 1;
    int double_end = snprintf(NULL, 0, "%10.8" PRIXPTR, (uintptr_t)&doubles[3]);
    printf("%*s %*s\n", short_end, "short", double_end, "double");
    for (int n = 0; n < 4; ++n) {
        printf("pointer +%d: %10.8" PRIXPTR " %10.8" PRIXPTR "\n", n, (uintptr_t)(first_short + n),
               (uintptr_t)(first_double + n));
    }
    return 0;
}
