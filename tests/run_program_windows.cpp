#include "run_program.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": Windows error " + std::to_string(GetLastError()));
}

struct TempFile {
    std::string path;

    TempFile()
    {
        char dir[MAX_PATH + 1];
        char name[MAX_PATH + 1];
        // With 0 as its number, GetTempFileNameA picks an unused name and creates the empty file,
        // so open_for_child can ask for OPEN_EXISTING.
        if (GetTempPathA(sizeof dir, dir) == 0 || GetTempFileNameA(dir, "ps", 0, name) == 0) {
            fail("GetTempFileName");
        }
        path = name;
    }
    ~TempFile() { DeleteFileA(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&&) = delete;
    TempFile& operator=(TempFile&&) = delete;
};

// An inheritable handle for the child's stream, or INVALID_HANDLE_VALUE for none at all.
HANDLE open_for_child(Target target, const TempFile& file)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = INVALID_HANDLE_VALUE;
    switch (target) {
    case Target::capture:
    case Target::read_only:
        handle =
            CreateFileA(file.path.c_str(), target == Target::capture ? GENERIC_WRITE : GENERIC_READ,
                        share, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            fail("CreateFile " + file.path);
        }
        break;
    case Target::closed:
        break;
    case Target::dev_full:
        throw std::runtime_error("Windows has no /dev/full");
    case Target::broken_pipe: {
        HANDLE reader = nullptr;
        if (CreatePipe(&reader, &handle, &inheritable, 0) == 0) {
            fail("CreatePipe");
        }
        // Closed before the child starts, so the pipe has no reader left and the child cannot
        // inherit one.
        CloseHandle(reader);
        break;
    }
    }
    return handle;
}

// Quotes one argument the way the C runtime splits a command line: backslashes are literal except
// before a quote, where they and the quote are escaped.
std::string quote(const std::string& arg)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: a\"b is written a\\\"b. Before any other
        // character they stay as they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

} // namespace

ProgramRun run_program(const std::vector<std::string>& args, const Streams& streams)
{
    std::string path = program_path();
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string command_line = quote(path);
    for (const std::string& arg : args) {
        command_line += " " + quote(arg);
    }

    const TempFile out;
    const TempFile err;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = open_for_child(streams.out, out);
    startup.hStdError = open_for_child(streams.err, err);

    PROCESS_INFORMATION process{};
    // On a busy machine Wine now and then fails to start a process at all, with an internal
    // error (1359), even with one wineserver kept for the whole run (cmake/wine.cmake): nothing
    // of the program has run then, so it is started again, a few times at most.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 5 && started == 0; ++attempt) {
        started = CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process);
        if (started == 0 && GetLastError() != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    for (HANDLE handle : {startup.hStdOutput, startup.hStdError}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    if (started == 0) {
        fail("CreateProcess " + path);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    ProgramRun run;
    run.status = static_cast<int>(exit_code);
    run.out = read_binary_file(out.path);
    run.err = read_binary_file(err.path);
    return run;
}
