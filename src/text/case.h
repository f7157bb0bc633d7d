// case.h: simple case mapping per UTF-16 code unit and the comparisons built on it. One
// Unicode table serves every platform; ASCII, nearly every name, never touches it.
//
//   String key = text::ToUpper(name);                     // the item index's key
//   if (text::EqualsNoCase(a, b)) ...;                    // by the simple upper case
//
// The mapping is one-to-one per code unit (sharp s has no upper case, a surrogate maps to
// itself), so a folded text has the length of the original and positions carry over.
#pragma once

#include <cstddef>

#include "pshelp/types.h"

namespace pshelp {
namespace text {

// Simple upper and lower case of one code unit.
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
String ToUpper(const String& text);
String ToLower(const String& text);
// Upper-cases `size` units at `text` in place.
void ToUpperInPlace(char16_t* text, std::size_t size);
// True when some code unit at or above 0x80 upper-cases to this ASCII unit (the dotless i
// to 'I', the long s to 'S'), so that comparing ASCII bytes alone would miss it.
bool HasNonAsciiFoldSource(char16_t asciiUpper);

// Case-insensitive comparison by the simple upper-case mapping: <0, 0, >0. Shorter sorts
// first when one is a prefix of the other.
int CompareNoCase(const String& a, const String& b);
bool EqualsNoCase(const String& a, const String& b);
// One code unit equal to another by the simple upper-case mapping; ASCII is folded inline.
inline bool SameNoCase(char16_t a, char16_t b) {
    if (a == b) return true;
    if (a < 0x80 && b < 0x80) {
        const char16_t folded = a | 0x20;
        return folded == (b | 0x20) && folded >= u'a' && folded <= u'z';
    }
    return ToUpper(a) == ToUpper(b);
}

}  // namespace text
}  // namespace pshelp
