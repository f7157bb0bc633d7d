// code_page_converters.h: the code pages converted by hand on every platform, because they
// carry the bulk of the text: Windows-1252 (the 8-bit form of the ANSI code page), IBM 437
// (the OEM code page of English systems) and the two byte orders of UTF-16. UTF-8 is
// text/utf8.h. MultiByteToWide and WideToMultiByte (code_pages.cpp) call these and leave
// the other code pages to the operating system (system_code_pages.h).
//
//   String text;
//   detail::AppendCp1252AsUtf16(bytes.data(), bytes.size(), text);
#pragma once

#include <cstddef>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace detail {

// Windows-1252 to UTF-16. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same value, as Windows does.
void AppendCp1252AsUtf16(const char* bytes, std::size_t size, String& out);
// UTF-16 to Windows-1252; a character the code page lacks becomes '?' (a surrogate pair one
// '?').
void AppendUtf16AsCp1252(const String& text, std::string& out);
// IBM 437 to UTF-16; bytes below 0x80 are ASCII.
void AppendCp437AsUtf16(const char* bytes, std::size_t size, String& out);
// UTF-16 to IBM 437; a character the code page lacks becomes '?' (a surrogate pair one '?').
void AppendUtf16AsCp437(const String& text, std::string& out);
// UTF-16 bytes in either order to code units; an odd last byte becomes U+FFFD.
void AppendUtf16Bytes(const char* bytes, std::size_t size, bool bigEndian, String& out);
// Code units to UTF-16 bytes in either order.
void AppendUtf16AsBytes(const String& text, bool bigEndian, std::string& out);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
