// directory_order.h: the order every backend lists a folder in, and the local calendar
// arithmetic of the listing's file times.
//
//   detail::SortListings(lists);  // case-insensitive, ordinal among names equal so
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "text/wildcard.h"

namespace pshelp {
namespace platform {
namespace detail {

// Sorts each list in ascending order of the names compared case-insensitively, ordinal
// among names that differ only in case.
void SortListings(std::vector<std::vector<DirectoryEntry>>& lists);

// Adds the entry called `name` to each list whose mask matches it. `examine(entry)` fills
// its attributes, size and times, once, at the first match; when it gives false (the entry
// vanished) the entry is left out.
template <typename Examine>
void AddToMatchingLists(const String& name, const StringArray& masks,
                        std::vector<std::vector<DirectoryEntry>>& lists, Examine examine) {
    DirectoryEntry entry;
    bool examined = false;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (!text::MatchesMask(name, masks[i])) continue;
        if (!examined) {
            entry.name = name;
            if (!examine(entry)) return;
            examined = true;
        }
        lists[i].push_back(entry);
    }
}

// Seconds since 1970 of a calendar date and time (proleptic Gregorian; month 1..12).
std::int64_t CalendarSeconds(std::int64_t year, int month, int day, int hour, int minute,
                             int second);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
