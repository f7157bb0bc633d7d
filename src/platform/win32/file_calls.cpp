// file_calls.cpp: system errors as FileFailure, file times, stamps of open files and the
// replacing rename with its brief retry.
#include "platform/win32/file_calls.h"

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
    stamp.changedNs =
        ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)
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

bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
    if (from.empty() || to.empty()) {
        SetLastFileFailure(FileFailure::Other);
        return false;
    }
    for (std::size_t attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_LOCK_VIOLATION;
        // A folder at the target or a read-only target is denied for good, not busy.
        const DWORD target = ::GetFileAttributesW(to.c_str());
        const bool lasting = target != INVALID_FILE_ATTRIBUTES &&
                             (target & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
        if (!busy || lasting || attempt == sizeof kRetryPauses / sizeof kRetryPauses[0]) {
            SetLastFileFailure((target != INVALID_FILE_ATTRIBUTES &&
                                (target & FILE_ATTRIBUTE_DIRECTORY))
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
