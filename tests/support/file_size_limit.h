// file_size_limit.h: a full disk for as long as an object lives: no file of this process
// (nor of a child it starts) may grow beyond a size; a write past it fails with EFBIG
// instead of raising SIGXFSZ. POSIX only (RLIMIT_FSIZE): Windows has no such limit, and
// there the object changes nothing; tests that need it skip unless CanLimitFileSize().
//
//     if (!CanLimitFileSize()) GTEST_SKIP() << kNoFileSizeLimit;
//     { ScopedFileSizeLimit full(4096); EXPECT_FALSE(WriteSomethingBig()); }
#pragma once

#include <cstdint>

namespace pshelp {
namespace test_support {

// True where a process can limit the size of the files it writes.
bool CanLimitFileSize();
// The reason tests print when they skip for want of it.
extern const char kNoFileSizeLimit[];

class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(std::uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    std::uint64_t m_Old = 0;
    void (*m_OldHandler)(int) = nullptr;
};

}  // namespace test_support
}  // namespace pshelp
