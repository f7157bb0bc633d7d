// about_pages.h: writing the converted about pages into the PowerShell folder, one file per
// topic (about_Name.help.html), UTF-16LE with a byte order mark.
//
//   WriteAboutPages(powerShellFolder, {u"about_A.help.html"}, {page});
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// Writes each page (pages[i]) to folder / fileNames[i] as UTF-16LE with mark; pages that
// cannot be created are skipped, and so are names or pages without a partner. Always true.
bool WriteAboutPages(const String& folder, const StringArray& fileNames, const StringArray& pages);

}  // namespace pshelp
