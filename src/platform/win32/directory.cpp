// directory.cpp: folder listing with wildcard masks (FindFirstFileExW), and the local
// calendar time of file times (the time zone functions).
//
// The folder is listed as "*" and each long name is matched with the portable mask: the
// system's own matching would also try the short 8.3 names, so "*.htm" would find
// "page.html" through "PAGE~1.HTM".
#include "platform/directory_order.h"
#include "platform/platform.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

// The portable attributes of a directory entry: the bits the POSIX backend gives too, and
// hidden; a file with none of them is normal.
std::uint32_t EntryAttributes(const WIN32_FIND_DATAW& data) {
    std::uint32_t attributes =
        data.dwFileAttributes & (kAttributeReadOnly | kAttributeHidden | kAttributeDirectory);
    if (win32::IsLink(data.dwFileAttributes, data.dwReserved0))
        attributes |= kAttributeReparsePoint;
    return attributes == 0 ? kAttributeNormal : attributes;
}

}  // namespace

std::vector<std::vector<DirectoryEntry>> ListDirectoryMasks(const String& folder,
                                                            const StringArray& masks) {
    std::vector<std::vector<DirectoryEntry>> lists(masks.size());
    win32::ForEachFolderEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        detail::AddToMatchingLists(
            win32::EntryName(data), masks, lists, [&](DirectoryEntry& entry) {
                entry.attributes = EntryAttributes(data);
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    entry.size =
                        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
                entry.created = win32::UnixSeconds(win32::FileTimeValue(data.ftCreationTime));
                entry.accessed = win32::UnixSeconds(win32::FileTimeValue(data.ftLastAccessTime));
                entry.written = win32::UnixSeconds(win32::FileTimeValue(data.ftLastWriteTime));
                return true;
            });
    });
    detail::SortListings(lists);
    return lists;
}

std::int64_t LocalCalendarSeconds(std::int64_t utcSeconds) {
    // Seconds before 1601 have no file time.
    constexpr std::int64_t kEpochSeconds = 11644473600LL;
    if (utcSeconds < -kEpochSeconds || utcSeconds > (INT64_MAX / 10000000) - kEpochSeconds)
        return 0;
    const std::uint64_t value =
        static_cast<std::uint64_t>(utcSeconds + kEpochSeconds) * 10000000ULL;
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    fileTime.dwHighDateTime = static_cast<DWORD>(value >> 32);
    SYSTEMTIME universal, local;
    if (!::FileTimeToSystemTime(&fileTime, &universal)) return 0;
    // The zone's rules of that year: daylight saving time has moved over the years.
    TIME_ZONE_INFORMATION zone;
    const bool haveZone = ::GetTimeZoneInformationForYear(universal.wYear, nullptr, &zone);
    if (!::SystemTimeToTzSpecificLocalTime(haveZone ? &zone : nullptr, &universal, &local))
        return 0;
    if (local.wYear < 1900) return 0;
    return detail::CalendarSeconds(local.wYear, local.wMonth, local.wDay, local.wHour,
                                   local.wMinute, local.wSecond);
}

std::vector<std::vector<StampedEntry>> ListFileStamps(const String& folder,
                                                      const StringArray& masks) {
    const std::vector<std::vector<DirectoryEntry>> lists = ListDirectoryMasks(folder, masks);
    std::vector<std::vector<StampedEntry>> result(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (const DirectoryEntry& entry : lists[i]) {
            if (entry.attributes & kAttributeDirectory) continue;
            StampedEntry stamped;
            stamped.name = entry.name;
            stamped.found = GetFileStamp(JoinPath(folder, entry.name), stamped.stamp);
            result[i].push_back(std::move(stamped));
        }
    }
    return result;
}

}  // namespace platform
}  // namespace pshelp
