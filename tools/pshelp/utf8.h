// utf8.h: UTF-8 <-> UTF-16 conversion for the command line, which talks UTF-8 to the
// terminal and UTF-16 to the engine.
//
//   pshelp::String name;
//   if (!cli::Utf8ToUtf16(argv[2], name)) ...;   // not valid UTF-8
//   std::fputs(cli::ToUtf8(page).c_str(), stdout);
#pragma once

#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace cli {

// Decodes UTF-8 into `out`. False (and `out` unspecified) when the bytes are not valid
// UTF-8: a bad lead or continuation byte, an overlong form, a surrogate or a value above
// U+10FFFF.
bool Utf8ToUtf16(std::string_view utf8, pshelp::String& out);

// Decodes UTF-8, putting U+FFFD for every byte that does not start a valid sequence.
pshelp::String FromUtf8Lossy(std::string_view utf8);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const pshelp::String& text);

// Appends one code point to UTF-8 text.
void AppendUtf8(std::string& out, char32_t code);

// The number of code points of UTF-8 text (its width on a terminal, near enough).
std::size_t Utf8Length(std::string_view utf8);

}  // namespace cli
