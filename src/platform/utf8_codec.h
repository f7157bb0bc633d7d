// utf8_codec.h: the UTF-8 <-> UTF-16 codec shared by the platform backends.
//
//   String wide;
//   AppendUtf8AsUtf16(bytes.data(), bytes.size(), wide);
#pragma once

#include <cstddef>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace detail {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const char* bytes, std::size_t size);
// Decodes UTF-8 and appends UTF-16; each ill-formed subsequence becomes one U+FFFD.
void AppendUtf8AsUtf16(const char* bytes, std::size_t size, String& out);
// Decodes well-formed UTF-8 and appends UTF-16. False, and `out` as it was, at the first
// ill-formed sequence.
bool AppendValidUtf8AsUtf16(const char* bytes, std::size_t size, String& out);
// Encodes UTF-16 and appends UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out);
// Copies the leading run of ASCII bytes of [bytes, end) into `units`, widened, and returns
// its length. It may write up to end - bytes units, beyond the run too.
std::size_t WidenAscii(const unsigned char* bytes, const unsigned char* end, char16_t* units);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
