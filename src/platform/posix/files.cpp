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

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/posix/case_paths.h"
#include "platform/posix/file_failure.h"
#include "platform/posix/os_path.h"
#include "platform/posix/stat_stamp.h"
#include "text/utf8.h"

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

String PathAsOnDisk(const String& path) {
    const std::string osPath = posix::OsPath(path);
    struct stat st;
    if (::stat(osPath.c_str(), &st) == 0) return path;
    const std::string resolved = posix::ResolveCase(osPath);
    return resolved != osPath && ::stat(resolved.c_str(), &st) == 0 ? posix::FromOs(resolved)
                                                                    : path;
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

// Linux gives at most this many bytes for one read.
constexpr std::size_t kLongestRead = 0x7FFFF000;

// Files are opened without blocking so that a named pipe without a writer cannot hang the
// caller; pipes, sockets and folders (which Windows would not open as files) are refused,
// and every other file gets its blocking mode back (a regular file ignores the mode, so it
// is left as it is).
bool IsOrdinaryOpenable(int fd, bool* regular = nullptr, std::uint64_t* length = nullptr) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return false;
    if (regular) *regular = S_ISREG(st.st_mode);
    if (length && S_ISREG(st.st_mode))
        *length = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (S_ISREG(st.st_mode)) return true;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Creates the temporary file of a new version of `target` beside it, with the permission
// bits of the file it replaces; -1 when it cannot (the thread's failure says why). A target
// whose name or folders exist only in another case becomes that path, so the file that is
// there is the one replaced, as on Windows; a new file keeps the case it was given.
int CreateReplacement(String& target, String& temporary) {
    std::string osTarget = posix::OsPath(target);
    struct stat existing;
    bool exists = ::lstat(osTarget.c_str(), &existing) == 0;
    if (!exists && posix::IsNotFound(errno)) {
        const std::string resolved = posix::ResolveCase(osTarget);
        if (resolved != osTarget) {
            osTarget = resolved;
            target = text::Utf8ToUtf16(resolved);
            exists = ::lstat(osTarget.c_str(), &existing) == 0;
        }
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        SetLastFileFailure(FileFailure::FolderInTheWay);
        return -1;
    }
    const String folder = PathFolder(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const String name = TemporaryFileName(PathFileName(target));
        temporary = folder.empty() ? name : JoinPath(folder, name);
        const int fd = ::open(posix::OsPath(temporary).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            if (exists && S_ISREG(existing.st_mode)) (void)::fchmod(fd, existing.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) break;
    }
    posix::NoteErrno(errno);
    temporary.clear();
    return -1;
}

}  // namespace

File::File() : m_Handle(-1) {}

File::~File() { Close(); }

bool File::Open(const String& path, Mode mode) {
    Close();
    const std::string osPath = posix::OsPath(path);
    int fd;
    if (mode == Mode::WriteReplace) {
        String target = path;
        fd = CreateReplacement(target, m_Temporary);
        if (fd < 0) return false;
        m_Target = std::move(target);
    } else if (mode == Mode::ReadShareRead) {
        fd = OpenResolvingCase(osPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        if (!IsOrdinaryOpenable(fd, &m_Regular, &m_LengthAtOpen)) {
            ::close(fd);
            return false;
        }
        TryAdvisoryLock(fd, F_RDLCK);
    } else {
        fd = OpenResolvingCase(osPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            posix::NoteErrno(errno);
            return false;
        }
        if (!IsOrdinaryOpenable(fd)) {
            ::close(fd);
            SetLastFileFailure(FileFailure::FolderInTheWay);
            return false;
        }
        TryAdvisoryLock(fd, F_WRLCK);
    }
    m_Handle = fd;
    return true;
}

bool File::OpenRegular(const String& path, std::uint64_t maxBytes) {
    Close();
    // O_NONBLOCK: a named pipe that no writer holds opens at once instead of waiting for one;
    // what was opened is then judged on its handle, so a file swapped after any earlier look
    // is judged as it is.
    const int fd = OpenResolvingCase(posix::OsPath(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    TryAdvisoryLock(fd, F_RDLCK);
    m_Handle = fd;
    m_Bound = maxBytes;
    m_Regular = true;
    m_LengthAtOpen = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool File::IsOpen() const { return m_Handle >= 0; }

void File::Close() {
    m_Bound = UINT64_MAX;
    m_Consumed = 0;
    m_PastBound = false;
    m_Regular = false;
    m_LengthAtOpen = UINT64_MAX;
    if (m_Handle >= 0) {
        ::close(static_cast<int>(m_Handle));
        m_Handle = -1;
    }
    // A new version that was not committed is given up.
    if (!m_Temporary.empty()) ::unlink(posix::OsPath(m_Temporary).c_str());
    m_Temporary.clear();
    m_Target.clear();
}

bool File::Commit(bool sync) {
    if (m_Handle < 0 || m_Temporary.empty()) return false;
    const int fd = static_cast<int>(m_Handle);
    m_Handle = -1;
    bool ok = !sync || ::fsync(fd) == 0;
    if (!ok) posix::NoteErrno(errno);
    // close reports a write the file system could not complete (NFS, a full quota).
    if (::close(fd) != 0 && ok) {
        posix::NoteErrno(errno);
        ok = false;
    }
    // The same bytes again: the old file stays, stamp and all (Close removes the new one).
    if (ok && SameFileBytes(m_Temporary, m_Target)) {
        Close();
        return true;
    }
    const std::string temporary = posix::OsPath(m_Temporary);
    const std::string target = posix::OsPath(m_Target);
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        posix::NoteErrno(errno);
        ok = false;
    }
    if (ok) {
        m_Temporary.clear();
        if (sync) {
            // The rename itself reaches the disk with the folder.
            const String folder = PathFolder(m_Target);
            const int dir = ::open(folder.empty() ? "." : posix::OsPath(folder).c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                (void)::fsync(dir);
                ::close(dir);
            }
        }
    }
    Close();
    return ok;
}

std::size_t File::ReadFromHandle(void* buffer, std::size_t size) {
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
        // A regular file gives less than asked only at its end (or at the most one read
        // takes): asking again would only return nothing.
        const std::size_t asked = size - total;
        total += static_cast<std::size_t>(n);
        if (m_Regular && static_cast<std::size_t>(n) < asked && asked < kLongestRead) break;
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
            posix::NoteErrno(errno);
            return false;
        }
        src += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool File::SeekHandleToStart() {
    return m_Handle >= 0 && ::lseek(static_cast<int>(m_Handle), 0, SEEK_SET) == 0;
}

std::size_t File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (m_Handle < 0 || size == 0) return 0;
    char* dst = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < size) {
        const ssize_t n = ::pread(static_cast<int>(m_Handle), dst + total, size - total,
                                  static_cast<off_t>(offset + total));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

bool GetOpenFileStamp(const File& file, FileStamp& stamp) {
    struct stat st;
    return file.m_Handle >= 0 && ::fstat(static_cast<int>(file.m_Handle), &st) == 0 &&
           posix::StampOfStat(st, stamp);
}

std::uint64_t File::Length() const {
    struct stat st;
    if (m_Handle < 0 || ::fstat(static_cast<int>(m_Handle), &st) != 0) return 0;
    const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return size < m_Bound ? size : m_Bound;
}

namespace {

// ReadFileBytes, with `regularOnly` refusing what is not a regular file and `maxBytes`
// bounding what is read.
bool ReadBytesBounded(const String& path, std::string& bytes, bool regularOnly,
                      std::uint64_t maxBytes) {
    bytes.clear();
    const int fd = OpenResolvingCase(posix::OsPath(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || (regularOnly && !S_ISREG(st.st_mode)) ||
        static_cast<std::uint64_t>(st.st_size) > maxBytes || !IsOrdinaryOpenable(fd)) {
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
        if (used > maxBytes) {
            ok = false;
            break;
        }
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

}  // namespace

bool ReadFileBytes(const String& path, std::string& bytes) {
    return ReadBytesBounded(path, bytes, false, UINT64_MAX);
}

bool ReadRegularFileBytes(const String& path, std::string& bytes, std::uint64_t maxBytes) {
    return ReadBytesBounded(path, bytes, true, maxBytes);
}

}  // namespace platform
}  // namespace pshelp
