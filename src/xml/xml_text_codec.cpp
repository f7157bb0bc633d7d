// xml_text_codec.cpp: UTF-16 to the reader's UTF-8 byte form and back, keeping lone
// surrogates.
#include "xml/xml_text_codec.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pshelp {

namespace {

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t WriteXmlBytes(const char16_t* text, std::size_t size, char* out) {
    char* p = out;
    const char16_t* s = text;
    const char16_t* const end = text + size;
    while (s < end) {
        // Runs of ASCII, the bulk of any help file, four code units at a time.
        while (end - s >= 4) {
            std::uint64_t units;
            std::memcpy(&units, s, sizeof units);
            const std::uint64_t zeroLanes =
                (units - 0x0001000100010001ull) & ~units & 0x8000800080008000ull;
            if ((units & 0xFF80FF80FF80FF80ull) | zeroLanes) break;
            p[0] = static_cast<char>(s[0]);
            p[1] = static_cast<char>(s[1]);
            p[2] = static_cast<char>(s[2]);
            p[3] = static_cast<char>(s[3]);
            p += 4;
            s += 4;
        }
        if (s == end) break;
        const char16_t c = *s++;
        if (c == 0) break;
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (IsLeadSurrogate(c) && s < end && IsTrailSurrogate(*s)) {
            const char32_t code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                  (static_cast<char32_t>(*s) - 0xDC00);
            ++s;
            *p++ = static_cast<char>(0xF0 | (code >> 18));
            *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return static_cast<std::size_t>(p - out);
}

void AppendXmlBytes(const char16_t* text, std::size_t size, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + size * kMaxXmlBytesPerUnit);
    out.resize(start + WriteXmlBytes(text, size, &out[0] + start));
}

String XmlBytesToUtf16(const char* bytes, std::size_t size, bool lineEnds) {
    String out;
    AppendXmlBytesAsUtf16(bytes, size, out, lineEnds);
    return out;
}

void AppendXmlBytesAsUtf16(const char* bytes, std::size_t size, String& out, bool lineEnds) {
    // Decoded into a block on the stack and appended a block at a time: most texts are
    // short, and growing the string first would fill it with zeros only to overwrite them.
    constexpr std::size_t kBlock = 512;
    char16_t units[kBlock];
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < size) {
        std::size_t n = 0;
        // Room is left for the two units of a four-byte sequence.
        while (i < size && n < kBlock - 1) {
#if defined(__SSE2__)
            // Runs of ASCII (and no CR to turn), the bulk of help text, sixteen bytes at a
            // time.
            const __m128i cr = _mm_set1_epi8('\r');
            while (size - i >= 16 && kBlock - n >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                int special = _mm_movemask_epi8(block);
                if (lineEnds) special |= _mm_movemask_epi8(_mm_cmpeq_epi8(block, cr));
                if (special != 0) break;
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n),
                                 _mm_unpacklo_epi8(block, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n + 8),
                                 _mm_unpackhi_epi8(block, zero));
                n += 16;
                i += 16;
            }
#endif
            // An ASCII run too short for a block, and the text's last bytes.
            while (i < size && n < kBlock - 1 && s[i] < 0x80 && !(s[i] == '\r' && lineEnds))
                units[n++] = s[i++];
            if (i == size || n >= kBlock - 1) break;
            const unsigned char b = s[i];
            if (b == '\r' && lineEnds) {
                ++i;
                if (i == size || (s[i] != '\n' && s[i] != '\r')) units[n++] = u'\n';
                continue;
            }
            if (b >= 0xC2 && b <= 0xDF && i + 1 < size && IsContinuation(s[i + 1])) {
                units[n++] = static_cast<char16_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
                i += 2;
                continue;
            }
            if (b >= 0xE0 && b <= 0xEF && i + 2 < size && IsContinuation(s[i + 1]) &&
                IsContinuation(s[i + 2])) {
                const char16_t c = static_cast<char16_t>(
                    ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
                if (c >= 0x800) {  // not overlong; surrogate values are the kept lone ones
                    units[n++] = c;
                    i += 3;
                    continue;
                }
            }
            if (b >= 0xF0 && b <= 0xF4 && i + 3 < size && IsContinuation(s[i + 1]) &&
                IsContinuation(s[i + 2]) && IsContinuation(s[i + 3])) {
                const char32_t code = (static_cast<char32_t>(b & 0x07) << 18) |
                                      (static_cast<char32_t>(s[i + 1] & 0x3F) << 12) |
                                      (static_cast<char32_t>(s[i + 2] & 0x3F) << 6) |
                                      static_cast<char32_t>(s[i + 3] & 0x3F);
                if (code >= 0x10000 && code <= 0x10FFFF) {
                    units[n++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                    units[n++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
                    i += 4;
                    continue;
                }
            }
            units[n++] = 0xFFFD;
            ++i;
        }
        out.append(units, n);
    }
}

}  // namespace pshelp
