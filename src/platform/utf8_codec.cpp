// utf8_codec.cpp: a hand-written UTF-8 decoder and encoder. Runs of ASCII, the bulk of help
// text, are handled 16 bytes at a time.
#include "platform/utf8_codec.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Units decoded at a time into a buffer that stays in the cache, then appended: cheaper
// than sizing the whole output first, which would fill it with zeros.
constexpr std::size_t kChunkUnits = 4096;

// Decodes into `out`; with `strict`, stops with false at the first ill-formed sequence.
template <bool strict>
bool Decode(const char* bytes, std::size_t size, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    const std::size_t base = out.size();
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.reserve(base + size);
    char16_t chunk[kChunkUnits];
    while (p < end) {
        char16_t* dst = chunk;
        // Leave room for the two units of one sequence after the ASCII run.
        while (p < end && dst + 2 < chunk + kChunkUnits) {
            const std::size_t room = static_cast<std::size_t>(chunk + kChunkUnits - 2 - dst);
            const unsigned char* runEnd = static_cast<std::size_t>(end - p) < room ? end : p + room;
            const std::size_t run = WidenAscii(p, runEnd, dst);
            dst += run;
            p += run;
            if (p == end || *p < 0x80) continue;
            std::int32_t cp;
            p += DecodeSequence(p, end, cp);
            if (cp < 0) {
                if (strict) {
                    out.resize(base);
                    return false;
                }
                *dst++ = kReplacement;
            } else if (cp < 0x10000) {
                *dst++ = static_cast<char16_t>(cp);
            } else {
                cp -= 0x10000;
                *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
                *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            }
        }
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
    }
    return true;
}

inline bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t WidenAscii(const unsigned char* bytes, const unsigned char* end, char16_t* units) {
    const unsigned char* p = bytes;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Widening all 16 is harmless when the run ends inside: the units after the run
        // are the caller's to overwrite.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 8), _mm_unpackhi_epi8(v, zero));
        const int high = _mm_movemask_epi8(v);
        if (high != 0) {
            const int run = __builtin_ctz(static_cast<unsigned>(high));
            return static_cast<std::size_t>(p - bytes) + static_cast<std::size_t>(run);
        }
        p += 16;
        units += 16;
    }
#endif
    while (p < end && *p < 0x80) *units++ = *p++;
    return static_cast<std::size_t>(p - bytes);
}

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
    Decode<false>(bytes, size, out);
}

bool AppendValidUtf8AsUtf16(const char* bytes, std::size_t size, String& out) {
    return Decode<true>(bytes, size, out);
}

void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out) {
    // At least one byte per unit; more for text beyond ASCII, where the string then grows.
    out.reserve(out.size() + size);
    char chunk[3 * kChunkUnits];
    std::size_t i = 0;
    while (i < size) {
        char* dst = chunk;
        for (; i < size && dst + 4 <= chunk + sizeof chunk; ++i) {
#if defined(__SSE2__)
            // Sixteen ASCII units at a time.
            while (i + 16 <= size && dst + 16 + 4 <= chunk + sizeof chunk) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
                const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(-0x80));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(a, b));
                dst += 16;
                i += 16;
            }
            if (i == size) break;
#endif
            std::uint32_t c = text[i];
            if (c < 0x80) {
                *dst++ = static_cast<char>(c);
                continue;
            }
            if (IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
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
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
    }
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
