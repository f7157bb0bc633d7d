// byte_scan.cpp: line end search and widening over byte blocks (SSE2 where available).
#include "textio/byte_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PSHELP_TEXTIO_SSE2 1
#endif

namespace pshelp {
namespace textio {

namespace {

inline int HighestBit(unsigned mask) {
#if defined(__GNUC__)
    return 31 - __builtin_clz(mask);
#else
    int n = 31;
    while (!(mask & 0x80000000u)) {
        mask <<= 1;
        --n;
    }
    return n;
#endif
}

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

bool WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* out, bool streaming) {
    std::size_t i = 0;
    unsigned high = 0;
#if PSHELP_TEXTIO_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i seen = zero;
    if (streaming && size >= 64) {
        // Up to the first 16-byte aligned unit in the ordinary way, then aligned streaming
        // stores.
        const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(out) & 15)) / 2 & 7;
        for (; i < head; ++i) {
            high |= bytes[i] & 0x80u;
            out[i] = bytes[i];
        }
        for (; i + 16 <= size; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            seen = _mm_or_si128(seen, v);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        }
        _mm_sfence();
    }
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        seen = _mm_or_si128(seen, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    if (size >= 16 && i < size) {
        // The last 16 bytes, overlapping what is done: the overlap is stored twice alike.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size - 16));
        seen = _mm_or_si128(seen, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 16), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 8), _mm_unpackhi_epi8(v, zero));
        i = size;
    }
    high |= static_cast<unsigned>(_mm_movemask_epi8(seen));
#else
    (void)streaming;
#endif
    for (; i < size; ++i) {
        high |= bytes[i] & 0x80u;
        out[i] = bytes[i];
    }
    return high == 0;
}

std::size_t WidenUntilZero(const unsigned char* bytes, std::size_t size, char16_t* out,
                           bool streaming, bool& ascii) {
    std::size_t i = 0;
    unsigned high = 0;
#if PSHELP_TEXTIO_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i seen = zero;
    if (streaming) {
        // Up to the first 16-byte aligned unit one by one, then aligned streaming stores.
        std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(out) & 15)) / 2 & 7;
        if (head > size) head = size;
        for (; i < head && bytes[i]; ++i) {
            high |= bytes[i] & 0x80u;
            out[i] = bytes[i];
        }
        if (i < head) {
            ascii &= high == 0;
            return i;
        }
    }
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) break;
        seen = _mm_or_si128(seen, v);
        const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        if (streaming) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), lo);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 8), hi);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), hi);
        }
    }
    if (streaming) _mm_sfence();
    high |= static_cast<unsigned>(_mm_movemask_epi8(seen));
#else
    (void)streaming;
#endif
    for (; i < size && bytes[i]; ++i) {
        high |= bytes[i] & 0x80u;
        out[i] = bytes[i];
    }
    ascii &= high == 0;
    return i;
}

std::size_t CrLfAsciiPrefix(const unsigned char* bytes, std::size_t size) {
    std::size_t clean = 0;  // end of the last LF of the clean part
    std::size_t i = 0;
    unsigned carry = 0;  // a CR in the last byte looked at, which needs an LF next
#if PSHELP_TEXTIO_SSE2
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned wanted = ((crs << 1) | carry) & 0xFFFF;
        const unsigned wrong = high | (lfs ^ wanted);
        if (wrong) {
            const unsigned before = lfs & ((1u << LowestBit(wrong)) - 1);
            if (before) clean = i + HighestBit(before) + 1;
            return clean;
        }
        if (lfs) clean = i + HighestBit(lfs) + 1;
        carry = crs >> 15;
    }
#endif
    for (; i < size; ++i) {
        const unsigned char b = bytes[i];
        if (b >= 0x80) break;
        if (carry) {
            if (b != '\n') break;
            clean = i + 1;
            carry = 0;
        } else if (b == '\n') {
            break;
        } else {
            carry = b == '\r';
        }
    }
    return clean;
}

}  // namespace textio
}  // namespace pshelp
