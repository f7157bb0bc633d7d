// file_stamp.cpp: the stamp that tells one version of a file from another (stat), and
// replacing or deleting a file.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReplaceFileWith(const String& from, const String& to) {
    return ::rename(posix::OsPath(from).c_str(), posix::OsPath(to).c_str()) == 0;
}

bool DeleteFileAt(const String& path) { return ::unlink(posix::OsPath(path).c_str()) == 0; }

}  // namespace platform
}  // namespace pshelp
