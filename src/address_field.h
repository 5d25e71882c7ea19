#ifndef POINTER_STRIDE_ADDRESS_FIELD_H
#define POINTER_STRIDE_ADDRESS_FIELD_H

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Ten columns hold a 32-bit address with its two pad spaces; a wider address is written whole.
constexpr std::size_t address_field_width = 10;
constexpr std::size_t address_field_size =
    (2 * sizeof(std::uintptr_t) > address_field_width ? 2 * sizeof(std::uintptr_t)
                                                      : address_field_width) +
    1;

// Writes an address as upper-case hex with at least eight digits, no prefix, right-aligned in ten
// columns. %p is not used because its form differs between C libraries (glibc writes 0x and lower
// case, others drop the leading zeros).
inline const char* address_field(char (&field)[address_field_size], std::uintptr_t address)
{
    std::snprintf(field, sizeof field, "%10.8" PRIXPTR, address);
    return field;
}

#endif
