// about_import.h: the about import driver's conversion step, for the manager and tests.
#pragma once

#include <cstddef>
#include <vector>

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

// An about topic file held in memory (an archive's member): its file name and its bytes.
struct AboutTopicBytes {
    String name;
    const void* data = nullptr;
    std::size_t size = 0;
};

// ConvertAboutFiles for topic files in memory, in the order given (the caller lists them as
// the folder would be listed); each file's text is loaded as the file's would be.
int ConvertAboutTopicBytes(CHelpImporter& importer, const std::vector<AboutTopicBytes>& topics,
                           StringArray& knownNames, int titleFlag);

// Sorts in descending order of UTF-16 code units and removes exact duplicates.
void SortKnownNames(StringArray& knownNames);

}  // namespace pshelp
