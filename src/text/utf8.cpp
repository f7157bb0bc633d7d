// utf8.cpp: one UTF-8 decoder and one encoder, each a template whose parameters make the
// variants: how ill-formed input is replaced, whether encoded surrogates are kept, whether
// line ends are turned while decoding, whether a NUL ends the text.
#include "text/utf8.h"

#include <cstring>

#include "text/simd.h"

namespace pshelp {
namespace text {

namespace {

inline bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Units decoded at a time into a buffer that stays in the cache, then appended: cheaper
// than sizing the whole output first, which would fill it with zeros.
constexpr std::size_t kChunkUnits = 4096;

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

// WidenAscii, stopping at a CR too when `stopAtCr`.
template <bool stopAtCr>
inline std::size_t WidenAsciiRun(const unsigned char* bytes, const unsigned char* end,
                                 char16_t* units) {
    const unsigned char* p = bytes;
#if PSHELP_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Widening all 16 is harmless when the run ends inside: the units after the run
        // are the caller's to overwrite.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 8), _mm_unpackhi_epi8(v, zero));
        int stop = _mm_movemask_epi8(v);
        if (stopAtCr) stop |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, cr));
        if (stop != 0) {
            const int run = LowestBit(static_cast<unsigned>(stop));
            return static_cast<std::size_t>(p - bytes) + static_cast<std::size_t>(run);
        }
        p += 16;
        units += 16;
    }
#endif
    while (p < end && *p < 0x80 && !(stopAtCr && *p == '\r')) *units++ = *p++;
    return static_cast<std::size_t>(p - bytes);
}

// Decodes one multi-byte sequence starting at p (lead byte >= 0x80). Returns the number of
// bytes consumed (at least 1) and sets `cp` to the code point, or to -1 when the sequence is
// ill-formed (then the count is the maximal subpart). With `keepSurrogates` the three-byte
// forms of surrogate code units count as well-formed.
template <bool keepSurrogates>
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
        if (lead == 0xED && !keepSurrogates) hi = 0x9F;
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

// What the decoder does at an ill-formed sequence.
enum class OnError { kReplaceSubpart, kReplaceByte, kStop };

// Decodes into `out`; with OnError::kStop, false (and `out` as it was) at the first
// ill-formed sequence.
template <OnError onError, bool keepSurrogates, bool lineEnds>
bool Decode(const char* bytes, std::size_t size, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    const std::size_t base = out.size();
    // UTF-16 never needs more units than UTF-8 has bytes. The test first: the parser appends
    // many short texts to strings that have the room already.
    if (out.capacity() < base + size) out.reserve(base + size);
    char16_t chunk[kChunkUnits];
    while (p < end) {
        char16_t* dst = chunk;
        // Leave room for the two units of one sequence after the ASCII run.
        while (p < end && dst + 2 < chunk + kChunkUnits) {
            const std::size_t room = static_cast<std::size_t>(chunk + kChunkUnits - 2 - dst);
            const unsigned char* runEnd = static_cast<std::size_t>(end - p) < room ? end : p + room;
            const std::size_t run = WidenAsciiRun<lineEnds>(p, runEnd, dst);
            dst += run;
            p += run;
            if (p == end) break;
            if (lineEnds && *p == '\r') {
                ++p;
                if (p == end || (*p != '\n' && *p != '\r')) *dst++ = u'\n';
                continue;
            }
            if (*p < 0x80) continue;
            std::int32_t cp;
            const std::size_t length = DecodeSequence<keepSurrogates>(p, end, cp);
            if (cp < 0) {
                if (onError == OnError::kStop) {
                    out.resize(base);
                    return false;
                }
                *dst++ = kReplacementCharacter;
                p += onError == OnError::kReplaceByte ? 1 : length;
            } else {
                p += length;
                dst += WriteCodePointAsUtf16(static_cast<char32_t>(cp), dst);
            }
        }
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
    }
    return true;
}

// Encodes `size` units to `out`, which has room for three bytes per unit, and returns the
// number of bytes written. With `lossless`, a lone surrogate is written as the three-byte
// form of its own value and a NUL ends the text; else a lone surrogate becomes U+FFFD.
template <bool lossless>
std::size_t Encode(const char16_t* text, std::size_t size, char* out) {
    char* p = out;
    const char16_t* s = text;
    const char16_t* const end = text + size;
    while (s < end) {
#if PSHELP_SSE2
        // Sixteen ASCII units at a time.
        while (end - s >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
            const __m128i zero = _mm_setzero_si128();
            __m128i special =
                _mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(-0x80)), zero);
            if (lossless) {
                const __m128i nul =
                    _mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
                special = _mm_andnot_si128(nul, special);
            }
            if (_mm_movemask_epi8(special) != 0xFFFF) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(a, b));
            p += 16;
            s += 16;
        }
