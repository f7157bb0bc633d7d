// about_entities.h: the character entities of about pages: the four markup characters and
// the named references of the Latin-1 characters U+00A0 to U+00FF.
//
//   String line = u"a < b & \u00e9";
//   EncodeEntities(line);  // "a &lt; b &amp; &eacute;"
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// The entity of `c` ("&quot;", "&amp;", "&lt;", "&gt;", "&nbsp;" ... "&yuml;"), or null when
// the character is written as it is.
const char16_t* AboutEntity(char16_t c);

// Replaces every character of the entity table in `line` by its entity, in one pass; every
// other character (the apostrophe and everything above U+00FF included) stays.
void EncodeEntities(String& line);

}  // namespace pshelp
