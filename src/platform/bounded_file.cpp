// bounded_file.cpp: the bound of a File opened with OpenRegular, the same on every backend:
// Read gives at most the bound in all and then tells whether the file went on.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

std::size_t File::Read(void* buffer, std::size_t size) {
    if (m_Bound == UINT64_MAX || size == 0) return ReadFromHandle(buffer, size);
    const std::uint64_t left = m_Bound - m_Consumed;
    const std::size_t want = size < left ? size : static_cast<std::size_t>(left);
    const std::size_t got = want > 0 ? ReadFromHandle(buffer, want) : 0;
    m_Consumed += got;
    // At the bound with room to spare: one more byte tells a file that ends here from one
    // that grew past it.
    if (m_Consumed == m_Bound && size > got) {
        char probe;
        if (ReadFromHandle(&probe, 1) > 0) m_PastBound = true;
    }
    return got;
}

bool File::SeekToStart() {
    if (!SeekHandleToStart()) return false;
    m_Consumed = 0;
    m_PastBound = false;
    return true;
}

}  // namespace platform
}  // namespace pshelp
