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
// Encodes UTF-16 and appends UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
