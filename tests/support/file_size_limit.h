// file_size_limit.h: a full disk for as long as an object lives: no file of this process
// (nor of a child it starts) may grow beyond a size; a write past it fails with EFBIG
// instead of raising SIGXFSZ.
//
//     { ScopedFileSizeLimit full(4096); EXPECT_FALSE(WriteSomethingBig()); }
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace pshelp {
namespace test_support {

class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        m_OldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        struct rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        ::signal(SIGXFSZ, m_OldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    struct rlimit m_Old {};
    void (*m_OldHandler)(int) = nullptr;
};

}  // namespace test_support
}  // namespace pshelp
