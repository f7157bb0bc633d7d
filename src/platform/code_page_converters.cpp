// code_page_converters.cpp: Windows-1252, IBM 437 and UTF-16 byte orders, converted by hand.
#include "platform/code_page_converters.h"

#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace detail {

namespace {

// Windows-1252 bytes 0x80..0xFF. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows does; from
// 0xA0 on every byte stands for the Latin-1 character of its value.
constexpr char16_t kCp1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// IBM 437 bytes 0x80..0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// A surrogate pair is one character and gives one default character: steps i over its
// second unit.
void SkipLowSurrogate(const String& text, std::size_t& i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        ++i;
}

// Units converted at a time into a buffer that stays in the cache, then appended.
constexpr std::size_t kChunkUnits = 4096;

}  // namespace

namespace {

// Bytes of a code page whose lower half is ASCII, through the table of its upper half.
void AppendHighTableAsUtf16(const char16_t (&high)[128], const char* bytes, std::size_t size,
                            String& out) {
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
            for (; p < chunkEnd && *p >= 0x80; ++p, ++dst) *dst = high[*p - 0x80];
        }
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
    }
}

// UTF-16 to such a code page; a character it lacks becomes '?'.
void AppendUtf16AsHighTable(const char16_t (&high)[128], const String& text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        if (c < 0x100 && high[c - 0x80] == c) {
            mapped = static_cast<char>(c);  // a byte that stands for itself (most of Latin-1)
        } else {
            for (int k = 0; k < 128; ++k) {
                if (high[k] == c) {
                    mapped = static_cast<char>(0x80 + k);
                    break;
                }
            }
        }
        SkipLowSurrogate(text, i);
        out += mapped;
    }
}

}  // namespace

void AppendCp1252AsUtf16(const char* bytes, std::size_t size, String& out) {
    AppendHighTableAsUtf16(kCp1252High, bytes, size, out);
}

void AppendUtf16AsCp1252(const String& text, std::string& out) {
    AppendUtf16AsHighTable(kCp1252High, text, out);
}

void AppendCp437AsUtf16(const char* bytes, std::size_t size, String& out) {
    AppendHighTableAsUtf16(kCp437High, bytes, size, out);
}

void AppendUtf16AsCp437(const String& text, std::string& out) {
    AppendUtf16AsHighTable(kCp437High, text, out);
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
