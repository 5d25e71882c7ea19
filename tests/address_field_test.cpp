#include "address_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Case {
    std::uintptr_t address;
    const char* field;
};

// A pointer holding address, whatever lies there: the field is written from the value alone.
const void* as_pointer(std::uintptr_t address)
{
    return reinterpret_cast<const void*>(address); // NOLINT(performance-no-int-to-ptr)
}

TEST(AddressField, IsUpperHexZeroPaddedToEightDigitsInTenColumns)
{
    std::vector<Case> cases = {
        {0, "  00000000"},
        {0x2A, "  0000002A"},
        {0xDEADBEEF, "  DEADBEEF"},
    };
    if (sizeof(std::uintptr_t) == 8) {
        // Nine digits still fit the ten columns; more are written whole, widening the field, and
        // with no zeros beyond the eight.
        cases.push_back({static_cast<std::uintptr_t>(0x123456789ULL), " 123456789"});
        cases.push_back({static_cast<std::uintptr_t>(0x7FFC0DEADBEEFULL), "7FFC0DEADBEEF"});
        cases.push_back({std::numeric_limits<std::uintptr_t>::max(), "FFFFFFFFFFFFFFFF"});
    } else {
        cases.push_back({std::numeric_limits<std::uintptr_t>::max(), "  FFFFFFFF"});
    }
    for (const Case& c : cases) {
        char field[address_field_size];
        const std::string text = address_field(field, as_pointer(c.address));
        EXPECT_EQ(text, c.field) << "for " << c.field;
        // The width the headings are placed by is the width of the text written.
        EXPECT_EQ(address_field_width(as_pointer(c.address)), static_cast<int>(text.size()))
            << "for " << c.field;
    }
}

} // namespace
