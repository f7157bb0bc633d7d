// about_import.h: the about import driver's conversion step, for the manager and tests.
#pragma once

#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

// Converts every about*.txt file of `folder` (files only, no sub-folders) into an about page
// in the importer's about lists (names like about_Aliases.help.html, in listing order). The
// folder's topic names are added to `knownNames`, which is then sorted in descending order of
// UTF-16 code units and freed of exact duplicates. A file that cannot be opened gives no page
// (its topic name still counts); one whose text cannot be loaded gives an empty body. Empties
// the importer's item and about lists first. A topic in the newer text layout is rewritten
// into the classic one first (about_newer_text.h). Returns the number of about topics the folder
// lists, those that gave no page included.
int ConvertAboutFiles(CHelpImporter& importer, const String& folder, StringArray& knownNames,
                      int titleFlag);

// Sorts in descending order of UTF-16 code units and removes exact duplicates.
void SortKnownNames(StringArray& knownNames);

}  // namespace pshelp
