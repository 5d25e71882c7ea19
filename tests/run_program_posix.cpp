#include "run_program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // NOLINT: POSIX declares it only so; the child gets it whole

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string temp_template()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/pointer-stride.XXXXXX";
}

struct TempFile {
    std::string path;
    int fd;

    TempFile() : path(temp_template()), fd(mkstemp(path.data()))
    {
        if (fd < 0) {
            fail("mkstemp " + path);
        }
    }
    ~TempFile()
    {
        close(fd);
        unlink(path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&&) = delete;
    TempFile& operator=(TempFile&&) = delete;
};

// Connects descriptor fd of the child to target; pipe_fds holds a pipe for broken_pipe.
void connect(posix_spawn_file_actions_t& actions, int fd, Target target, const TempFile& file,
             const int (&pipe_fds)[2])
{
    switch (target) {
    case Target::capture:
        posix_spawn_file_actions_adddup2(&actions, file.fd, fd);
        break;
    case Target::closed:
        posix_spawn_file_actions_addclose(&actions, fd);
        break;
    case Target::dev_full:
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0);
        break;
    case Target::read_only:
        posix_spawn_file_actions_addopen(&actions, fd, file.path.c_str(), O_RDONLY, 0);
        break;
    case Target::broken_pipe:
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], fd);
        break;
    }
}

// The words that start the program: the emulator these tests run under, if any (the kernel will
// not start another CPU's program), then the program itself.
std::vector<std::string> program_command()
{
#ifdef POINTER_STRIDE_LAUNCHER
    std::vector<std::string> command = {POINTER_STRIDE_LAUNCHER};
#else
    std::vector<std::string> command;
#endif
    command.push_back(program_path());
    return command;
}

} // namespace

ProgramRun run_program(const std::vector<std::string>& args, const Streams& streams)
{
    std::vector<std::string> words = program_command();
    const std::string path = words.front();
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // execv takes char*, which only a string that is not const hands out.
    std::transform(words.begin(), words.end(), std::back_inserter(argv),
                   // cppcheck-suppress constParameterReference
                   [](std::string& word) { return word.data(); });
    argv.push_back(nullptr);

    const TempFile out;
    const TempFile err;
    // The reading end is closed before the child starts, so its first write meets no reader.
    int pipe_fds[2] = {-1, -1};
    if (pipe(pipe_fds) != 0) {
        fail("pipe");
    }
    close(pipe_fds[0]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    connect(actions, STDOUT_FILENO, streams.out, out, pipe_fds);
    connect(actions, STDERR_FILENO, streams.err, err, pipe_fds);

    // An ignored signal stays ignored across exec; a caught or default one is reset to default.
    using Handler = void (*)(int);
    const Handler previous = std::signal(SIGPIPE, streams.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    pid_t pid = -1;
    const int spawn_error =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    static_cast<void>(std::signal(SIGPIPE, previous));
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawn_error != 0) {
        errno = spawn_error;
        fail("posix_spawn " + path);
    }

    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    ProgramRun run;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.out = read_binary_file(out.path);
    run.err = read_binary_file(err.path);
    return run;
}
