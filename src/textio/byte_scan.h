// byte_scan.h: the block loops of the text readers: finding line ends and widening 8-bit
// text to UTF-16 code units, a vector at a time where the processor has one (text/simd.h).
//
//   const unsigned char* end = FindLineEnd(p, p + n);
//   bool ascii = WidenBytes(p, end - p, out);
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pshelp/types.h"

namespace pshelp {
namespace textio {

// True when the processor stores a UTF-16 code unit's low byte first.
inline bool HostIsLittleEndian() {
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// The first CR or LF byte in [begin, end), or end.
const unsigned char* FindLineEnd(const unsigned char* begin, const unsigned char* end);
// The first zero byte in [begin, end), or end.
const unsigned char* FindZeroByte(const unsigned char* begin, const unsigned char* end);
// The first byte of 0x80 or above in [begin, end), or end.
const unsigned char* FindNonAscii(const unsigned char* begin, const unsigned char* end);
// Stores each byte as one code unit of the same value; true when every byte is below 0x80
// (text that reads the same in every 8-bit code page the engine uses as ANSI). With
// `streaming`, for a large output that is not read again soon, the stores bypass the cache
// where the processor allows it.
bool WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* out,
                bool streaming = false);

// Widens the bytes before the first zero byte and returns their count; `ascii` is cleared
// when one of them is 0x80 or above. `streaming` as above.
std::size_t WidenUntilZero(const unsigned char* bytes, std::size_t size, char16_t* out,
                           bool streaming, bool& ascii);
// True when [begin, end) is well-formed UTF-8 without a zero byte: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off. `longSequence` is set when it
// holds a 3- or 4-byte sequence (left alone when the answer is false).
bool IsZeroFreeUtf8(const unsigned char* begin, const unsigned char* end, bool& longSequence);
// Where [begin, end) stops holding whole sequences when it is part of well-formed UTF-8
// that starts at `begin`: before a multi-byte sequence cut off at `end`, else `end`.
const unsigned char* EndOfWholeSequences(const unsigned char* begin, const unsigned char* end);
// Turns every line end of UTF-8 or 8-bit text in bytes[begin, end) into LF while moving it
// to bytes[out] (out <= begin): a CR before LF or before another CR is dropped, every other
// CR becomes LF. Returns where the moved bytes end. The byte at `end`, when end < size,
// decides about a CR at end - 1 but is neither moved nor changed; nothing from `end` on is
// written.
std::size_t NormaliseLineEndBytes(unsigned char* bytes, std::size_t begin, std::size_t end,
                                  std::size_t size, std::size_t out);
// The length of the longest prefix that ends with LF, holds only bytes below 0x80, and in
// which every CR is directly followed by LF and every LF directly follows a CR: text whose
// lines, joined by CR LF, are its own bytes.
std::size_t CrLfAsciiPrefix(const unsigned char* bytes, std::size_t size);

// A UTF-32 unit as the character it stands for: a surrogate or a value above U+10FFFF is
// U+FFFD.
inline char32_t ValidCodePoint(char32_t code) {
    return code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? 0xFFFD : code;
}

// Makes room for `extra` code units at out[length] and returns where they go. The string
// serves as its own staging area: its size is what is allocated, `length` what is used.
inline char16_t* Room(String& out, std::size_t length, std::size_t extra) {
    if (out.size() - length < extra) out.resize(std::max(length + extra, out.size() * 2));
    return &out[0] + length;
}

}  // namespace textio
}  // namespace pshelp