#endif
        // Four ASCII units at a time in a 64-bit word.
        while (end - s >= 4) {
            std::uint64_t units;
            std::memcpy(&units, s, sizeof units);
            std::uint64_t special = units & 0xFF80FF80FF80FF80ull;
            if (lossless)
                special |= (units - 0x0001000100010001ull) & ~units & 0x8000800080008000ull;
            if (special) break;
            p[0] = static_cast<char>(s[0]);
            p[1] = static_cast<char>(s[1]);
            p[2] = static_cast<char>(s[2]);
            p[3] = static_cast<char>(s[3]);
            p += 4;
            s += 4;
        }
        if (s == end) break;
        std::uint32_t c = *s++;
        if (lossless && c == 0) break;
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (IsHighSurrogate(c) && s < end && IsLowSurrogate(*s)) {
            const std::uint32_t code = 0x10000 + ((c - 0xD800) << 10) + (*s - 0xDC00u);
            ++s;
            *p++ = static_cast<char>(0xF0 | (code >> 18));
            *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
            continue;
        }
        if (!lossless && IsSurrogate(c)) c = kReplacementCharacter;
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace

// ---- UTF-8 to UTF-16 -----------------------------------------------------------------------

bool IsValidUtf8(const char* bytes, std::size_t size) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    while (p < end) {
        p += AsciiRun(p, end);
        if (p == end) break;
        std::int32_t cp;
        p += DecodeSequence<false>(p, end, cp);
        if (cp < 0) return false;
    }
    return true;
}

void AppendUtf8AsUtf16(const char* bytes, std::size_t size, String& out, Utf8Errors errors) {
    if (errors == Utf8Errors::kReplaceEachByte)
        Decode<OnError::kReplaceByte, false, false>(bytes, size, out);
    else
        Decode<OnError::kReplaceSubpart, false, false>(bytes, size, out);
}

bool AppendValidUtf8AsUtf16(const char* bytes, std::size_t size, String& out) {
    return Decode<OnError::kStop, false, false>(bytes, size, out);
}

String Utf8ToUtf16(std::string_view utf8, Utf8Errors errors) {
    String out;
    AppendUtf8AsUtf16(utf8.data(), utf8.size(), out, errors);
    return out;
}

bool ValidUtf8ToUtf16(std::string_view utf8, String& out) {
    out.clear();
    return AppendValidUtf8AsUtf16(utf8.data(), utf8.size(), out);
}

std::size_t WidenAscii(const unsigned char* bytes, const unsigned char* end, char16_t* units) {
    return WidenAsciiRun<false>(bytes, end, units);
}

// ---- UTF-16 to UTF-8 -----------------------------------------------------------------------

void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out) {
    // At least one byte per unit; more for text beyond ASCII, where the string then grows.
    out.reserve(out.size() + size);
    char chunk[3 * (kChunkUnits + 1)];
    for (std::size_t done = 0; done < size;) {
        std::size_t n = size - done < kChunkUnits ? size - done : kChunkUnits;
        // A surrogate pair is encoded in one piece.
        if (done + n < size && IsHighSurrogate(text[done + n - 1]) &&
            IsLowSurrogate(text[done + n]))
            ++n;
        out.append(chunk, Encode<false>(text + done, n, chunk));
        done += n;
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf16AsUtf8(text.data(), text.size(), out);
    return out;
}

void AppendCodePointAsUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::size_t CountCodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// ---- the lossless form ---------------------------------------------------------------------

std::size_t WriteLosslessUtf8(const char16_t* text, std::size_t size, char* out) {
    return Encode<true>(text, size, out);
}

void AppendLosslessUtf8(const char16_t* text, std::size_t size, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + size * kMaxLosslessBytesPerUnit);
    out.resize(start + Encode<true>(text, size, &out[0] + start));
}

void AppendLosslessUtf8AsUtf16(const char* bytes, std::size_t size, String& out, bool lineEnds) {
    if (lineEnds)
        Decode<OnError::kReplaceByte, true, true>(bytes, size, out);
    else
        Decode<OnError::kReplaceByte, true, false>(bytes, size, out);
}

String LosslessUtf8ToUtf16(const char* bytes, std::size_t size, bool lineEnds) {
    String out;
    AppendLosslessUtf8AsUtf16(bytes, size, out, lineEnds);
    return out;
}

}  // namespace text
}  // namespace pshelp
