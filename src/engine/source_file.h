// source_file.h: whether a file named for import is a regular file the importers may open.
#pragma once

#include "pshelp/ImportResult.h"
#include "pshelp/types.h"

namespace pshelp {

// True for a regular file; otherwise false with `why` set: NotFound, IsFolder, or NotRegular
// (a device, a named pipe or a socket, which are never opened).
bool SourceFileIsRegular(const String& path, ImportStatus& why);

}  // namespace pshelp
