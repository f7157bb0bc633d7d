// page_fields.h: fields of the pages and display strings the catalog holds, as plain text:
// text without its markup, and the synopsis of a command page.
//
//   std::string synopsis = PageSynopsis(manager.GetHelp(2, u"Get-LarkItem"));
#pragma once

#include <string>

#include "pshelp/types.h"

namespace cli {

// Text without tags, with entities decoded and every run of blanks (line ends included)
// collapsed to one space, trimmed.
std::string PlainText(const std::string& markup);

// The synopsis of an item page as plain text, or empty.
std::string PageSynopsis(const pshelp::String& page);

}  // namespace cli
