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

namespace {

// A code page the system may lack under its own number, and the one that reads its text:
// Unified Hangul is a superset of EUC-KR.
std::uint32_t UsableCodePage(std::uint32_t codePage) {
    if (::IsValidCodePage(codePage)) return codePage;
    if (codePage == 51949 && ::IsValidCodePage(949)) return 949;
    return 0;
}

// Appends the conversion of bytes that are valid in the code page; false (nothing appended)
// at an invalid or cut sequence.
bool AppendValid(std::uint32_t codePage, const char* bytes, int length, String& out) {
    const int units =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (units <= 0) return false;
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(units));
    const int written = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length,
                                              reinterpret_cast<wchar_t*>(&out[base]), units);
    out.resize(base + static_cast<std::size_t>(written > 0 ? written : 0));
    return written > 0;
}

}  // namespace

bool SystemToWide(std::uint32_t requested, const char* bytes, std::size_t size, String& out) {
    const std::uint32_t codePage = UsableCodePage(requested);
    if (codePage == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    if (AppendValid(codePage, bytes, static_cast<int>(size), out)) return true;
    // An invalid or cut sequence becomes U+FFFD, as on every platform; the system would put
    // the code page's own default there (U+30FB in Shift-JIS). Code pages of one or two bytes
    // per character are taken apart character by character to find it.
    CPINFO info;
    if (::GetCPInfo(codePage, &info) && info.MaxCharSize <= 2) {
        for (std::size_t i = 0; i < size;) {
            const int length = info.MaxCharSize == 2 && i + 1 < size &&
                                       ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i]))
                                   ? 2
                                   : 1;
            if (AppendValid(codePage, bytes + i, length, out)) {
                i += static_cast<std::size_t>(length);
            } else {
                out += u'\uFFFD';
                ++i;
            }
        }
        return true;
    }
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
    // EUC-KR is written only when the system knows it: Unified Hangul would write characters
    // EUC-KR lacks.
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
    const int written =
        ::WideCharToMultiByte(codePage, flags, units, length, &out[base], bytes, nullptr, nullptr);
    out.resize(base + static_cast<std::size_t>(written > 0 ? written : 0));
    return written > 0;
}

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
