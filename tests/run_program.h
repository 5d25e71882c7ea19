#ifndef POINTER_STRIDE_RUN_PROGRAM_H
#define POINTER_STRIDE_RUN_PROGRAM_H

#include <string>
#include <vector>

// What a standard stream of the child is connected to.
enum class Target {
    capture,     // a temporary file, read back in binary
    closed,      // no descriptor at all
    dev_full,    // every write fails with ENOSPC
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
std::string program_path();

ProgramRun run_program(const std::vector<std::string>& args, const Streams& streams = {});

#endif
