// html_entities.h: decoding HTML character references (&amp; &#233; &#x1F600;).
//
//   std::size_t used = 0;
//   String decoded;
//   if (DecodeCharacterReference(u"&eacute;x", 9, used, decoded)) ...  // used 8, "\u00E9"
#pragma once

#include <cstddef>

#include "pshelp/types.h"

namespace pshelp {

// Decodes the reference that starts at text[0] ('&'). On success appends the characters
// to `out`, sets `used` to the number of code units consumed and returns true; returns
// false for text that is not a known reference (the '&' is then literal text).
// Named references need their ';' except the few that browsers take without it.
// Numeric references outside Unicode, surrogates and 0 give U+FFFD; 128 to 159 are read
// as Windows-1252, as browsers do.
bool DecodeCharacterReference(const char16_t* text, std::size_t size, std::size_t& used,
                              String& out);

// The code point of a named reference (without '&' and ';'), or 0 when unknown.
char32_t LookUpEntity(const char16_t* name, std::size_t size);

}  // namespace pshelp
