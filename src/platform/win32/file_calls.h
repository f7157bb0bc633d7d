// file_calls.h: what the file functions of the Windows backend share: the FileFailure of a
// system error, file times, the stamp of an open file and the replacing rename.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace win32 {

FileFailure FailureOfError(DWORD error);
// Records the failure of GetLastError() as the thread's last file failure.
void NoteLastError();

// A file time (100 ns units since 1601) as nanoseconds, and as whole seconds (rounded
// down), since 1970.
std::int64_t UnixNanoseconds(std::uint64_t fileTime);
std::int64_t UnixSeconds(std::uint64_t fileTime);
inline std::uint64_t FileTimeValue(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// The stamp of an open file; false when it is not a regular file on a disk.
bool StampOfHandle(HANDLE file, FileStamp& stamp);
// The stamp of the regular file at a path; false when there is none.
bool StampOfPath(const std::wstring& path, FileStamp& stamp);

// True for entry attributes and a reparse tag that make a link (a symbolic link or a
// junction); other reparse points (a placeholder of a synchronised folder, say) are what
// they hold.
bool IsLink(DWORD attributes, DWORD reparseTag);

// MoveFileExW with replace and write-through. Another program that has the target open
// (a viewer, a scanner) makes the rename fail with a sharing violation or access denied for
// as long as it holds the file: the rename is retried a few times over a fraction of a
// second before it fails (the thread's file failure set).
bool MoveReplacing(const std::wstring& from, const std::wstring& to);

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
