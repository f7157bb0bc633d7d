// simd.h: the one switch for the 16-byte vector code of the block scans, and the bit helpers
// that read their compare masks.
//
//   #if PSHELP_SSE2
//   const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
//   if (mask) return p + text::LowestBit(mask);
//   #endif
//
// Every vector loop keeps a plain loop beside it for the tail of its input and for
// processors without SSE2; both give the same answer.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PSHELP_SSE2 1
#else
#define PSHELP_SSE2 0
#endif

namespace pshelp {
namespace text {

// The index of the lowest set bit of a nonzero mask (of a vector compare, say).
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

// The index of the highest set bit of a nonzero mask.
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

// The number of set bits of a mask.
inline int CountBits(unsigned mask) {
#if defined(__GNUC__)
    return __builtin_popcount(mask);
#else
    int n = 0;
    for (; mask != 0; mask &= mask - 1) ++n;
    return n;
#endif
}

}  // namespace text
}  // namespace pshelp
