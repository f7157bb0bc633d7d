// find.cpp: the first-occurrence loops. A needle is looked for by its rarest character, and
// the rest of it is compared around each hit of that one.
#include "text/find.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "text/case.h"
#include "text/simd.h"
#include "text/words.h"

namespace pshelp {
namespace text {

namespace {

// How rarely a character occurs in ordinary text: the search scans for the rarest
// character of the needle and checks the rest around each hit.
int Rarity(char16_t c) {
    static const char kByFrequency[] = "etaoinsrhldcumfpgwybvkxjqz";
    if (c >= 0x80) return 70;
    if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') return 0;
    if (c >= u'a' && c <= u'z') {
        return 1 + static_cast<int>(std::strchr(kByFrequency, c) - kByFrequency);
    }
    // Capitals are rarer than small letters, and among themselves as frequent as those.
    if (c >= u'A' && c <= u'Z') {
        return 40 + static_cast<int>(std::strchr(kByFrequency, c - u'A' + u'a') - kByFrequency);
    }
    if (c >= u'0' && c <= u'9') return 30;
    if (c == u'-' || c == u'.' || c == u',' || c == u'<' || c == u'>' || c == u'=' || c == u'"' ||
        c == u'/' || c == u';' || c == u':') {
        return 12;
    }
    return 35;
}

template <typename Unit>
std::size_t RarestIndex(const Unit* needle, std::size_t size) {
    std::size_t best = 0;
    int bestRarity = -1;
    for (std::size_t i = 0; i < size; ++i) {
        const int r =
            Rarity(static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(needle[i])));
        if (r > bestRarity) {
            bestRarity = r;
            best = i;
        }
    }
    return best;
}

// The first byte equal to `lower` after setting bit 0x20 (an ASCII letter in either case).
const char* FindLetterNoCase(const char* p, const char* end, char lower) {
#if PSHELP_SSE2
    const __m128i v = _mm_set1_epi8(lower);
    const __m128i bit = _mm_set1_epi8(0x20);
    auto block = [&](const char* q) {
        const __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), bit);
        return _mm_cmpeq_epi8(x, v);
    };
    // Four blocks per round while no hit shows, then the block that holds it.
    while (end - p >= 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(block(p), block(p + 16)),
                                         _mm_or_si128(block(p + 32), block(p + 48)));
        if (_mm_movemask_epi8(any) != 0) break;
        p += 64;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(block(p));
        if (mask != 0) return p + LowestBit(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if ((*p | 0x20) == lower) return p;
    }
    return end;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualAsciiNoCase(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

const char16_t* FindUnit(const char16_t* p, const char16_t* end, char16_t c) {
#if PSHELP_SSE2
    // Eight units at a time, then one step of four for what is left.
    const __m128i v = _mm_set1_epi16(static_cast<short>(c));
    while (end - p >= 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(x, v));
        if (mask != 0) return p + (LowestBit(static_cast<unsigned>(mask)) >> 1);
        p += 8;
    }
#endif
    // Four units at a time in a 64-bit word: a lane is zero after the XOR where the unit is c.
    const std::uint64_t ones = 0x0001000100010001ull;
    const std::uint64_t highs = 0x8000800080008000ull;
    const std::uint64_t pattern = ones * c;
    while (end - p >= 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t x = word ^ pattern;
        if (((x - ones) & ~x & highs) != 0) break;
        p += 4;
    }
    for (; p < end; ++p) {
        if (*p == c) return p;
    }
    return end;
}

std::size_t FindText(const char16_t* hay, std::size_t size, const char16_t* needle,
                     std::size_t needleSize, std::size_t from) {
    if (from > size) return kNotFound;
    if (needleSize == 0) return from;
    if (needleSize > size - from) return kNotFound;
    const std::size_t pivot = RarestIndex(needle, needleSize);
    const char16_t c = needle[pivot];
    const char16_t* p = hay + from + pivot;
    const char16_t* end = hay + (size - needleSize) + pivot + 1;
    while (p < end) {
        p = FindUnit(p, end, c);
        if (p == end) break;
        const char16_t* start = p - pivot;
        if (std::memcmp(start, needle, needleSize * sizeof(char16_t)) == 0) {
            return static_cast<std::size_t>(start - hay);
        }
        ++p;
    }
    return kNotFound;
}

std::size_t FindBytes(const char* hay, std::size_t size, const char* needle, std::size_t needleSize,
                      std::size_t from, bool asciiNoCase) {
    if (from > size) return kNotFound;
    if (needleSize == 0) return from;
    if (needleSize > size - from) return kNotFound;
    const std::size_t pivot = RarestIndex(needle, needleSize);
    const char c = needle[pivot];
    const bool twoCases = asciiNoCase && IsAsciiLetter(c);
    const char lower = AsciiLower(c);
    const char* p = hay + from + pivot;
    const char* end = hay + (size - needleSize) + pivot + 1;
    while (p < end) {
        if (twoCases) {
            p = FindLetterNoCase(p, end, lower);
        } else {
            const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
            p = hit ? static_cast<const char*>(hit) : end;
        }
        if (p == end) break;
        const char* start = p - pivot;
        const bool equal = asciiNoCase ? EqualAsciiNoCase(start, needle, needleSize)
                                       : std::memcmp(start, needle, needleSize) == 0;
        if (equal) return static_cast<std::size_t>(start - hay);
        ++p;
    }
    return kNotFound;
}

std::size_t FindOccurrence(const String& text, const String* upperText, const String& needle,
                           bool matchCase, bool wholeWord) {
    String folded;
    const String* hay = &text;
    String foldedNeedle;
    const String* what = &needle;
    if (!matchCase) {
        if (upperText == nullptr || upperText->size() != text.size()) {
            folded = ToUpper(text);
            upperText = &folded;
        }
        hay = upperText;
        foldedNeedle = ToUpper(needle);
        what = &foldedNeedle;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t pos =
            FindText(hay->data(), hay->size(), what->data(), what->size(), from);
        if (pos == kNotFound) return kNotFound;
        if (!wholeWord || IsWholeWordAt(text.data(), text.size(), pos, what->size())) return pos;
        from = pos + 1;
    }
}

}  // namespace text
}  // namespace pshelp
