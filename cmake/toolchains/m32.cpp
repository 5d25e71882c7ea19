// What the 32-bit build needs of the system: its C++ library, C library and kernel headers.
#include <cstdio>
#include <iostream>

int main()
{
    std::puts("32");
}
