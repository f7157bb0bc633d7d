// code_pages.cpp: conversion between 8-bit code pages and UTF-16. UTF-8, Windows-1252,
// IBM 437 and the UTF-16 byte orders are converted by hand on every platform; every other
// code page by the operating system.
#include <cstdint>
#include <string>

#include "platform/code_page_converters.h"
#include "platform/platform.h"
#include "platform/system_code_pages.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {

namespace {

// Windows' OEM code page (1) is read as UTF-8 when the bytes are valid UTF-8, as the ANSI
// one is; the POSIX stand-in keeps IBM 437 for every byte, as batch files of that system
// are written.
#if defined(_WIN32)
constexpr bool kOemReadsUtf8 = true;
#else
constexpr bool kOemReadsUtf8 = false;
#endif

// Appends the text of a code page other than 0 and 1.
bool AppendToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out) {
    switch (codePage) {
        case kCodePageUtf8:
            text::AppendUtf8AsUtf16(bytes, size, out);
            return true;
        case 1252:
            detail::AppendCp1252AsUtf16(bytes, size, out);
            return true;
        case 437:
            detail::AppendCp437AsUtf16(bytes, size, out);
            return true;
        case 1200:
        case 1201:
            detail::AppendUtf16Bytes(bytes, size, codePage == 1201, out);
            return true;
        default:
            return detail::SystemToWide(codePage, bytes, size, out);
    }
}

bool AppendFromWide(std::uint32_t codePage, const String& text, std::string& out) {
    switch (codePage) {
        case kCodePageUtf8:
            text::AppendUtf16AsUtf8(text.data(), text.size(), out);
            return true;
        case 1252:
            detail::AppendUtf16AsCp1252(text, out);
            return true;
        case 437:
            detail::AppendUtf16AsCp437(text, out);
            return true;
        case 1200:
        case 1201:
            detail::AppendUtf16AsBytes(text, codePage == 1201, out);
            return true;
        default:
            return detail::SystemFromWide(codePage, text, out);
    }
}

}  // namespace

bool MultiByteToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out) {
    out.clear();
    if (size == 0 || !bytes) return false;
    bool converted;
    if (codePage == kCodePageAnsi) {
        converted = text::AppendValidUtf8AsUtf16(bytes, size, out) ||
                    AppendToWide(detail::SystemAnsiCodePage(), bytes, size, out);
    } else if (codePage == kCodePageOem) {
        converted = (kOemReadsUtf8 && text::AppendValidUtf8AsUtf16(bytes, size, out)) ||
                    AppendToWide(detail::SystemOemCodePage(), bytes, size, out);
    } else {
        converted = AppendToWide(codePage, bytes, size, out);
    }
    if (!converted) out.clear();
    return converted && !out.empty();
}

bool WideToMultiByte(std::uint32_t codePage, const String& text, std::string& out) {
    out.clear();
    // ANSI writes UTF-8, which loses nothing.
    if (codePage == kCodePageAnsi) codePage = kCodePageUtf8;
    if (codePage == kCodePageOem) codePage = detail::SystemOemCodePage();
    if (AppendFromWide(codePage, text, out)) return true;
    out.clear();
    return false;
}

}  // namespace platform
}  // namespace pshelp
