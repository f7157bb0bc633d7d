// byte_scan.cpp: line end search and widening over byte blocks (SSE2 where available).
#include "textio/byte_scan.h"

#include <cstdint>
#include <cstring>

#include "text/simd.h"

namespace pshelp {
namespace textio {

using text::HighestBit;
using text::LowestBit;

const unsigned char* FindLineEnd(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
#if PSHELP_SSE2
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
#if PSHELP_SSE2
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
#if PSHELP_SSE2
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
#if PSHELP_SSE2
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

namespace {

// A UTF-8 validator as a shift-based state machine: each state is a bit offset into a
// 64-bit row per byte value, and the row holds at that offset the offset of the next
// state. One step is a table load (independent of the state) and a shift, with no branch,
// which suits text where short ASCII runs and multi-byte sequences alternate.
enum Utf8State : unsigned {
    kAccept = 0,    // between sequences
    kError = 6,     // ill-formed or a zero byte; stays
    kNeed1 = 12,    // one continuation byte to come
    kNeed2 = 18,    // two
    kNeed3 = 24,    // three
    kAfterE0 = 30,  // A0-BF then one more (no overlong form)
    kAfterED = 36,  // 80-9F then one more (no surrogate)
    kAfterF0 = 42,  // 90-BF then two more (no overlong form)
    kAfterF4 = 48,  // 80-8F then two more (nothing above U+10FFFF)
};

constexpr unsigned NextUtf8State(unsigned state, unsigned byte) {
    if (state == kError || byte == 0) return kError;
    if (byte < 0x80) return state == kAccept ? kAccept : kError;
    if (byte < 0xC0) {
        switch (state) {
            case kNeed1:
                return kAccept;
            case kNeed2:
                return kNeed1;
            case kNeed3:
                return kNeed2;
            case kAfterE0:
                return byte >= 0xA0 ? kNeed1 : kError;
            case kAfterED:
                return byte <= 0x9F ? kNeed1 : kError;
            case kAfterF0:
                return byte >= 0x90 ? kNeed2 : kError;
            case kAfterF4:
                return byte <= 0x8F ? kNeed2 : kError;
            default:
                return kError;
        }
    }
    if (state != kAccept || byte < 0xC2 || byte > 0xF4) return kError;
    if (byte < 0xE0) return kNeed1;
    if (byte == 0xE0) return kAfterE0;
    if (byte == 0xED) return kAfterED;
    if (byte < 0xF0) return kNeed2;
    if (byte == 0xF0) return kAfterF0;
    if (byte == 0xF4) return kAfterF4;
    return kNeed3;
}

struct Utf8Rows {
    std::uint64_t row[256] = {};
    constexpr Utf8Rows() {
        constexpr unsigned states[] = {kAccept,  kError,   kNeed1,   kNeed2,  kNeed3,
                                       kAfterE0, kAfterED, kAfterF0, kAfterF4};
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned state : states)
                row[byte] |= static_cast<std::uint64_t>(NextUtf8State(state, byte)) << state;
        }
    }
};

constexpr Utf8Rows kUtf8Rows;

inline std::uint64_t StepUtf8(std::uint64_t state, unsigned char byte) {
    return kUtf8Rows.row[byte] >> (state & 63);
}

}  // namespace

namespace {

// The state machine's state between sequences or within one whose remaining bytes may be
// any continuation bytes, from a mask of the continuation bytes still to come (1, 3 or 7).
inline std::uint64_t StateOfPending(unsigned pending) {
    return pending == 0 ? kAccept : pending == 1 ? kNeed1 : pending == 3 ? kNeed2 : kNeed3;
}

// The opposite; false for a state that restricts the next byte further.
inline bool PendingOfState(std::uint64_t state, unsigned& pending) {
    switch (state & 63) {
        case kAccept:
            pending = 0;
            return true;
        case kNeed1:
            pending = 1;
            return true;
        case kNeed2:
            pending = 3;
            return true;
        case kNeed3:
            pending = 7;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsZeroFreeUtf8(const unsigned char* p, const unsigned char* const end, bool& longSequence) {
    bool sawLong = false;
    // Continuation bytes the next block must start with, one bit per byte.
    unsigned pending = 0;
#if PSHELP_SSE2
    // As a signed byte, a zero byte and every byte of 0x80 and above are below 1: one
    // compare finds both. Signed compares of byte ^ 0x80 order bytes as unsigned.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const auto atLeast = [&bias](__m128i v, int byte) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(
            _mm_xor_si128(v, bias), _mm_set1_epi8(static_cast<char>((byte - 1) ^ 0x80)))));
    };
    const auto equal = [](__m128i v, int byte) {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(byte)));
    };
    while (end - p >= 16) {
        if (!pending) {
            // Plain ASCII a few blocks at a time.
            while (end - p >= 32) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
                if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(a, one), _mm_cmplt_epi8(b, one))))
                    break;
                p += 32;
            }
            if (end - p < 16) break;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, one)));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (stops != high) return false;  // a zero byte
        if (!high) {
            // Plain ASCII: well-formed only between sequences.
            if (pending) return false;
            p += 16;
            continue;
        }
        // The block's multi-byte sequences as bit masks: each lead is followed by exactly
        // the continuation bytes it needs, and there are no others. Bytes that never occur
        // in UTF-8 (C0, C1, F5-FF) end the answer at once.
        const unsigned fromC0 = atLeast(v, 0xC0), fromC2 = atLeast(v, 0xC2);
        const unsigned fromE0 = atLeast(v, 0xE0), fromF0 = atLeast(v, 0xF0);
        if ((fromC0 & ~fromC2) | atLeast(v, 0xF5)) return false;
        if (fromE0) {
            sawLong = true;
            // Leads that restrict the byte after them (no overlong form, no surrogate,
            // nothing above U+10FFFF) are left to the state machine, which runs on until
            // the sequence needs only plain continuation bytes.
            const __m128i strict = _mm_or_si128(_mm_or_si128(equal(v, 0xE0), equal(v, 0xED)),
                                                _mm_or_si128(equal(v, 0xF0), equal(v, 0xF4)));
            if (_mm_movemask_epi8(strict)) {
                std::uint64_t state = StateOfPending(pending);
                const unsigned char* stop = p + 16;
                for (; p != stop; ++p) state = StepUtf8(state, *p);
                while (p != end && !PendingOfState(state, pending) && (state & 63) != kError)
                    state = StepUtf8(state, *p++);
                if (!PendingOfState(state, pending)) return false;
                continue;
            }
        }
        const unsigned lead2 = fromC2 & ~fromE0, lead3 = fromE0 & ~fromF0, lead4 = fromF0;
        const unsigned continuations = high & ~fromC0;
        const unsigned wanted =
            pending | (lead2 | lead3 | lead4) << 1 | (lead3 | lead4) << 2 | lead4 << 3;
        if ((wanted & 0xFFFF) != continuations) return false;
        pending = wanted >> 16;
        p += 16;
    }
