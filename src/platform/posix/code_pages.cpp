// code_pages.cpp: conversion between 8-bit code pages and UTF-16.
// UTF-8 and Windows-1252 (the ANSI code page's two forms) are converted by hand, as they
// carry the bulk of the text; UTF-16 byte orders directly; every other code page through
// iconv, with one cached descriptor per code page.
#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "platform/utf8_codec.h"

namespace pshelp {
namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendCp1252AsUtf16(const char* bytes, std::size_t size, String& out) {
    const std::size_t base = out.size();
    out.resize(base + size);
    char16_t* dst = &out[0] + base;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
}

void AppendUtf16AsCp1252(const String& text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (kCp1252High[k] == c) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        // A surrogate pair is one character and gives one default character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out += mapped;
    }
}

void AppendUtf16Bytes(const char* bytes, std::size_t size, bool bigEndian, String& out) {
    const std::size_t units = size / 2;
    const std::size_t base = out.size();
    out.resize(base + units);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
        const unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
        out[base + i] = static_cast<char16_t>((hi << 8) | lo);
    }
    if (size % 2) out += kReplacement;
}

void AppendUtf16AsBytes(const String& text, bool bigEndian, std::string& out) {
    const std::size_t base = out.size();
    out.resize(base + text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out[base + 2 * i] = bigEndian ? hi : lo;
        out[base + 2 * i + 1] = bigEndian ? lo : hi;
    }
}

// The iconv name of a code page, or "" when there is none.
std::string IconvName(std::uint32_t codePage) {
    switch (codePage) {
        case kCodePageOem:
            return "CP437";
        case 20127:
            return "ASCII";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 10000:
            return "MACINTOSH";
        default:
            break;
    }
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage < 10 || codePage > 99999) return std::string();
    return "CP" + std::to_string(codePage);
}

// A pair of iconv descriptors (to and from UTF-16LE) for one code page, opened on first use
// and kept for the life of the process. iconv descriptors hold shift state, so one
// conversion at a time uses them.
struct Converter {
    iconv_t toWide = reinterpret_cast<iconv_t>(-1);
    iconv_t fromWide = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
};

std::mutex g_ConvertersLock;

// The converter of a code page, or nullptr when iconv does not know it.
Converter* FindConverter(std::uint32_t codePage) {
    static std::map<std::uint32_t, Converter*>* converters =
        new std::map<std::uint32_t, Converter*>();  // never freed: used until exit
    std::lock_guard<std::mutex> guard(g_ConvertersLock);
    auto found = converters->find(codePage);
    if (found != converters->end()) return found->second;
    Converter* converter = nullptr;
    const std::string name = IconvName(codePage);
    if (!name.empty()) {
        iconv_t toWide = ::iconv_open("UTF-16LE", name.c_str());
        iconv_t fromWide = ::iconv_open(name.c_str(), "UTF-16LE");
        if (toWide != reinterpret_cast<iconv_t>(-1) && fromWide != reinterpret_cast<iconv_t>(-1)) {
            converter = new Converter();
            converter->toWide = toWide;
            converter->fromWide = fromWide;
        } else {
            if (toWide != reinterpret_cast<iconv_t>(-1)) ::iconv_close(toWide);
            if (fromWide != reinterpret_cast<iconv_t>(-1)) ::iconv_close(fromWide);
        }
    }
    (*converters)[codePage] = converter;
    return converter;
}

void AppendIconvToWide(Converter& converter, const char* bytes, std::size_t size, String& out) {
    std::lock_guard<std::mutex> guard(converter.lock);
    ::iconv(converter.toWide, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = size;
    std::string wide;
    char buffer[8192];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = ::iconv(converter.toWide, &in, &inLeft, &dst, &dstLeft);
        wide.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid byte (EILSEQ) or a sequence cut off at the end (EINVAL) becomes U+FFFD.
        wide.append("\xFD\xFF", 2);
        if (errno == EINVAL) break;
        ++in;
        --inLeft;
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    ::iconv(converter.toWide, nullptr, nullptr, &dst, &dstLeft);
    wide.append(buffer, sizeof buffer - dstLeft);
    AppendUtf16Bytes(wide.data(), wide.size(), false, out);
}

void AppendIconvFromWide(Converter& converter, const String& text, std::string& out) {
    std::string wide;
    AppendUtf16AsBytes(text, false, wide);
    std::lock_guard<std::mutex> guard(converter.lock);
    ::iconv(converter.fromWide, nullptr, nullptr, nullptr, nullptr);
    char* in = &wide[0];
    std::size_t inLeft = wide.size();
    char buffer[8192];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = ::iconv(converter.fromWide, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // A character the code page lacks (or a lone surrogate) becomes the default '?'.
        out += '?';
        std::size_t skip = 2;
        const unsigned unit = static_cast<unsigned char>(in[0]) |
                              (inLeft > 1 ? static_cast<unsigned char>(in[1]) << 8 : 0u);
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
            const unsigned next =
                static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) skip = 4;
        }
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    ::iconv(converter.fromWide, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
}

}  // namespace

bool MultiByteToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out) {
    out.clear();
    if (size == 0 || !bytes) return false;
    switch (codePage) {
        case kCodePageAnsi:
            if (detail::IsValidUtf8(bytes, size))
                detail::AppendUtf8AsUtf16(bytes, size, out);
            else
                AppendCp1252AsUtf16(bytes, size, out);
            break;
        case kCodePageUtf8:
            detail::AppendUtf8AsUtf16(bytes, size, out);
            break;
        case 1252:
            AppendCp1252AsUtf16(bytes, size, out);
            break;
        case 1200:
        case 1201:
            AppendUtf16Bytes(bytes, size, codePage == 1201, out);
            break;
        default: {
            Converter* converter = FindConverter(codePage);
            if (!converter) return false;
            AppendIconvToWide(*converter, bytes, size, out);
            break;
        }
    }
    return !out.empty();
}

bool WideToMultiByte(std::uint32_t codePage, const String& text, std::string& out) {
    out.clear();
    switch (codePage) {
        case kCodePageAnsi:
        case kCodePageUtf8:
            detail::AppendUtf16AsUtf8(text.data(), text.size(), out);
            return true;
        case 1252:
            AppendUtf16AsCp1252(text, out);
            return true;
        case 1200:
        case 1201:
            AppendUtf16AsBytes(text, codePage == 1201, out);
            return true;
        default: {
            Converter* converter = FindConverter(codePage);
            if (!converter) return false;
            AppendIconvFromWide(*converter, text, out);
            return true;
        }
    }
}

}  // namespace platform
}  // namespace pshelp
