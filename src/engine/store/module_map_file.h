// module_map_file.h: the module map file of one module (PowerShell/<Module>.map): the lines
// "[CmdLets]", "[Functions]", "[Aliases]" and "[Workflows]", each followed by one name per
// line. A line that starts with '[' but is none of the four headers is ignored and leaves the
// section as it was; empty lines and lines before the first header are ignored.
//
// The engine keeps a module's version and description in lines before the first header
// ("Version: 2.1.0", "Description: Reads ..."), where every reader of the format passes them
// over: hosts and older engines read the map as before.
//
//   ModuleMapLists lists;
//   ReadModuleMapFile(path, lists);
//   lists.aliases.push_back(u"gfoo");
//   WriteModuleMapFile(path, lists);
#pragma once

#include "engine/store/bundle_cache.h"
#include "pshelp/types.h"

namespace pshelp {

// The module map file of the module in the PowerShell folder: the stored file whose title
// matches the name without regard to case (so the store keeps one map per module), else a new
// one named after it.
String ModuleMapPath(const String& folder, const String& module);

// Appends the names of the file's sections to the lists and takes the version and
// description lines before its first header; nothing when it cannot be opened.
void ReadModuleMapFile(const String& path, ModuleMapLists& lists);

// Writes the version and description lines (those not empty; line breaks in them become
// blanks), then the four sections (an empty list gives its header alone), UTF-8 without a
// mark and CR LF line ends, to a replacement put in place of the old file whole, synced to the
// disk first with `sync`. False when it cannot be written (the old file then stays as it was);
// platform::LastFileFailure() tells why.
bool WriteModuleMapFile(const String& path, const ModuleMapLists& lists, bool sync = true);

}  // namespace pshelp
