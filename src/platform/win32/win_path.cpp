// win_path.cpp: the wide form of a path, with the "\\?\" prefix for long ones.
#include "platform/win32/win_path.h"

#include <cwchar>

#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace win32 {

namespace {

constexpr std::size_t kShortPathLimit = 248;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

std::wstring WinPath(const String& path) {
    if (path.find(u'\0') != String::npos) return std::wstring();
    const String native = NativePath(path);
    std::wstring wide(native.begin(), native.end());
    if (wide.size() < kShortPathLimit || StartsWith(wide, L"\\\\?\\") ||
        StartsWith(wide, L"\\\\.\\"))
        return wide;
    // MAX_PATH units of slack usually leave room for the current directory in front of a relative
    // path, so one call is enough.
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (n == 0) return wide;
        // On success n leaves out the closing NUL, so it is below the buffer size. Otherwise n is
        // the size needed with the NUL, and the loop asks again with more room.
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n + 1);
    }
    // For a share, substr(2) drops the two leading backslashes: \\server\share becomes
    // \\?\UNC\server\share.
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
