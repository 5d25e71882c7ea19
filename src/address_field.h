#ifndef POINTER_STRIDE_ADDRESS_FIELD_H
#define POINTER_STRIDE_ADDRESS_FIELD_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Eight digits and two pad spaces fill the ten columns with a 4-byte address; a wider address is
// written whole, so the field holds every digit of the widest one and its terminating null.
constexpr std::size_t address_min_digits = 8;
constexpr std::size_t address_field_width = 10;
constexpr std::size_t address_field_size =
    std::max(2 * sizeof(std::uintptr_t), address_field_width) + 1;

// Writes address into field as upper-case hex, zero-padded to at least eight digits and
// right-aligned in ten columns, and returns where the text starts. Not %p, whose form differs
// between C libraries (glibc writes 0x and lower case, others drop the zeros), and not snprintf,
// which would cost more instructions than the rest of the table.
inline const char* address_field(char (&field)[address_field_size], std::uintptr_t address)
{
    char* const end = field + address_field_size - 1;
    char* start = end;
    *end = '\0';
    do {
        *--start = "0123456789ABCDEF"[address % 16];
        address /= 16;
    } while (address != 0);
    while (end - start < static_cast<std::ptrdiff_t>(address_min_digits)) {
        *--start = '0';
    }
    while (end - start < static_cast<std::ptrdiff_t>(address_field_width)) {
        *--start = ' ';
    }
    return start;
}

#endif
