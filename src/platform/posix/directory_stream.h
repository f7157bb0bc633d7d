// directory_stream.h: opening a folder for reading its entries.
#pragma once

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/case_paths.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {
namespace posix {

// The entry stream of a folder ("" is the current folder), or null when it cannot be read.
// Close it with closedir; dirfd gives the descriptor for the *at calls.
inline DIR* OpenDirectoryStream(const String& folder) {
    int fd = -1;
    const bool opened = WithCaseResolved(
        OsPath(folder.empty() ? String(u".") : folder), [&fd](const std::string& p) {
            do {
                fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            return fd >= 0;
        });
    if (!opened) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir) ::close(fd);
    return dir;
}

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
