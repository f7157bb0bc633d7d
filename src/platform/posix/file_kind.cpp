// file_kind.cpp: whether a path names a regular file.
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

bool IsRegularFile(const String& path) {
    struct stat st;
    return ::stat(posix::OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
}  // namespace pshelp
