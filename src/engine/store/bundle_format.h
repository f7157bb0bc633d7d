// bundle_format.h: the layout of a bundle file (title.html), shared by its writer and its
// readers.
//
// A bundle file is UTF-16LE with a byte order mark. Each record is
//   "<!-- ITEM:" name " -->" LF, the page, LF "<!-- END ITEM:" name " -->" LF.
// Reading goes by lines (CR, LF and CR LF end a line): a record starts at a line that
// begins with "<!-- ITEM:", and its page is every following line plus LF up to a line that
// begins with "<!-- END ITEM:", so a page reads back with one LF more than was written.
#pragma once

#include <cstddef>

namespace pshelp {

inline constexpr char16_t kItemMarker[] = u"<!-- ITEM:";
inline constexpr char16_t kEndMarker[] = u"<!-- END ITEM:";
inline constexpr char16_t kMarkerClose[] = u" -->";
inline constexpr std::size_t kItemMarkerLength = 10;
inline constexpr std::size_t kEndMarkerLength = 14;
inline constexpr std::size_t kMarkerCloseLength = 4;

}  // namespace pshelp
