// os_path.h: the byte form of a path as the POSIX calls take it.
#pragma once

#include <string>

#include "platform/platform.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace posix {

// NativePath (every '\' becomes '/') encoded as UTF-8. A path with an embedded NUL gives ""
// (which names no file): the operating system would silently cut it at the NUL and act on
// another path.
inline std::string OsPath(const String& path) {
    if (path.find(u'\0') != String::npos) return std::string();
    return text::Utf16ToUtf8(NativePath(path));
}

// A byte string from the operating system (a name, an environment value) as UTF-16.
inline String FromOs(const std::string& bytes) { return text::Utf8ToUtf16(bytes); }

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
