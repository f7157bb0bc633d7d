// source_file.cpp: the checks every import makes of the file it is given before reading it.
#include "engine/source_file.h"

#include "platform/platform.h"

namespace pshelp {

bool SourceFileIsRegular(const String& path, ImportStatus& why) {
    if (!platform::FileExists(path)) {
        why = ImportStatus::NotFound;
    } else if (platform::IsDirectory(path)) {
        why = ImportStatus::IsFolder;
    } else if (!platform::IsRegularFile(path)) {
        why = ImportStatus::NotRegular;
    } else {
        return true;
    }
    return false;
}

}  // namespace pshelp
