// directory_order.h: the order every backend lists a folder in, and the local calendar
// arithmetic of the listing's file times.
//
//   detail::SortListings(lists);  // case-insensitive, ordinal among names equal so
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace detail {

// Sorts each list in ascending order of the names compared case-insensitively, ordinal
// among names that differ only in case.
void SortListings(std::vector<std::vector<DirectoryEntry>>& lists);

// Seconds since 1970 of a calendar date and time (proleptic Gregorian; month 1..12).
std::int64_t CalendarSeconds(std::int64_t year, int month, int day, int hour, int minute,
                             int second);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
