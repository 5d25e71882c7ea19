// pointer-stride: shows that adding n to a pointer moves it by n whole elements, so the address
// grows by n times the element size: 2 bytes a row for short, 8 for double.
#include "address_field.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr short element_count = 4;
constexpr char header_format[] = "%23s %10s\n";
constexpr char row_format[] = "pointer +%d: %s %s\n";

// "pointer +n: ", the row up to its first address: one less than the format, "%d" being one digit.
constexpr std::size_t row_label_width = std::string_view(row_format).find("%s") - 1;
// Each heading ends one column right of the addresses it heads.
constexpr std::size_t short_heading_width = row_label_width + address_field_width + 1;
constexpr std::size_t double_heading_width = address_field_width;

// The width of the index-th conversion of format: the digits after its '%'.
constexpr std::size_t field_width(std::string_view format, int index)
{
    std::size_t at = format.find('%');
    for (; index > 0; --index) {
        at = format.find('%', at + 1);
    }
    std::size_t width = 0;
    while (format[++at] >= '0' && format[at] <= '9') {
        width = width * 10 + static_cast<std::size_t>(format[at] - '0');
    }
    return width;
}
static_assert(field_width(header_format, 0) == short_heading_width &&
                  field_width(header_format, 1) == double_heading_width,
              "the header's widths are not the layout's");

} // namespace

int main()
{
    short shorts[element_count]{};
    double doubles[element_count]{};
    const short* const first_short = shorts;
    const double* const first_double = doubles;

    // Room for the longest table: the header's two headings, a space and the line end, then a row
    // for each element with its label, two address fields, a space and the line end. It all goes
    // out in one write when stdout is closed below, terminal or not, and cannot interleave with
    // other output; sized to the table rather than BUFSIZ, main's frame stays small. musl and the
    // C libraries made from it (Emscripten's, WASI's) keep the first 8 bytes of a buffer handed
    // to setvbuf for ungetc, so those are added, or they would write the table in two.
    constexpr std::size_t longest_field = address_field_size - 1;
    constexpr std::size_t table_size =
        (short_heading_width + 1 + double_heading_width + 1) +
        element_count * (row_label_width + longest_field + 1 + longest_field + 1);
    constexpr std::size_t ungetc_room = 8;
    char stdout_buffer[table_size + ungetc_room];
    // Should it fail, the table is still written whole, only perhaps in more than one write.
    static_cast<void>(std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer));

    // Had setvbuf failed, a terminal's stdout would write each line inside printf, and a failure
    // there shows only in printf's result, not in fclose's. The results are gathered here rather
    // than read back with ferror before the close: ferror would be one more C library function
    // for the loader to bind, which costs more than the rest of the program's checks.
    bool failed = std::printf(header_format, "short", "double") < 0;
    for (short n = 0; int{n} < element_count; ++n) {
        const auto short_address = reinterpret_cast<std::uintptr_t>(first_short + n);
        const auto double_address = reinterpret_cast<std::uintptr_t>(first_double + n);
        char short_field[address_field_size];
        char double_field[address_field_size];
        if (std::printf(row_format, int{n}, address_field(short_field, short_address),
                        address_field(double_field, double_address)) < 0) {
            failed = true;
        }
    }

    // Only this close writes the table, so only here does a closed descriptor, a full disk or a
    // broken pipe show; unchecked, the text would be lost while the status claimed success. It
    // also has to come before main returns, while stdout_buffer still exists.
    if (std::fclose(stdout) != 0 || failed) {
        std::perror("pointer-stride: write error");
        return 1;
    }
    return 0;
}
