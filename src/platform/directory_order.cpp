// directory_order.cpp: the listing order, the one-mask listing and the calendar arithmetic,
// the same for every backend.
#include "platform/directory_order.h"

#include <algorithm>

#include "text/case.h"

namespace pshelp {
namespace platform {
namespace detail {

namespace {

// Case-insensitive order, ordinal among names that differ only in case.
bool NameLess(const DirectoryEntry& a, const DirectoryEntry& b) {
    const int c = text::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

}  // namespace

void SortListings(std::vector<std::vector<DirectoryEntry>>& lists) {
    for (std::vector<DirectoryEntry>& entries : lists)
        std::sort(entries.begin(), entries.end(), NameLess);
}

std::int64_t CalendarSeconds(std::int64_t year, int month, int day, int hour, int minute,
                             int second) {
    // Days from 1970-01-01 to the date.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace detail

std::vector<DirectoryEntry> ListDirectory(const String& folder, const String& mask) {
    return std::move(ListDirectoryMasks(folder, StringArray{mask})[0]);
}

}  // namespace platform
}  // namespace pshelp
