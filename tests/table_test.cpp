// Runs the real program and checks the table it writes.
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

#ifdef _WIN32
constexpr std::string_view line_end = "\r\n";
#else
constexpr std::string_view line_end = "\n";
#endif
// The program's, which for a WebAssembly program is not this test's.
constexpr std::size_t address_bytes = POINTER_STRIDE_ADDRESS_BYTES;
#ifdef POINTER_STRIDE_PAGE
constexpr const char* not_a_process = "the page writes its table into the document: it has no "
                                      "command line, and no standard stream to fail";
#else
constexpr const char* not_a_process = nullptr;
#endif

struct Row {
    std::uint64_t short_address;
    std::uint64_t double_address;
};

// Reads the address field at pos, pad spaces up to ten columns and then eight to sixteen
// upper-case hex digits with no zero beyond the eighth, and moves pos past it.
std::optional<std::uint64_t> read_address_field(const std::string& line, std::size_t& pos)
{
    const std::size_t digits_at = std::min(line.find_first_not_of(' ', pos), line.size());
    const std::size_t end =
        std::min(line.find_first_not_of("0123456789ABCDEF", digits_at), line.size());
    const std::size_t pad = digits_at - pos;
    const std::size_t digits = end - digits_at;
    if (digits < 8 || digits > 16 || pad != (digits < 10 ? 10 - digits : 0) ||
        (digits > 8 && line[digits_at] == '0')) {
        return std::nullopt;
    }
    pos = end;
    return std::stoull(line.substr(digits_at, digits), nullptr, 16);
}

// Checks that text is exactly the header and four rows, and hands back the rows' addresses.
::testing::AssertionResult parse_table(const std::string& text, std::vector<Row>& rows)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find(line_end); end != std::string::npos;
         end = text.find(line_end, start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + line_end.size();
    }
    if (start != text.size()) {
        return ::testing::AssertionFailure()
               << "text after the last line end: '" << text.substr(start) << "'";
    }
    if (lines.size() != 5) {
        return ::testing::AssertionFailure() << lines.size() << " lines in:\n" << text;
    }
    const auto stray = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_of("\r\n") != std::string::npos;
    });
    if (stray != lines.end()) {
        return ::testing::AssertionFailure() << "stray line-end byte in '" << *stray << "', in:\n"
                                             << text;
    }

    rows.clear();
    std::size_t short_column_width = 0;
    std::size_t double_column_width = 0;
    for (std::size_t n = 0; n < 4; ++n) {
        const std::string& line = lines[n + 1];
        const std::string label = "pointer +" + std::to_string(n) + ": ";
        std::size_t pos = label.size();
        const auto not_a_row = [&] {
            return ::testing::AssertionFailure()
                   << "row " << n << " is not \"" << label << "\" and two address fields: '" << line
                   << "', in:\n"
                   << text;
        };
        if (line.compare(0, label.size(), label) != 0) {
            return not_a_row();
        }
        const std::optional<std::uint64_t> short_address = read_address_field(line, pos);
        if (!short_address || line.compare(pos, 1, " ") != 0) {
            return not_a_row();
        }
        const std::size_t double_at = ++pos;
        const std::optional<std::uint64_t> double_address = read_address_field(line, pos);
        if (!double_address || pos != line.size()) {
            return not_a_row();
        }
        short_column_width = std::max(short_column_width, double_at - 1 - label.size());
        double_column_width = std::max(double_column_width, line.size() - double_at);
        if (address_bytes == 4 && line.size() != 33) {
            return ::testing::AssertionFailure()
                   << "row of " << line.size() << " characters: '" << line << "', in:\n"
                   << text;
        }
        rows.push_back({*short_address, *double_address});
    }

    // Each heading ends one column right of the widest address it heads.
    const std::size_t short_end = std::string_view("pointer +0: ").size() + short_column_width + 1;
    const std::size_t double_end = short_end + 1 + double_column_width;
    std::string header(double_end, ' ');
    header.replace(short_end - 5, 5, "short");
    header.replace(double_end - 6, 6, "double");
    if (lines[0] != header) {
        return ::testing::AssertionFailure()
               << "header '" << lines[0] << "', not '" << header << "' over its columns, in:\n"
               << text;
    }
    // With 4-byte addresses, exactly the one header the program has always printed there.
    if (address_bytes == 4 &&
        lines[0] != std::string(18, ' ') + "short" + std::string(5, ' ') + "double") {
        return ::testing::AssertionFailure() << "4-byte header '" << lines[0] << "', in:\n" << text;
    }
    return ::testing::AssertionSuccess();
}

