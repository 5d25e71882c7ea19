#ifndef POINTER_STRIDE_ADDRESS_FIELD_H
#define POINTER_STRIDE_ADDRESS_FIELD_H

#include <cstddef>
#include <cstdint>

// Ten columns hold a 4-byte address with its two pad spaces; a wider address is written whole.
constexpr std::size_t address_field_width = 10;
constexpr std::size_t address_field_size =
    (2 * sizeof(std::uintptr_t) > address_field_width ? 2 * sizeof(std::uintptr_t)
                                                      : address_field_width) +
    1;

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
    while (end - start < 8) {
        *--start = '0';
    }
    while (end - start < static_cast<std::ptrdiff_t>(address_field_width)) {
        *--start = ' ';
    }
    return start;
}

#endif
