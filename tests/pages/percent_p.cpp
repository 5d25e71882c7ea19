// pointer-stride's table printed with %p, as the C library writes a pointer: 0x and lower case.
#include <cstdio>

int main()
{
    int ints[4]{};
    float floats[4]{};
    int* first_int = ints;
    float* first_float = floats;

    std::printf("%s %s\n", "int", "float");
    for (int n = 0; n < 4; ++n) {
        std::printf("pointer +%d: %p %p\n", n, static_cast<void*>(first_int + n),
                    static_cast<void*>(first_float + n));
    }
    return 0;
}
