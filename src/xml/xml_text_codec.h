// xml_text_codec.h: the byte form of UTF-16 text that the XML reader parses, and back.
//
//   std::string bytes;
//   AppendXmlBytes(text.data(), text.size(), bytes);   // UTF-8; lone surrogates kept
//   String again = XmlBytesToUtf16(bytes.data(), bytes.size());   // == text
//
// The byte form is UTF-8, except that a surrogate code unit without its partner is written
// as the three-byte form of its own value instead of being replaced, so that any UTF-16
// text, well-formed or not, comes back unchanged.
#pragma once

#include <cstddef>
#include <string>

#include "pshelp/types.h"

namespace pshelp {

// The most bytes one UTF-16 code unit takes in the byte form.
constexpr std::size_t kMaxXmlBytesPerUnit = 3;

// Writes the byte form of `size` UTF-16 code units to `out`, which must have room for
// size * kMaxXmlBytesPerUnit bytes, stopping at the first NUL. Returns the number of bytes
// written.
std::size_t WriteXmlBytes(const char16_t* text, std::size_t size, char* out);
// Appends the byte form of `size` UTF-16 code units to `out`, up to the first NUL.
void AppendXmlBytes(const char16_t* text, std::size_t size, std::string& out);

// Decodes the byte form (and so all of UTF-8). Each byte that starts no well-formed
// sequence becomes one U+FFFD. With `lineEnds`, line ends are turned into LF as text is
// loaded: a CR before LF or before another CR is dropped, every other CR (also one that
// ends the bytes) becomes LF.
String XmlBytesToUtf16(const char* bytes, std::size_t size, bool lineEnds = false);
// XmlBytesToUtf16 appended to `out`.
void AppendXmlBytesAsUtf16(const char* bytes, std::size_t size, String& out, bool lineEnds = false);

}  // namespace pshelp
