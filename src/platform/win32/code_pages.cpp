// code_pages.cpp: the code pages that are not converted by hand, through
// MultiByteToWideChar and WideCharToMultiByte, and the system's ANSI and OEM code pages.
#include <climits>

#include "platform/platform.h"
#include "platform/system_code_pages.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace detail {

std::uint32_t SystemAnsiCodePage() { return ::GetACP(); }
std::uint32_t SystemOemCodePage() { return ::GetOEMCP(); }

bool SystemToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out) {
    if (!::IsValidCodePage(codePage) || size > static_cast<std::size_t>(INT_MAX)) return false;
    const int length = static_cast<int>(size);
    const int units = ::MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (units <= 0) return false;
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(units));
    const int written = ::MultiByteToWideChar(codePage, 0, bytes, length,
                                              reinterpret_cast<wchar_t*>(&out[base]), units);
    out.resize(base + static_cast<std::size_t>(written > 0 ? written : 0));
    return written > 0;
}

bool SystemFromWide(std::uint32_t codePage, const String& text, std::string& out) {
    if (!::IsValidCodePage(codePage) || text.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    if (text.empty()) return true;
    const wchar_t* units = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // No best fit: a character the code page lacks becomes the default character rather than
    // a look-alike ('\u2215' is not '/').
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int bytes = ::WideCharToMultiByte(codePage, flags, units, length, nullptr, 0, nullptr, nullptr);
    // Some code pages (UTF-7, the ISO-2022 ones, GB18030) take no flags.
    if (bytes <= 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        bytes = ::WideCharToMultiByte(codePage, flags, units, length, nullptr, 0, nullptr, nullptr);
    }
    if (bytes <= 0) return false;
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(bytes));
    const int written = ::WideCharToMultiByte(codePage, flags, units, length, &out[base], bytes,
                                              nullptr, nullptr);
    out.resize(base + static_cast<std::size_t>(written > 0 ? written : 0));
    return written > 0;
}

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
