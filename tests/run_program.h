#ifndef POINTER_STRIDE_RUN_PROGRAM_H
#define POINTER_STRIDE_RUN_PROGRAM_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// What a standard stream of the child is connected to.
enum class Target : std::uint8_t {
    capture,     // a temporary file, read back in binary
    closed,      // no descriptor at all
    dev_full,    // every write fails with ENOSPC (not on Windows)
    read_only,   // a descriptor open only for reading
    broken_pipe, // a pipe whose reading end is already closed
};

struct Streams {
    Target out = Target::capture;
    Target err = Target::capture;
    bool ignore_sigpipe = false;
};

struct ProgramRun {
    int status = -1; // exit status, or 128 + signal number as a shell reports it
    std::string out;
    std::string err;
};

// The program under test: POINTER_STRIDE_BIN from the environment if set, else the one built here.
inline std::string program_path()
{
    const char* path = std::getenv("POINTER_STRIDE_BIN");
    return path != nullptr && *path != '\0' ? path : POINTER_STRIDE_DEFAULT_BIN;
}

inline std::string read_binary_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with args and waits for it. Windows has no /dev/full: Target::dev_full throws
// there.
ProgramRun run_program(const std::vector<std::string>& args, const Streams& streams = {});

#endif
