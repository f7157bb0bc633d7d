// profile_files.h: the two file services the profile (INI) layer asks of each backend:
// the stamp of a profile file, and writing its new version in one step with a stamp of its
// own, so that the parsed copy this process keeps is known to be current.
//
//   FileStamp stamp;
//   bool folder;
//   String path = u"C:\\Content\\Guide.ini";
//   if (profile::FindProfileFile(path, stamp, folder) && !folder) ...
#pragma once

#include <string>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace profile {

// Whether anything is at path, and whether it is a folder; the stamp of a regular file
// (zeros for other kinds). A file that exists only under a name differing in case is that
// file on POSIX too: `path` then becomes its path.
bool FindProfileFile(String& path, FileStamp& stamp, bool& folder);

// Writes the bytes to a temporary file beside `path` and puts it in the path's place in one
// step (a link at the path is replaced itself). The new file gets the precise time of
// the write as its modification time; `ownStamp` is true, and `written` its stamp, when the
// file at path right after the rename is the one written with that time (a file system that
// cannot hold that time gives no own stamp). False when writing fails (the thread's file
// failure says why), the old file untouched.
bool ReplaceProfileFile(const String& path, const std::string& bytes, FileStamp& written,
                        bool& ownStamp);

}  // namespace profile
}  // namespace platform
}  // namespace pshelp
