// library_paths.h: the folders of the library collections below the content root.
//
//   String manuals = LibraryFolder(root, kManualsFolder);  // "<root>/Manuals/"
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// The content root joined with `name`, ending in one separator (as the directory listing
// expects its folder).
String LibraryFolder(const String& root, const String& name);

}  // namespace pshelp
