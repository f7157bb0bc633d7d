// profile_files.cpp: the stamp of a profile file (stat, with names resolved without regard
// to case) and the replacement of one with a stamp of its own (futimens, rename).
#include "platform/profile_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/posix/case_paths.h"
#include "platform/posix/file_failure.h"
#include "platform/posix/os_path.h"
#include "platform/posix/stat_stamp.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {

namespace {

// Writes the bytes to a temporary file beside `target` and renames it over the target,
// keeping the target's permission bits. A symbolic link at target is replaced itself, never
// the file it points to. `written` is set (and `ownStamp` true) when the file
// at target right after the rename is the one written: same device, inode, size and the
// exact modification time given to it (a file system that cannot hold that time gives no
// own stamp).
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes,
                           struct stat& written, bool& ownStamp) {
    ownStamp = false;
    struct stat existing;
    const bool exists = ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + text::Utf16ToUtf8(TemporaryFileName(posix::FromOs(name)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        posix::NoteErrno(errno);
        return false;
    }
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            posix::NoteErrno(errno);
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The new file's modification time is set to the precise time now. The file system
    // stamps a later write by anyone with its own (coarser or later) time, so the stamp
    // taken below tells this version from any other, even within one clock step.
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[0] = times[1];
    struct stat temporary;
    const bool known = ok && ::futimens(fd, times) == 0 && ::fstat(fd, &temporary) == 0 &&
                       temporary.st_mtim.tv_sec == times[1].tv_sec &&
                       temporary.st_mtim.tv_nsec == times[1].tv_nsec;
    if (::close(fd) != 0 && ok) {
        posix::NoteErrno(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        posix::NoteErrno(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself may change the file's times, so the stamp is taken after it.
    if (known && ::stat(target.c_str(), &written) == 0 && written.st_dev == temporary.st_dev &&
        written.st_ino == temporary.st_ino && written.st_size == temporary.st_size &&
        written.st_mtim.tv_sec == temporary.st_mtim.tv_sec &&
        written.st_mtim.tv_nsec == temporary.st_mtim.tv_nsec)
        ownStamp = true;
    return true;
}

}  // namespace

namespace profile {

bool FindProfileFile(String& path, FileStamp& stamp, bool& folder) {
    const std::string osPath = posix::OsPath(path);
    struct stat st;
    bool exists = ::stat(osPath.c_str(), &st) == 0;
    if (!exists && posix::IsNotFound(errno)) {
        std::string resolved = posix::ResolveCase(osPath);
        if (resolved != osPath && ::stat(resolved.c_str(), &st) == 0) {
            path = posix::FromOs(resolved);
            exists = true;
        }
    }
    folder = exists && S_ISDIR(st.st_mode);
    stamp = FileStamp();
    if (exists) posix::StampOfStat(st, stamp);
    return exists;
}

bool ReplaceProfileFile(const String& path, const std::string& bytes, FileStamp& written,
                        bool& ownStamp) {
    struct stat st;
    if (!ReplaceFileAtomically(posix::OsPath(path), bytes, st, ownStamp)) return false;
    if (ownStamp) posix::StampOfStat(st, written);
    return true;
}

}  // namespace profile
}  // namespace platform
}  // namespace pshelp
