// directory.cpp: folder listing with wildcard masks (readdir and fstatat), and the local
// calendar time of file times (localtime_r).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

#include "platform/directory_order.h"
#include "platform/platform.h"
#include "platform/posix/directory_stream.h"
#include "platform/posix/os_path.h"
#include "platform/posix/stat_stamp.h"

namespace pshelp {
namespace platform {

namespace {

// Fills the attributes, size and times of an entry; false when it vanished.
bool StatEntry(int dirFd, const char* name, DirectoryEntry& entry) {
    struct stat linkInfo;
    // The link itself is examined first, relative to the open folder, so a symbolic link is
    // recognised before its target is consulted.
    if (::fstatat(dirFd, name, &linkInfo, AT_SYMLINK_NOFOLLOW) != 0) return false;
    struct stat info = linkInfo;
    std::uint32_t attributes = 0;
    bool followed = false;
    if (S_ISLNK(linkInfo.st_mode)) {
        attributes |= kAttributeReparsePoint;
        // A link describes its target; a dangling link is listed as the link itself.
        followed = ::fstatat(dirFd, name, &info, 0) == 0;
        // A failed call need not leave usable data in info, so the link's own data is put back.
        if (!followed) info = linkInfo;
    }
    if (S_ISDIR(info.st_mode)) {
        attributes |= kAttributeDirectory;
    } else {
        // Directories leave entry.size untouched; a negative size would wrap to a huge unsigned
        // value, so it becomes 0.
        entry.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    // Only the owner's write bit counts: mode 0464 is read-only here although the group may write.
    if (!(info.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;
    // Normal stands alone: a 0644 file gets it, a link to that file keeps just the reparse flag.
    if (attributes == 0) attributes = kAttributeNormal;
    entry.attributes = attributes;
    entry.accessed = static_cast<std::int64_t>(info.st_atim.tv_sec);
    entry.written = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    entry.created = static_cast<std::int64_t>(info.st_ctim.tv_sec);
#if defined(STATX_BTIME)
    struct statx extended;
    // The birth time must come from the same object as the other times: the target, or a dangling
    // link itself.
    const int flags = followed ? 0 : AT_SYMLINK_NOFOLLOW;
    // statx can succeed without supplying a birth time, so the mask decides whether the change
    // time set above stays.
    if (::statx(dirFd, name, flags, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME))
        entry.created = static_cast<std::int64_t>(extended.stx_btime.tv_sec);
#endif
    return true;
}

}  // namespace

std::vector<std::vector<DirectoryEntry>> ListDirectoryMasks(const String& folder,
                                                            const StringArray& masks) {
    std::vector<std::vector<DirectoryEntry>> lists(masks.size());
    DIR* dir = posix::OpenDirectoryStream(folder);
    if (!dir) return lists;
    // The descriptor belongs to dir and is closed by closedir, so it must not be closed
    // separately.
    const int fd = ::dirfd(dir);
    while (struct dirent* item = ::readdir(dir)) {
        detail::AddToMatchingLists(
            posix::FromOs(item->d_name), masks, lists,
            [&](DirectoryEntry& entry) { return StatEntry(fd, item->d_name, entry); });
    }
    ::closedir(dir);
    // readdir promises no order.
    detail::SortListings(lists);
    return lists;
}

std::vector<std::vector<StampedEntry>> ListFileStamps(const String& folder,
                                                      const StringArray& masks) {
    std::vector<std::vector<DirectoryEntry>> lists(masks.size());
    std::unordered_map<String, StampedEntry> stamped;
    DIR* dir = posix::OpenDirectoryStream(folder);
    if (dir) {
        const int fd = ::dirfd(dir);
        while (struct dirent* item = ::readdir(dir)) {
            detail::AddToMatchingLists(
                posix::FromOs(item->d_name), masks, lists, [&](DirectoryEntry& entry) {
                    // What the entry is, through a symbolic link: a dangling link or a device
                    // is listed without a stamp, a folder not at all.
                    struct stat info;
                    StampedEntry found;
                    found.name = entry.name;
                    if (::fstatat(fd, item->d_name, &info, 0) == 0) {
                        if (S_ISDIR(info.st_mode)) return false;
                        found.found = posix::StampOfStat(info, found.stamp);
                    } else if (::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                        return false;  // vanished
                    }
                    stamped[entry.name] = found;
                    return true;
                });
        }
        ::closedir(dir);
    }
    detail::SortListings(lists);
    std::vector<std::vector<StampedEntry>> result(masks.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (const DirectoryEntry& entry : lists[i]) result[i].push_back(stamped[entry.name]);
    }
    return result;
}

std::int64_t LocalCalendarSeconds(std::int64_t utcSeconds) {
    const time_t t = static_cast<time_t>(utcSeconds);
    struct tm local;
    if (!::localtime_r(&t, &local)) return 0;
    if (local.tm_year < 0) return 0;  // before 1900
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are passed as 2024 and 1.
    return detail::CalendarSeconds(static_cast<std::int64_t>(local.tm_year) + 1900,
                                   local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   local.tm_sec);
}

}  // namespace platform
}  // namespace pshelp
