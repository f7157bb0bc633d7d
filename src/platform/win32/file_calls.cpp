// file_calls.cpp: system errors as FileFailure, file times, stamps of open files and the
// replacing rename with its brief retry.
#include "platform/win32/file_calls.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/win32/win_path.h"

namespace pshelp {
namespace platform {
namespace win32 {

namespace {

// 1601-01-01 to 1970-01-01 in 100 ns units.
constexpr std::int64_t kEpochDifference = 116444736000000000LL;

// The quota error, which not every SDK's headers name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// Pauses between the attempts of a replacing rename: about a third of a second in all.
constexpr DWORD kRetryPauses[] = {5, 10, 20, 40, 80, 100, 100};

}  // namespace

FileFailure FailureOfError(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case kDiskQuotaExceeded:
        case ERROR_FILE_TOO_LARGE:
            return FileFailure::NoSpace;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_PRIVILEGE_NOT_HELD:
        case ERROR_NOT_READY:
            return FileFailure::Permission;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
        case ERROR_DIR_NOT_EMPTY:
            return FileFailure::FolderInTheWay;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_BAD_NETPATH:
            return FileFailure::NoFolder;
        default:
            return FileFailure::Other;
    }
}

void NoteLastError() { SetLastFileFailure(FailureOfError(::GetLastError())); }

std::int64_t UnixNanoseconds(std::uint64_t fileTime) {
    return (static_cast<std::int64_t>(fileTime) - kEpochDifference) * 100;
}

std::int64_t UnixSeconds(std::uint64_t fileTime) {
    const std::int64_t units = static_cast<std::int64_t>(fileTime) - kEpochDifference;
    return units >= 0 ? units / 10000000 : -((-units + 9999999) / 10000000);
}

bool StampOfHandle(HANDLE file, FileStamp& stamp) {
    if (::GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info)) return false;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.writtenNs = UnixNanoseconds(FileTimeValue(info.ftLastWriteTime));
    // The change time (metadata included) where the file system keeps one.
    FILE_BASIC_INFO basic;
    stamp.changedNs = ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)
                          ? UnixNanoseconds(static_cast<std::uint64_t>(basic.ChangeTime.QuadPart))
                          : stamp.writtenNs;
    stamp.fileId = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.volumeId = info.dwVolumeSerialNumber;
    return true;
}

bool StampOfPath(const std::wstring& path, FileStamp& stamp) {
    if (path.empty()) return false;
    // Attributes only: no read access is asked, so any sharing by others lets it open.
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = StampOfHandle(file, stamp);
    ::CloseHandle(file);
    return ok;
}

bool IsLink(DWORD attributes, DWORD reparseTag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

namespace {

// FILE_RENAME_INFO with its flags, as Windows 10 (1607) defines it.
struct RenameInfo {
    DWORD flags;
    HANDLE rootDirectory;
    DWORD fileNameLength;
    WCHAR fileName[1];
};
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;
// The information class of RenameInfo, which older SDK headers do not name.
constexpr FILE_INFO_BY_HANDLE_CLASS kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The path in the form the rename of an open file takes it: "\??\C:\...".
std::wstring SystemPath(const std::wstring& path) {
    if (path.compare(0, 4, L"\\\\?\\") == 0) return L"\\??\\" + path.substr(4);
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD n =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (n == 0 || n >= full.size()) return std::wstring();
    full.resize(n);
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

// The rename with the semantics of POSIX: the target is replaced even while others have it
// open (readers that share delete access keep the old file), which MoveFileExW refuses.
// Windows 10 (1607) and later on NTFS; elsewhere it fails and MoveFileExW is used.
bool RenameReplacingOpenTarget(const std::wstring& from, const std::wstring& to) {
    const std::wstring target = SystemPath(to);
    if (target.empty()) return false;
    const HANDLE file = ::CreateFileW(
        from.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::size_t size = offsetof(RenameInfo, fileName) + (target.size() + 1) * sizeof(WCHAR);
    std::string storage(size + alignof(RenameInfo), '\0');
    void* place = &storage[0];
    std::size_t room = storage.size();
    RenameInfo* info = static_cast<RenameInfo*>(std::align(alignof(RenameInfo), size, place, room));
    info->flags = kRenameReplaceIfExists | kRenamePosixSemantics;
    info->rootDirectory = nullptr;
    info->fileNameLength = static_cast<DWORD>(target.size() * sizeof(WCHAR));
    std::memcpy(info->fileName, target.c_str(), (target.size() + 1) * sizeof(WCHAR));
    const BOOL ok =
        ::SetFileInformationByHandle(file, kFileRenameInfoEx, info, static_cast<DWORD>(size));
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
    return ok != 0;
}

// Where the rename of an open file is not supported: the open target steps aside to a
// temporary name (its readers share delete access, so it may be renamed), the new file
// takes its place, and the old one is deleted, which the system completes when its last
// reader closes it. For that moment between the two renames the path names no file. A
// leftover that cannot be deleted has the temporary form and is removed later by
// RemoveLeftoverTemporaryFiles.
bool ReplaceSteppingAside(const std::wstring& from, const std::wstring& to) {
    const std::size_t slash = to.find_last_of(L"\\");
    const String name = FromWide(slash == std::wstring::npos ? to : to.substr(slash + 1));
    const String aside = TemporaryFileName(name);
    const std::wstring asidePath =
        (slash == std::wstring::npos ? std::wstring() : to.substr(0, slash + 1)) +
        std::wstring(aside.begin(), aside.end());
    if (!::MoveFileExW(to.c_str(), asidePath.c_str(), 0)) return false;
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::MoveFileExW(asidePath.c_str(), to.c_str(), 0);
        ::SetLastError(error);
        return false;
    }
    ::DeleteFileW(asidePath.c_str());
    return true;
}

}  // namespace

bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
    if (from.empty() || to.empty()) {
        SetLastFileFailure(FileFailure::Other);
        return false;
    }
    for (std::size_t attempt = 0;; ++attempt) {
        if (RenameReplacingOpenTarget(from, to) ||
            ::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_LOCK_VIOLATION;
        // A folder at the target or a read-only target is denied for good, not busy.
        const DWORD target = ::GetFileAttributesW(to.c_str());
        const bool lasting = target != INVALID_FILE_ATTRIBUTES &&
                             (target & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
        if (busy && !lasting && ReplaceSteppingAside(from, to)) return true;
        if (!busy || lasting || attempt == sizeof kRetryPauses / sizeof kRetryPauses[0]) {
            SetLastFileFailure(
                (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY))
                    ? FileFailure::FolderInTheWay
                    : FailureOfError(error));
            ::SetLastError(error);
            return false;
        }
        ::Sleep(kRetryPauses[attempt]);
    }
}

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
