#ifndef POINTER_STRIDE_ADDRESS_FIELD_H
#define POINTER_STRIDE_ADDRESS_FIELD_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The table's form of an address: upper-case hex, zero-padded to at least eight digits and
// right-aligned in ten columns; a wider address is written whole. Not %p, whose form differs
// between C libraries (glibc writes 0x and lower case, others drop the zeros).
constexpr int address_min_digits = 8;
constexpr int address_min_width = 10;
// Room for every digit of the widest address and the terminating null.
constexpr std::size_t address_field_size =
    std::max<std::size_t>(2 * sizeof(std::uintptr_t), address_min_width) + 1;

// Writes the address pointer holds into field and returns where the text starts.
inline const char* address_field(char (&field)[address_field_size], const void* pointer)
{
    auto address = reinterpret_cast<std::uintptr_t>(pointer);
    char* const end = field + address_field_size - 1;
    char* start = end;
    *end = '\0';
    do {
        *--start = "0123456789ABCDEF"[address % 16];
        address /= 16;
    } while (address != 0);
    while (end - start < address_min_digits) {
        *--start = '0';
    }
    while (end - start < address_min_width) {
        *--start = ' ';
    }
    return start;
}

// The columns that address_field's text for pointer takes.
inline int address_field_width(const void* pointer)
{
    auto address = reinterpret_cast<std::uintptr_t>(pointer);
    int digits = 1;
    for (; address >= 16; address /= 16) {
        ++digits;
    }
    return std::max(digits, address_min_width);
}

#endif
