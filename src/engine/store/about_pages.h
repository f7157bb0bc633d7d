// about_pages.h: writing the converted about pages into the PowerShell folder, one file per
// topic (about_Name.help.html), UTF-16LE with a byte order mark.
//
//   WriteAboutPages(powerShellFolder, {u"about_A.help.html"}, {page});
#pragma once

#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

// Writes each page (pages[i]) to folder / fileNames[i] as UTF-16LE with mark, each replacing
// the old page whole; names or pages without a partner are left out. A page that cannot be
// written leaves its old page as it was and the others are still written; the result is then
// false, and `failedFile` and `failure`, when given and unset, get the first such page and
// why it failed.
bool WriteAboutPages(const String& folder, const StringArray& fileNames, const StringArray& pages,
                     String* failedFile = nullptr, platform::FileFailure* failure = nullptr);

}  // namespace pshelp
