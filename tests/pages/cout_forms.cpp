// pointer-stride through std::cout, of pointers taken every way a course takes them: from
// std::array's data(), a row of a 2-D array, a global, &a[0] of an array of pointers named by
// using, and a pointer copied from another.
#include <array>
#include <iostream>

unsigned char bytes[4]{};
using pointer = double*;

int main()
{
    std::array<short, 4> list{};
    short grid[2][4]{};
    pointer pointers[4]{};
    short* first = list.data();
    short* row = &grid[1][0];
    pointer* first_pointer = &pointers[0];
    unsigned char* copy = bytes;
    unsigned char* first_byte = copy;

    std::cout << "short short pointer unsigned-char\n";
    for (int n = 0; n < 4; ++n) {
        std::cout << "pointer +" << n << ": " << first + n << ' ' << row + n << ' '
                  << first_pointer + n << ' ' << static_cast<const void*>(first_byte + n) << '\n';
    }
    return 0;
}
