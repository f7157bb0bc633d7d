// directory.cpp: folder listing in case-insensitive name order with wildcard masks, and
// the local-calendar conversion of file times.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/posix/directory_stream.h"
#include "platform/posix/os_path.h"
#include "text/case.h"
#include "text/wildcard.h"

namespace pshelp {
namespace platform {

namespace {

// Fills the attributes, size and times of an entry; false when it vanished.
bool StatEntry(int dirFd, const char* name, DirectoryEntry& entry) {
    struct stat linkInfo;
    if (::fstatat(dirFd, name, &linkInfo, AT_SYMLINK_NOFOLLOW) != 0) return false;
    struct stat info = linkInfo;
    std::uint32_t attributes = 0;
    bool followed = false;
    if (S_ISLNK(linkInfo.st_mode)) {
        attributes |= kAttributeReparsePoint;
        // A link describes its target; a dangling link is listed as the link itself.
        followed = ::fstatat(dirFd, name, &info, 0) == 0;
        if (!followed) info = linkInfo;
    }
    if (S_ISDIR(info.st_mode)) {
        attributes |= kAttributeDirectory;
    } else {
        entry.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    if (!(info.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;
    if (attributes == 0) attributes = kAttributeNormal;
    entry.attributes = attributes;
    entry.accessed = static_cast<std::int64_t>(info.st_atim.tv_sec);
    entry.written = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    entry.created = static_cast<std::int64_t>(info.st_ctim.tv_sec);
#if defined(STATX_BTIME)
    struct statx extended;
    const int flags = followed ? 0 : AT_SYMLINK_NOFOLLOW;
    if (::statx(dirFd, name, flags, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME))
        entry.created = static_cast<std::int64_t>(extended.stx_btime.tv_sec);
#endif
    return true;
}

// Case-insensitive order, ordinal among names that differ only in case.
bool NameLess(const DirectoryEntry& a, const DirectoryEntry& b) {
    const int c = text::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const String& folder, const String& mask) {
    return std::move(ListDirectoryMasks(folder, StringArray{mask})[0]);
}

std::vector<std::vector<DirectoryEntry>> ListDirectoryMasks(const String& folder,
                                                            const StringArray& masks) {
    std::vector<std::vector<DirectoryEntry>> lists(masks.size());
    DIR* dir = posix::OpenDirectoryStream(folder);
    if (!dir) return lists;
    const int fd = ::dirfd(dir);
    while (struct dirent* item = ::readdir(dir)) {
        const String name = posix::FromOs(item->d_name);
        DirectoryEntry entry;
        bool examined = false;
        for (std::size_t i = 0; i < masks.size(); ++i) {
            if (!text::MatchesMask(name, masks[i])) continue;
            if (!examined) {
                entry.name = name;
                if (!StatEntry(fd, item->d_name, entry)) break;
                examined = true;
            }
            lists[i].push_back(entry);
        }
    }
    ::closedir(dir);
    for (std::vector<DirectoryEntry>& entries : lists)
        std::sort(entries.begin(), entries.end(), NameLess);
    return lists;
}

std::int64_t LocalCalendarSeconds(std::int64_t utcSeconds) {
    const time_t t = static_cast<time_t>(utcSeconds);
    struct tm local;
    if (!::localtime_r(&t, &local)) return 0;
    if (local.tm_year < 0) return 0;  // before 1900
    // Days from 1970-01-01 to the local calendar date (proleptic Gregorian).
    const std::int64_t year = static_cast<std::int64_t>(local.tm_year) + 1900;
    const int month = local.tm_mon + 1;
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + local.tm_mday - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace platform
}  // namespace pshelp
