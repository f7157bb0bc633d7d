// utf8_codec.cpp: a hand-written UTF-8 decoder and encoder, fast for ASCII runs.
#include "platform/utf8_codec.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace detail {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the longest run of ASCII bytes at the start of [p, end).
inline std::size_t AsciiRun(const unsigned char* p, const unsigned char* end) {
    const unsigned char* start = p;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
        p += 8;
    }
    while (p < end && *p < 0x80) ++p;
    return static_cast<std::size_t>(p - start);
}

// Decodes one multi-byte sequence starting at p (lead byte >= 0x80). Returns the number of
// bytes consumed (at least 1) and sets `cp` to the code point, or to -1 when the sequence is
// ill-formed (then the count is the maximal subpart to replace by one U+FFFD).
inline std::size_t DecodeSequence(const unsigned char* p, const unsigned char* end,
                                  std::int32_t& cp) {
    const unsigned char lead = p[0];
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    std::int32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        value = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        cp = -1;
        return 1;
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (p + i >= end) {
            cp = -1;
            return i;
        }
        const unsigned char c = p[i];
        if (c < lo || c > hi) {
            cp = -1;
            return i;
        }
        lo = 0x80;
        hi = 0xBF;
        value = (value << 6) | (c & 0x3F);
    }
    cp = value;
    return i;
}

}  // namespace

bool IsValidUtf8(const char* bytes, std::size_t size) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    while (p < end) {
        p += AsciiRun(p, end);
        if (p == end) break;
        std::int32_t cp;
        p += DecodeSequence(p, end, cp);
        if (cp < 0) return false;
    }
    return true;
}

void AppendUtf8AsUtf16(const char* bytes, std::size_t size, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    const std::size_t base = out.size();
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.resize(base + size);
    char16_t* dst = &out[0] + base;
    char16_t* const first = dst;
    while (p < end) {
        std::size_t run = AsciiRun(p, end);
        for (std::size_t i = 0; i < run; ++i) dst[i] = p[i];
        dst += run;
        p += run;
        if (p == end) break;
        std::int32_t cp;
        p += DecodeSequence(p, end, cp);
        if (cp < 0) {
            *dst++ = kReplacement;
        } else if (cp < 0x10000) {
            *dst++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(base + static_cast<std::size_t>(dst - first));
}

void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out) {
    const std::size_t base = out.size();
    out.resize(base + size * 3);
    char* dst = &out[0] + base;
    char* const first = dst;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t c = text[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        if (c < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (c >> 6));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *dst++ = static_cast<char>(0xE0 | (c >> 12));
            *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *dst++ = static_cast<char>(0xF0 | (c >> 18));
            *dst++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(base + static_cast<std::size_t>(dst - first));
}

}  // namespace detail

String Utf8ToUtf16(const std::string& text) {
    String out;
    detail::AppendUtf8AsUtf16(text.data(), text.size(), out);
    return out;
}

std::string Utf16ToUtf8(const String& text) {
    std::string out;
    detail::AppendUtf16AsUtf8(text.data(), text.size(), out);
    return out;
}

}  // namespace platform
}  // namespace pshelp
