// find.h: where a code unit or a text first occurs, and prefix tests, over UTF-16 text and
// bytes. The loops scan a vector at a time where the processor has one.
//
//   std::size_t at = text::FindText(hay.data(), hay.size(), needle.data(), needle.size(), 0);
//   if (at != text::kNotFound) ...;
//   if (text::StartsWith(name, u"about_")) ...;
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace pshelp {
namespace text {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// True when `text` begins with `prefix` (an empty prefix begins every text).
inline bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}
inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The first unit equal to c in [p, end), or end.
const char16_t* FindUnit(const char16_t* p, const char16_t* end, char16_t c);

// The first occurrence of needle in hay at or after `from`; kNotFound when there is none.
// An empty needle occurs at `from` when from <= size.
std::size_t FindText(const char16_t* hay, std::size_t size, const char16_t* needle,
                     std::size_t needleSize, std::size_t from);
// The same over bytes; with asciiNoCase the ASCII letters match in either case.
std::size_t FindBytes(const char* hay, std::size_t size, const char* needle, std::size_t needleSize,
                      std::size_t from, bool asciiNoCase);

// The first occurrence of needle in text, exact or (matchCase false) by the simple upper
// case, that is a whole word (see IsWholeWordAt) when wholeWord is set; any such occurrence
// qualifies, not only the first one. kNotFound when there is none. `upperText` may hold the
// upper-cased text (same length) to save folding it again.
std::size_t FindOccurrence(const String& text, const String* upperText, const String& needle,
                           bool matchCase, bool wholeWord);

}  // namespace text
}  // namespace pshelp
