// byte_scan.cpp: line end search and widening over byte blocks (SSE2 where available).
#include "textio/byte_scan.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PSHELP_TEXTIO_SSE2 1
#endif

namespace pshelp {
namespace textio {

namespace {

inline int LowestBit(unsigned mask) {
#if defined(__GNUC__)
    return __builtin_ctz(mask);
#else
    int n = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++n;
    }
    return n;
#endif
}

}  // namespace

const unsigned char* FindLineEnd(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
#if PSHELP_TEXTIO_SSE2
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (mask) return p + LowestBit(mask);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') return p;
    }
    return end;
}

const unsigned char* FindZeroByte(const unsigned char* begin, const unsigned char* end) {
    const void* zero = std::memchr(begin, 0, static_cast<std::size_t>(end - begin));
    return zero ? static_cast<const unsigned char*>(zero) : end;
}

const unsigned char* FindNonAscii(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
#if PSHELP_TEXTIO_SSE2
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (mask) return p + LowestBit(mask);
    }
#endif
    for (; p < end; ++p) {
        if (*p >= 0x80) return p;
    }
    return end;
}

bool WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* out) {
    std::size_t i = 0;
    unsigned high = 0;
#if PSHELP_TEXTIO_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i seen = zero;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        seen = _mm_or_si128(seen, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    high = static_cast<unsigned>(_mm_movemask_epi8(seen));
#endif
    for (; i < size; ++i) {
        high |= bytes[i] & 0x80u;
        out[i] = bytes[i];
    }
    return high == 0;
}

}  // namespace textio
}  // namespace pshelp
