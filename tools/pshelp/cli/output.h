// output.h: what `pshelp` writes. Standard output carries results (UTF-8, engine text
// byte for byte); standard error carries messages, each one line starting "pshelp: ".
#pragma once

#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace cli {

// Writes UTF-8 text to standard output as it is.
void Out(std::string_view utf8);
// Writes UTF-8 text and a line feed.
void OutLine(std::string_view utf8);
// Writes engine text to standard output as UTF-8, exactly: no line added.
void OutText(const pshelp::String& text);

// Writes text meant for reading: through $PAGER (on POSIX by default "less -R" when it is
// installed) when standard output is a terminal, else straight to standard output.
void OutPaged(const std::string& utf8);

// Writes "pshelp: MESSAGE" and a line feed to standard error.
void Message(const std::string& message);

// True when writing to standard output failed at some point (a full disk, a closed pipe).
bool OutputFailed();

}  // namespace cli
