// process.cpp: starting a program with one argument and waiting for it with a bound.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/os_path.h"
#include "text/utf8.h"

extern char** environ;

namespace pshelp {
namespace platform {

namespace {

std::int64_t MonotonicMilliseconds() {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMilliseconds(long ms) {
    struct timespec pause {
        0, ms * 1000000L
    };
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

bool RunAndWait(const String& program, const String& argument, int timeoutSeconds) {
    const std::string path = posix::OsPath(program);
    // The argument is passed as it is (no shell, no quoting); it is not a path to convert.
    // One with a NUL cannot be passed whole, and a cut one could name another folder.
    if (path.empty() || argument.find(u'\0') != String::npos) return false;
    std::string arg = text::Utf16ToUtf8(argument);
    std::string arg0 = path;
    char* argv[] = {&arg0[0], &arg[0], nullptr};
    // The tool's input and output go to /dev/null: the host's user never sees them (on
    // Windows the tool runs hidden).
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return false;
    bool ready = true;
    for (int fd = 0; fd <= 2 && ready; ++fd) {
        ready = ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                                   fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
    }
    pid_t pid;
    // posix_spawn (not posix_spawnp): the program is a path, never looked up in PATH.
    const bool started =
        ready && ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    const std::int64_t deadline =
        MonotonicMilliseconds() +
        static_cast<std::int64_t>(timeoutSeconds < 0 ? 0 : timeoutSeconds) * 1000;
    long pause = 1;
    for (;;) {
        int status;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (MonotonicMilliseconds() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        SleepMilliseconds(pause);
        if (pause < 50) pause *= 2;
    }
    return true;
}

}  // namespace platform
}  // namespace pshelp
