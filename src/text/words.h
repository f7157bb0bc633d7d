// words.h: word characters and the whole-word test of the searches.
//
//   if (text::IsWholeWordAt(page.data(), page.size(), at, needle.size())) ...;
#pragma once

#include <cstddef>

namespace pshelp {
namespace text {

// The 42 accented letters that count as word characters whatever the runtime's
// classification says about them.
extern const char16_t kExtraWordLetters[];

// A word character: alphanumeric (see IsAlphaNumeric), '_', or one of the 42 extra letters.
bool IsWordCharacter(char16_t c);
// True when the occurrence at [pos, pos + length) of text has no word character right
// before or right after it; the ends of the text count as no word character.
bool IsWholeWordAt(const char16_t* text, std::size_t size, std::size_t pos, std::size_t length);

}  // namespace text
}  // namespace pshelp
