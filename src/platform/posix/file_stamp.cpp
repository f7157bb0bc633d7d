// file_stamp.cpp: the stamp that tells one version of a file from another (stat).
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

bool GetFileStamp(const String& path, FileStamp& stamp) {
    struct stat st;
    if (::stat(posix::OsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.writtenNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.fileId = static_cast<std::uint64_t>(st.st_ino);
    stamp.volumeId = static_cast<std::uint64_t>(st.st_dev);
    return true;
}

}  // namespace platform
}  // namespace pshelp