// An address as the table writes it, for failure messages.
std::string hex(std::uint64_t address)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << address;
    return text.str();
}

void expect_valid_run(const ProgramRun& run)
{
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<Row> rows;
    ASSERT_TRUE(parse_table(run.out, rows));
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const Row& above = rows[n - 1];
        EXPECT_EQ(hex(rows[n].short_address), hex(above.short_address + 2))
            << "short, row " << n << ", in:\n"
            << run.out;
        EXPECT_EQ(hex(rows[n].double_address), hex(above.double_address + 8))
            << "double, row " << n << ", in:\n"
            << run.out;
    }
}

TEST(Table, IsHeaderAndFourRowsSteppingTwoAndEightBytes)
{
    expect_valid_run(run_program({}));
}

TEST(Table, IgnoresArguments)
{
    if (not_a_process != nullptr) {
        GTEST_SKIP() << not_a_process;
    }
    const std::vector<std::vector<std::string>> argument_lists = {
        {"--help"}, {"-v", "--version"}, {"3", "", "extra words"}};
    for (const auto& args : argument_lists) {
        SCOPED_TRACE(args.front());
        expect_valid_run(run_program(args));
    }
}

// What a write failure gives where SIGPIPE is at its default, and why a case cannot be staged.
#if defined(_WIN32)
// A write to a pipe with no reader fails there with ERROR_NO_DATA, which the C runtime's error
// table does not list, so it maps to EINVAL; and there is no SIGPIPE.
const int broken_pipe_error = EINVAL;
const int sigpipe_default_status = -1;
const int sigpipe_default_error = 0;
const char* const no_dev_full = "Windows has no /dev/full";
const char* const no_sigpipe = "Windows has no SIGPIPE";
const char* const closed_unseen = nullptr;
#elif defined(POINTER_STRIDE_UNDER_NODE)
// WebAssembly has no signals: the write fails, and the program says so, as with SIGPIPE ignored.
const int broken_pipe_error = EPIPE;
const int sigpipe_default_status = 1;
const int sigpipe_default_error = EPIPE;
const char* const no_dev_full = nullptr;
const char* const no_sigpipe = nullptr;
const char* const closed_unseen =
    "Node opens a closed stdout on /dev/null before the program starts, so it cannot be seen";
#else
// As for any Unix tool, the default SIGPIPE ends the process before it can say anything.
const int broken_pipe_error = EPIPE;
const int sigpipe_default_status = 128 + SIGPIPE;
const int sigpipe_default_error = 0;
const char* const no_dev_full = nullptr;
const char* const no_sigpipe = nullptr;
const char* const closed_unseen = nullptr;
#endif

struct WriteFailure {
    const char* name;
    Streams streams;
    int status;
    int error;                // errno whose text ends the message, or 0 for no message
    const char* cannot_stage; // why the case cannot be staged here, or nullptr
};

void PrintTo(const WriteFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class WriteFailureTest : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailureTest, IsReported)
{
    const WriteFailure& failure = GetParam();
    if (not_a_process != nullptr) {
        GTEST_SKIP() << not_a_process;
    }
    if (failure.cannot_stage != nullptr) {
        GTEST_SKIP() << failure.cannot_stage;
    }
    const ProgramRun run = run_program({}, failure.streams);
    EXPECT_EQ(run.status, failure.status);
    if (failure.streams.err == Target::capture) {
        const std::string message = failure.error == 0
                                        ? ""
                                        : std::string("pointer-stride: write error: ") +
                                              std::strerror(failure.error) + std::string(line_end);
        EXPECT_EQ(run.err, message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stdout, WriteFailureTest,
    ::testing::Values(
        WriteFailure{"closed", {Target::closed}, 1, EBADF, closed_unseen},
        WriteFailure{"dev_full", {Target::dev_full}, 1, ENOSPC, no_dev_full},
        WriteFailure{"read_only", {Target::read_only}, 1, EBADF, nullptr},
        WriteFailure{"broken_pipe_sigpipe_ignored",
                     {Target::broken_pipe, Target::capture, true},
                     1,
                     broken_pipe_error,
                     nullptr},
        WriteFailure{"broken_pipe_sigpipe_default",
                     {Target::broken_pipe},
                     sigpipe_default_status,
                     sigpipe_default_error,
                     no_sigpipe},
        // With nowhere to say it, the failure still shows in the status.
        WriteFailure{"stderr_closed", {Target::read_only, Target::closed}, 1, 0, nullptr},
        WriteFailure{"stderr_read_only", {Target::read_only, Target::read_only}, 1, 0, nullptr}),
    [](const ::testing::TestParamInfo<WriteFailure>& param_info) { return param_info.param.name; });

} // namespace
