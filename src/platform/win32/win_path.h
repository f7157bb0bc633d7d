// win_path.h: paths and text as the wide Windows calls take and give them.
//
//   const std::wstring path = win32::WinPath(folder + u"\\index.dat");
//   HANDLE h = ::CreateFileW(path.c_str(), ...);
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace win32 {

// NativePath (every '/' becomes '\') as a wide string. A path of 248 characters or more
// (where CreateDirectoryW stops; the other calls stop at 260) becomes the absolute "\\?\"
// form, which lifts the limit: made absolute and cleaned of "." and ".." first, as that
// form is taken literally. A path with an embedded NUL gives "" (which names no file): the
// system would cut it at the NUL and act on another path.
std::wstring WinPath(const String& path);

// Wide text from the system as UTF-16.
inline String FromWide(const wchar_t* text, std::size_t size) {
    return String(reinterpret_cast<const char16_t*>(text), size);
}
inline String FromWide(const std::wstring& text) { return FromWide(text.data(), text.size()); }

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
