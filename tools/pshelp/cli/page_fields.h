// page_fields.h: fields of the pages and display strings the catalog holds, as plain UTF-8
// text, read by htmlpage's help page reader.
//
//   std::string synopsis = PageSynopsis(manager.GetHelp(2, u"Get-LarkItem"));
#pragma once

#include <string>

#include "pshelp/types.h"

namespace cli {

// A display string or fragment of markup without its tags, with references decoded and
// every run of blanks (line ends included) collapsed to one space, trimmed.
std::string PlainText(const std::string& markup);

// The synopsis of an item page as plain text, or empty.
std::string PageSynopsis(const pshelp::String& page);

}  // namespace cli
