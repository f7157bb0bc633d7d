// replace_files.cpp: what writing a file as a whole new version needs: the failure a file
// call leaves, temporary file names and their leftovers, and the store writers' lock.
//
// A new version is written to a temporary file beside the old one and renamed over it: the
// rename is atomic, so a reader or a crash sees the old file or the new one. A writer that
// dies before its rename leaves its temporary file behind; its name carries the writer's
// process id, so the next writer can tell that nobody will rename it any more.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/file_failure.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

namespace {

thread_local FileFailure t_LastFailure = FileFailure::None;

std::atomic<unsigned> g_TemporaryCounter{0};

String Decimal(unsigned long value) {
    const std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

// The process id in a name of TemporaryFileName's form, or 0 when the name has another form.
long WriterOfTemporaryName(const std::string& name) {
    const std::string suffix = ".tmp";
    if (name.size() < 8 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const std::size_t counterDot = stem.rfind('.');
    if (counterDot == std::string::npos || counterDot == 0) return 0;
    const std::size_t pidDot = stem.rfind('.', counterDot - 1);
    if (pidDot == std::string::npos || pidDot == 0) return 0;
    const auto allDigits = [&](std::size_t from, std::size_t to) {
        if (from >= to || to - from > 12) return false;
        for (std::size_t i = from; i < to; ++i) {
            if (stem[i] < '0' || stem[i] > '9') return false;
        }
        return true;
    };
    if (!allDigits(pidDot + 1, counterDot) || !allDigits(counterDot + 1, stem.size())) return 0;
    return std::strtol(stem.c_str() + pidDot + 1, nullptr, 10);
}

}  // namespace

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

void NoteErrno(int error) { t_LastFailure = FailureOfErrno(error); }

}  // namespace posix

FileFailure LastFileFailure() { return t_LastFailure; }

void SetLastFileFailure(FileFailure failure) { t_LastFailure = failure; }

const char* DescribeFileFailure(FileFailure failure) {
    switch (failure) {
        case FileFailure::None:
            return "no failure";
        case FileFailure::NoSpace:
            return "no space left on the device";
        case FileFailure::Permission:
            return "permission denied";
        case FileFailure::FolderInTheWay:
            return "a folder is in the way";
        case FileFailure::NoFolder:
            return "its folder does not exist";
        case FileFailure::Other:
            break;
    }
    return "the write failed";
}

String TemporaryFileName(const String& name) {
    return u"." + name + u"." + Decimal(static_cast<unsigned long>(::getpid())) + u"." +
           Decimal(g_TemporaryCounter.fetch_add(1)) + u".tmp";
}

int RemoveLeftoverTemporaryFiles(const String& folder) {
    const std::string osFolder = posix::OsPath(folder);
    DIR* dir = ::opendir(osFolder.c_str());
    if (!dir) return 0;
    std::vector<std::string> leftovers;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const long writer = WriterOfTemporaryName(entry->d_name);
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
