// text_search.h: the text matching the searches share: word characters, case folding by
// the simple upper-case mapping, and fast first-occurrence search in UTF-16 text and bytes.
//
//   String upper = FoldUpperCopy(text);
//   std::size_t at = FindText(upper.data(), upper.size(), needle.data(), needle.size(), 0);
#pragma once

#include <cstddef>

#include "pshelp/types.h"

namespace pshelp {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The 42 accented letters that count as word characters whatever the runtime's
// classification says about them.
extern const char16_t kExtraWordLetters[];

// A word character: alphanumeric, '_', or one of the 42 extra letters.
bool IsWordCharacter(char16_t c);
// True when the occurrence at [pos, pos + length) of text has no word character right
// before or right after it.
bool IsWholeWordAt(const char16_t* text, std::size_t size, std::size_t pos, std::size_t length);

// The simple upper-case mapping of one code unit (from a table built once).
char16_t FoldUpper(char16_t c);
void FoldUpperInPlace(char16_t* text, std::size_t size);
String FoldUpperCopy(const String& text);
// True when some code unit at or above 0x80 folds to this ASCII code unit (the dotless i
// folds to 'I'), so an ASCII-only comparison of bytes would miss it.
bool HasNonAsciiFoldSource(char16_t asciiUpper);

// The first occurrence of needle in hay at or after `from`; kNotFound when there is none.
// An empty needle occurs at `from` when from <= size.
std::size_t FindText(const char16_t* hay, std::size_t size, const char16_t* needle,
                     std::size_t needleSize, std::size_t from);
// The same over bytes; with asciiNoCase the ASCII letters match in either case.
std::size_t FindBytes(const char* hay, std::size_t size, const char* needle, std::size_t needleSize,
                      std::size_t from, bool asciiNoCase);

// The first occurrence of needle in text, exact or (matchCase zero) by FoldUpper, such that
// it is a whole word when wholeWord is set and any occurrence qualifies; kNotFound when
// there is none. `upperText` may hold the folded text (same length) to save folding.
std::size_t FindOccurrence(const String& text, const String* upperText, const String& needle,
                           bool matchCase, bool wholeWord);

}  // namespace pshelp
