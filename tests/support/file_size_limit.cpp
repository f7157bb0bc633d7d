// file_size_limit.cpp: the file size limit of the process (RLIMIT_FSIZE) on POSIX.
#include "support/file_size_limit.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

namespace pshelp {
namespace test_support {

const char kNoFileSizeLimit[] = "this system cannot limit the size of a process's files";

#ifdef _WIN32

bool CanLimitFileSize() { return false; }
ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t) {}
ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;

#else

bool CanLimitFileSize() { return true; }

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
    // The signal is ignored before the limit drops, so no write can meet the limit with the old
    // handler in place; the destructor undoes both in the opposite order. An ignored signal stays
    // ignored across exec, which covers child processes.
    m_OldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_Old = limit.rlim_cur;
    // Only the soft limit changes. The hard limit stays, so an ordinary user's process can raise
    // the soft one again later.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_Old);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, m_OldHandler);
}

#endif

}  // namespace test_support
}  // namespace pshelp
