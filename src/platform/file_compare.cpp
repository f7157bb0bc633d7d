// file_compare.cpp: whether two files hold the same bytes, read a block at a time through
// File on every backend.
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace pshelp {
namespace platform {

bool SameFileBytes(const String& a, const String& b) {
    File first;
    File second;
    if (!first.OpenRegular(a, UINT64_MAX - 1) || !second.OpenRegular(b, UINT64_MAX - 1))
        return false;
    if (first.Length() != second.Length()) return false;
    constexpr std::size_t kBlock = 64 * 1024;
    const std::unique_ptr<char[]> one(new char[kBlock]);
    const std::unique_ptr<char[]> two(new char[kBlock]);
    for (;;) {
        const std::size_t got = first.Read(one.get(), kBlock);
        if (second.Read(two.get(), kBlock) != got) return false;
        if (got == 0) return true;
        if (std::memcmp(one.get(), two.get(), got) != 0) return false;
    }
}

}  // namespace platform
}  // namespace pshelp
