// text_detection.cpp: the statistical test for unmarked UTF-16 text, the same on every
// platform.
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "text/simd.h"

namespace pshelp {
namespace platform {

bool LooksLikeUtf16(const void* bytes, std::size_t size) {
    if (!bytes || size < 2 || size % 2 != 0) return false;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Plain 8-bit text has no zero byte at all; memchr settles that fastest.
    if (!std::memchr(p, 0, size)) return false;
    const std::size_t units = size / 2;
    // Text in the Latin range has a zero high byte in most units and few zero low bytes:
    // at least half the units zero on one side, and at most a tenth on the other.
    const std::size_t needed = (units + 1) / 2;
    std::size_t zeroEven = 0, zeroOdd = 0;
    std::size_t i = 0;
#if PSHELP_SSE2
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        // Counted 64 KB at a time; stops as soon as neither side can reach half.
        const std::size_t blockEnd = i + 65536 < size ? i + 65536 : size;
        for (; i + 16 <= blockEnd; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned zeros =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            zeroEven += static_cast<std::size_t>(text::CountBits(zeros & 0x5555u));
            zeroOdd += static_cast<std::size_t>(text::CountBits(zeros & 0xAAAAu));
        }
        const std::size_t left = (size - i) / 2;
        if (zeroEven + left < needed && zeroOdd + left < needed) return false;
    }
#endif
    for (; i < size; i += 2) {
        zeroEven += p[i] == 0;
        zeroOdd += p[i + 1] == 0;
    }
    const auto oneSided = [units, needed](std::size_t many, std::size_t few) {
        return many >= needed && few * 10 <= units;
    };
    return oneSided(zeroOdd, zeroEven) || oneSided(zeroEven, zeroOdd);
}

}  // namespace platform
}  // namespace pshelp
