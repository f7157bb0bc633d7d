// system_code_pages.h: what each backend supplies for the code pages that are not converted
// by hand: the system's own ANSI and OEM code pages, and conversion of any other code page
// by the operating system (POSIX: iconv; Windows: MultiByteToWideChar and
// WideCharToMultiByte).
//
//   String text;
//   if (!detail::SystemToWide(932, bytes.data(), bytes.size(), text)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace detail {

// The code page that 8-bit text in the ANSI (0) or OEM (1) code page is in when it is not
// UTF-8 (POSIX: 1252 and 437; Windows: GetACP and GetOEMCP).
std::uint32_t SystemAnsiCodePage();
std::uint32_t SystemOemCodePage();

// Appends the text of `bytes` in the code page to `out`; an invalid byte becomes U+FFFD.
// False when the system cannot convert the code page.
bool SystemToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out);
// Appends the text in the code page to `out`; a character the code page lacks becomes '?'.
// False when the system cannot convert the code page.
bool SystemFromWide(std::uint32_t codePage, const String& text, std::string& out);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
