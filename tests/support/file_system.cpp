// file_system.cpp: the file kinds and rules of POSIX and Windows file systems.
#include "support/file_system.h"

#include "support/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pshelp {
namespace test_support {

const char kNoSymbolicLinks[] = "this system's test runtime cannot make symbolic links";
const char kNoSpecialFiles[] = "this system has no named pipes or device files";
const char kNoPermissionBits[] = "this system has no POSIX permission bits";
const char kNoCaseSensitiveNames[] = "names differing only in case name one file on this system";

#ifdef _WIN32

const char kPermissionsDoNotBind[] = "this system has no POSIX permission bits";

bool HasSymbolicLinks() { return false; }
bool HasSpecialFiles() { return false; }
bool HasPermissionBits() { return false; }
bool PermissionsBind() { return false; }
bool HasCaseSensitiveNames() { return false; }
bool MakeNamedPipe(const std::filesystem::path&) { return false; }

bool MakeFileBelow(const std::filesystem::path& folder, const std::string& name) {
    // The long form takes an absolute path of up to 32767 characters with '\' only.
    std::wstring path =
        std::filesystem::absolute(folder / Utf8ToPath(name)).make_preferred().native();
    // A path that already has the long-form prefix is left alone; otherwise C:\a\b.txt becomes
    // \\?\C:\a\b.txt.
    if (path.compare(0, 4, L"\\\\?\\") != 0) path = L"\\\\?\\" + path;
    // CREATE_ALWAYS empties a file that is already there, so the result is an empty file either
    // way.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

bool SetFileTimes(const std::filesystem::path& path, std::int64_t accessed, std::int64_t written) {
    // FILETIME counts 100 ns steps since 1601.
    const auto fileTime = [](std::int64_t seconds) {
        // 11644473600 is the number of seconds from 1601 to 1970, so 0 seconds becomes
        // 116444736000000000 ticks. A time before 1601 would make the sum negative and wrap in the
        // unsigned type.
        const std::uint64_t ticks =
            static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
        FILETIME time;
        time.dwLowDateTime = static_cast<DWORD>(ticks);
        time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
        return time;
    };
    // The right to write attributes is enough to set times, and the backup flag lets a folder be
    // opened as well as a file.
    HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const FILETIME accessTime = fileTime(accessed);
    const FILETIME writeTime = fileTime(written);
    // The null argument leaves the creation time as it is.
    const bool set = ::SetFileTime(file, nullptr, &accessTime, &writeTime) != 0;
    ::CloseHandle(file);
    return set;
}

#else

const char kPermissionsDoNotBind[] = "permissions do not bind the superuser";

bool HasSymbolicLinks() { return true; }
bool HasSpecialFiles() { return true; }
bool HasPermissionBits() { return true; }
// The effective user counts, not the one who started the process, since file access is checked
// against the effective one.
bool PermissionsBind() { return ::geteuid() != 0; }
bool HasCaseSensitiveNames() { return true; }
// This fails when something already exists at the path. The mode gives access to the owner alone,
// less what the umask takes away.
bool MakeNamedPipe(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool MakeFileBelow(const std::filesystem::path& folder, const std::string& name) {
    // The folder is opened first so that the name can be given relative to it, and the system's
    // path limit then applies to each part by itself. With a limit of 4096 bytes, a folder path of
    // 4000 and a name of 200 fail as one path but pass as two. The folder's own path must still
    // fit.
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (opened < 0) return false;
    // An existing file is emptied. The new descriptor does not depend on the folder's, which can
    // be closed before the result is checked.
    const int made = ::openat(opened, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::close(opened);
    if (made < 0) return false;
    ::close(made);
    return true;
}

bool SetFileTimes(const std::filesystem::path& path, std::int64_t accessed, std::int64_t written) {
    // The order is fixed by utimensat: access time first, then modification time. Both are whole
    // seconds, with the nanoseconds at zero.
    const struct timespec times[2] = {{static_cast<time_t>(accessed), 0},
                                      {static_cast<time_t>(written), 0}};
    // A relative path is taken from the current folder, and with no flags a symbolic link is
    // followed, so its target gets the times.
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

#endif

}  // namespace test_support
}  // namespace pshelp
