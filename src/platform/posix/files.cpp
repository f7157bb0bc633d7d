// files.cpp: folder creation, existence tests, the File class and whole-file reads.
//
// POSIX has no mandatory share modes. The closest form is an advisory lock: a reader takes a
// shared open-file-description lock and the exclusive writer an exclusive one, both
// non-blocking. Cooperating processes (this library) then see each other; a lock that cannot
// be had is ignored, so opening never fails because of locking.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/case_paths.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

namespace {

void TryAdvisoryLock(int fd, short type) {
#if defined(F_OFD_SETLK)
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
#else
    (void)fd;
    (void)type;
#endif
}

}  // namespace

bool MakeDirectory(const String& path) {
    // A folder that exists in another case exists: mkdir then fails as for the exact name.
    std::string osPath = posix::OsPath(path);
    struct stat st;
    if (::lstat(osPath.c_str(), &st) != 0 && posix::IsNotFound(errno)) {
        osPath = posix::ResolveCase(osPath);
    }
    return ::mkdir(osPath.c_str(), 0777) == 0;
}

bool FileExists(const String& path) {
    struct stat st;
    return posix::WithCaseResolved(
        posix::OsPath(path), [&st](const std::string& p) { return ::stat(p.c_str(), &st) == 0; });
}

bool IsDirectory(const String& path) {
    struct stat st;
    return posix::WithCaseResolved(
               posix::OsPath(path),
               [&st](const std::string& p) { return ::stat(p.c_str(), &st) == 0; }) &&
           S_ISDIR(st.st_mode);
}

namespace {

// open(2) of the path, retried on EINTR; on a name that exists only in another case, of
// that file. With O_CREAT a missing file is created with the case it was given.
int OpenResolvingCase(const std::string& osPath, int flags) {
    int fd = -1;
    const auto openAt = [&fd, flags](const std::string& p, int extra) {
        do {
            fd = ::open(p.c_str(), (flags & ~O_CREAT) | extra, 0666);
        } while (fd < 0 && errno == EINTR);
        return fd >= 0;
    };
    if (openAt(osPath, 0)) return fd;
    if (!posix::IsNotFound(errno)) return -1;
    const std::string resolved = posix::ResolveCase(osPath);
    if (resolved != osPath && openAt(resolved, 0)) return fd;
    if ((flags & O_CREAT) != 0) openAt(resolved, O_CREAT);
    return fd;
}

}  // namespace

namespace {

// Files are opened without blocking so that a named pipe without a writer cannot hang the
// caller; pipes, sockets and folders (which Windows would not open as files) are refused,
// and every other file gets its blocking mode back (a regular file ignores the mode, so it
// is left as it is).
bool IsOrdinaryOpenable(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return false;
    if (S_ISREG(st.st_mode)) return true;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

File::File() : m_Handle(-1) {}

File::~File() { Close(); }

bool File::Open(const String& path, Mode mode) {
    Close();
    const std::string osPath = posix::OsPath(path);
    int fd;
    if (mode == Mode::ReadShareRead) {
        fd = OpenResolvingCase(osPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        if (!IsOrdinaryOpenable(fd)) {
            ::close(fd);
            return false;
        }
        TryAdvisoryLock(fd, F_RDLCK);
    } else {
        fd = OpenResolvingCase(osPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        if (!IsOrdinaryOpenable(fd)) {
            ::close(fd);
            return false;
        }
        TryAdvisoryLock(fd, F_WRLCK);
    }
    m_Handle = fd;
    return true;
}

bool File::IsOpen() const { return m_Handle >= 0; }

void File::Close() {
    if (m_Handle >= 0) {
        ::close(static_cast<int>(m_Handle));
        m_Handle = -1;
    }
}

std::size_t File::Read(void* buffer, std::size_t size) {
    if (m_Handle < 0 || size == 0) return 0;
    char* dst = static_cast<char*>(buffer);
    std::size_t total = 0;
    // Fill the buffer unless the end comes first, as a Windows read of a disk file does.
    while (total < size) {
        const ssize_t n = ::read(static_cast<int>(m_Handle), dst + total, size - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

bool File::Write(const void* data, std::size_t size) {
    if (m_Handle < 0) return false;
    const char* src = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(static_cast<int>(m_Handle), src, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        src += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool File::SeekToStart() {
    return m_Handle >= 0 && ::lseek(static_cast<int>(m_Handle), 0, SEEK_SET) == 0;
}

std::uint64_t File::Length() const {
    struct stat st;
    if (m_Handle < 0 || ::fstat(static_cast<int>(m_Handle), &st) != 0) return 0;
    return st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool ReadFileBytes(const String& path, std::string& bytes) {
    bytes.clear();
    const int fd = OpenResolvingCase(posix::OsPath(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (!IsOrdinaryOpenable(fd) || ::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    TryAdvisoryLock(fd, F_RDLCK);
    // Read to the end rather than to the reported size: files such as those of /proc report
    // none, and a file may grow while it is read.
    std::size_t used = 0;
    bytes.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
    bool ok = true;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, &bytes[used], bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(ok ? used : 0);
    return ok;
}

}  // namespace platform
}  // namespace pshelp
