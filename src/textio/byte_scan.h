// byte_scan.h: the block loops of the text readers: finding line ends and widening 8-bit
// text to UTF-16 code units, a vector at a time where the processor has one.
//
//   const unsigned char* end = FindLineEnd(p, p + n);
//   bool ascii = WidenBytes(p, end - p, out);
#pragma once

#include <cstddef>

namespace pshelp {
namespace textio {

// The first CR or LF byte in [begin, end), or end.
const unsigned char* FindLineEnd(const unsigned char* begin, const unsigned char* end);
// The first zero byte in [begin, end), or end.
const unsigned char* FindZeroByte(const unsigned char* begin, const unsigned char* end);
// The first byte of 0x80 or above in [begin, end), or end.
const unsigned char* FindNonAscii(const unsigned char* begin, const unsigned char* end);
// Stores each byte as one code unit of the same value; true when every byte is below 0x80
// (text that reads the same in every 8-bit code page the engine uses as ANSI).
bool WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* out);

// The same for a large output that is not read again soon: the stores bypass the cache
// where the processor allows it.
bool WidenBytesStreaming(const unsigned char* bytes, std::size_t size, char16_t* out);
// The length of the longest prefix that ends with LF, holds only bytes below 0x80, and in
// which every CR is directly followed by LF and every LF directly follows a CR: text whose
// lines, joined by CR LF, are its own bytes.
std::size_t CrLfAsciiPrefix(const unsigned char* bytes, std::size_t size);

}  // namespace textio
}  // namespace pshelp
