// byte_scan.h: the block loops of the text readers: finding line ends and widening 8-bit
// text to UTF-16 code units, a vector at a time where the processor has one.
//
//   const unsigned char* end = FindLineEnd(p, p + n);
//   bool ascii = WidenBytes(p, end - p, out);
#pragma once

#include <algorithm>
#include <cstddef>

#include "pshelp/types.h"

namespace pshelp {
namespace textio {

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
// The length of the longest prefix that ends with LF, holds only bytes below 0x80, and in
// which every CR is directly followed by LF and every LF directly follows a CR: text whose
// lines, joined by CR LF, are its own bytes.
std::size_t CrLfAsciiPrefix(const unsigned char* bytes, std::size_t size);

// Makes room for `extra` code units at out[length] and returns where they go. The string
// serves as its own staging area: its size is what is allocated, `length` what is used.
inline char16_t* Room(String& out, std::size_t length, std::size_t extra) {
    if (out.size() - length < extra) out.resize(std::max(length + extra, out.size() * 2));
    return &out[0] + length;
}

}  // namespace textio
}  // namespace pshelp