#endif
    std::uint64_t state = StateOfPending(pending);
    for (; p != end; ++p) {
        sawLong |= *p >= 0xE0;
        state = StepUtf8(state, *p);
    }
    if ((state & 63) != kAccept) return false;
    longSequence = sawLong;
    return true;
}

const unsigned char* EndOfWholeSequences(const unsigned char* begin, const unsigned char* end) {
    // Back over the continuation bytes at the end (a sequence has at most three) to a lead.
    const unsigned char* p = end;
    int continuations = 0;
    while (p != begin && continuations < 3 && (p[-1] & 0xC0) == 0x80) {
        --p;
        ++continuations;
    }
    if (p == begin || p[-1] < 0xC0) return end;  // no lead: whole, or ill-formed anyway
    const unsigned char lead = p[-1];
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return continuations + 1 < length ? p - 1 : end;
}

namespace {

// NormaliseLineEndBytes of bytes[i, end), the moved bytes ending at `out`: the runs between
// CRs are moved whole.
std::size_t NormaliseFrom(unsigned char* bytes, std::size_t i, std::size_t end, std::size_t size,
                          std::size_t out) {
    while (i < end) {
        const void* cr = std::memchr(bytes + i, '\r', end - i);
        const std::size_t next =
            cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - bytes) : end;
        if (out != i) std::memmove(bytes + out, bytes + i, next - i);
        out += next - i;
        i = next;
        if (i == end) break;
        // bytes[i] is a CR.
        if (i + 1 < size && (bytes[i + 1] == '\n' || bytes[i + 1] == '\r')) {
            ++i;
        } else {
            bytes[out++] = '\n';
            ++i;
        }
    }
    return out;
}

}  // namespace

std::size_t NormaliseLineEndBytes(unsigned char* bytes, std::size_t begin, std::size_t end,
                                  std::size_t size, std::size_t out) {
    std::size_t i = begin;
    if (out == i) {
        // Nothing moves before the first CR.
        const void* first = std::memchr(bytes + i, '\r', end - i);
        if (!first) return end;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(first) - bytes);
        out = i;
    }
#if PSHELP_SSE2
    // A block of 16 bytes at a time: text with CR LF line ends has a CR every few blocks,
    // too often for a library call per line. Each block is stored whole at `out` with its
    // dropped CRs squeezed out in the register and the next block's first bytes moved up
    // behind; those are stored again with the next block. As out <= i, no store reaches
    // past the block being done, so every byte is loaded before it can be overwritten.
    if (end - i >= 32) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i crToLf = _mm_set1_epi8('\r' ^ '\n');
        // 16 bytes from kFrom + 16 - k: all set from position k on.
        alignas(16) static const unsigned char kFrom[32] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        for (; end - i >= 32; i += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i isCr = _mm_cmpeq_epi8(block, cr);
            const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(isCr));
            if (!crs) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + out), block);
                out += 16;
                continue;
            }
            __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
            // Each byte's successor, the last one's from the next block.
            const __m128i after = _mm_or_si128(_mm_srli_si128(block, 1), _mm_slli_si128(next, 15));
            const __m128i endsLine =
                _mm_or_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(after, cr));
            unsigned drops = crs & static_cast<unsigned>(_mm_movemask_epi8(endsLine));
            // A CR that stays becomes LF.
            block = _mm_xor_si128(block, _mm_and_si128(_mm_andnot_si128(endsLine, isCr), crToLf));
            unsigned dropped = 0;
            for (; drops; drops &= drops - 1, ++dropped) {
                // Everything from the dropped byte on moves down by one.
                const unsigned at = static_cast<unsigned>(LowestBit(drops)) - dropped;
                const __m128i moved =
                    _mm_or_si128(_mm_srli_si128(block, 1), _mm_slli_si128(next, 15));
                const __m128i from =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFrom + 16 - at));
                block = _mm_or_si128(_mm_andnot_si128(from, block), _mm_and_si128(from, moved));
                next = _mm_srli_si128(next, 1);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + out), block);
            out += 16 - dropped;
        }
    }
#endif
    return NormaliseFrom(bytes, i, end, size, out);
}

std::size_t CrLfAsciiPrefix(const unsigned char* bytes, std::size_t size) {
    std::size_t clean = 0;  // end of the last LF of the clean part
    std::size_t i = 0;
    unsigned carry = 0;  // a CR in the last byte looked at, which needs an LF next
#if PSHELP_SSE2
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
