// output.h: what `pshelp` writes. Standard output carries results (UTF-8); standard error
// carries messages, each one line starting "pshelp: ". Text reaches either through Shown
// (safe_text.h), so that no control or bidirectional character of a page, a name or a
// query steers the terminal; only OutExact and OutText write the engine's strings as they
// are (--raw, --html), and only OutRendered passes pshelp's own terminal escapes.
#pragma once

#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace cli {

// Writes UTF-8 text to standard output, Shown.
void Out(std::string_view utf8);
// Writes UTF-8 text, Shown, and a line feed.
void OutLine(std::string_view utf8);
// Writes UTF-8 text exactly as it is: the engine's strings (--raw), or text that
// ResultAsText made (its content shown safely, its escapes pshelp's own).
void OutExact(std::string_view utf8);
// OutExact and a line feed.
void OutExactLine(std::string_view utf8);
// Writes engine text to standard output as UTF-8, exactly: no line added.
void OutText(const pshelp::String& text);

// Writes text meant for reading, Shown: through $PAGER (on POSIX by default "less -R" when
// it is installed) when standard output is a terminal, else straight to standard output.
void OutPaged(const std::string& utf8);
// As OutPaged, for text that RenderHtmlAsText or ResultAsText made: its content is already
// shown safely, and its terminal escapes (bold, links) are pshelp's own.
void OutRendered(const std::string& utf8);

// Writes "pshelp: MESSAGE", Shown and cut to kMessageLength code points, and a line feed
// to standard error.
constexpr std::size_t kMessageLength = 1000;
void Message(const std::string& message);

// True when writing to standard output failed at some point (a full disk, a closed pipe).
bool OutputFailed();

}  // namespace cli
