// replace_files.cpp: the POSIX side of writing a file as a whole new version: the failure of
// an errno value, the process id in temporary names, removing the leftovers of writers that
// died, and the store writers' lock.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/file_failure.h"
#include "platform/posix/os_path.h"
#include "platform/temporary_files.h"

namespace pshelp {
namespace platform {

namespace posix {

FileFailure FailureOfErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFailure::NoSpace;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileFailure::Permission;
        case EISDIR:
        case ENOTEMPTY:
        case EEXIST:
            return FileFailure::FolderInTheWay;
        case ENOENT:
        case ENOTDIR:
            return FileFailure::NoFolder;
        default:
            return FileFailure::Other;
    }
}

void NoteErrno(int error) { SetLastFileFailure(FailureOfErrno(error)); }

}  // namespace posix

namespace detail {

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace detail

int RemoveLeftoverTemporaryFiles(const String& folder) {
    const std::string osFolder = posix::OsPath(folder);
    DIR* dir = ::opendir(osFolder.c_str());
    if (!dir) return 0;
    std::vector<std::string> leftovers;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') continue;
        const long writer = detail::WriterOfTemporaryName(posix::FromOs(entry->d_name));
        if (writer <= 0 || writer == self) continue;
        // A process that still runs (or that this user may not signal) may still rename it.
        if (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH) continue;
        leftovers.push_back(entry->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : leftovers) {
        struct stat st;
        const std::string path = osFolder + "/" + name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire(const String& lockFile) {
    Release();
    int fd;
    do {
        fd = ::open(posix::OsPath(lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                    0666);
        // A lock file that another user made can still be locked through a read-only open.
        if (fd < 0 && errno == EACCES)
            fd = ::open(posix::OsPath(lockFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    m_Handle = fd;
    return true;
}

void FileLock::Release() {
    if (m_Handle >= 0) {
        // Closing the only descriptor of the open file releases its lock.
        ::close(static_cast<int>(m_Handle));
        m_Handle = -1;
    }
}

}  // namespace platform
}  // namespace pshelp
