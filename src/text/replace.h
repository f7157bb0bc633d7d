// replace.h: replacing every occurrence of a text by another.
//
//   text::ReplaceAll(page, u"&nbsp;", String());
#pragma once

#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace pshelp {
namespace text {

// Replaces every occurrence of `from` (not empty; an empty one changes nothing) by `to`,
// left to right in one pass: a replacement is never searched again.
void ReplaceAll(String& text, std::u16string_view from, std::u16string_view to);
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace text
}  // namespace pshelp
