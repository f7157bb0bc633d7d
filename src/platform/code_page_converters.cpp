// code_page_converters.cpp: Windows-1252 and UTF-16 byte orders, converted by hand.
#include "platform/code_page_converters.h"

#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace detail {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Units converted at a time into a buffer that stays in the cache, then appended.
constexpr std::size_t kChunkUnits = 4096;

}  // namespace

void AppendCp1252AsUtf16(const char* bytes, std::size_t size, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    out.reserve(out.size() + size);
    char16_t chunk[kChunkUnits];
    while (p < end) {
        const unsigned char* chunkEnd =
            static_cast<std::size_t>(end - p) < kChunkUnits ? end : p + kChunkUnits;
        char16_t* dst = chunk;
        while (p < chunkEnd) {
            const std::size_t run = text::WidenAscii(p, chunkEnd, dst);
            p += run;
            dst += run;
            for (; p < chunkEnd && *p >= 0x80; ++p, ++dst)
                *dst = *p < 0xA0 ? kCp1252High[*p - 0x80] : static_cast<char16_t>(*p);
        }
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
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
    if (size % 2) out += text::kReplacementCharacter;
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

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
