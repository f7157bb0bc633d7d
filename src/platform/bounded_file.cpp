// bounded_file.cpp: the bound of a File opened with OpenRegular, the same on every backend:
// Read gives at most the bound in all and then tells whether the file went on.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

std::size_t File::Read(void* buffer, std::size_t size) {
    if (m_Bound == UINT64_MAX) return ReadFromHandle(buffer, size);
    const std::uint64_t left = m_Bound - m_Consumed;
    if (left == 0) {
        // At the bound: one more byte tells a file that ends here from one that grew.
        char probe;
        if (size > 0 && ReadFromHandle(&probe, 1) > 0) m_PastBound = true;
        return 0;
    }
    const std::size_t got =
        ReadFromHandle(buffer, size < left ? size : static_cast<std::size_t>(left));
    m_Consumed += got;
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
