// stat_stamp.h: the FileStamp of what stat tells.
#pragma once

#include <sys/stat.h>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace posix {

// The stamp of a regular file; false (the stamp untouched) for any other kind.
inline bool StampOfStat(const struct stat& st, FileStamp& stamp) {
    if (!S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.writtenNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.fileId = static_cast<std::uint64_t>(st.st_ino);
    stamp.volumeId = static_cast<std::uint64_t>(st.st_dev);
    return true;
}

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
