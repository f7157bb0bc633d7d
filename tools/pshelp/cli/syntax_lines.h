// syntax_lines.h: the Syntax section of a stored command page rewritten in the notation a
// shell's own help prints: an optional positional parameter as [[-Path] <String[]>] (its
// position taken from the page's Parameters section), a switch without its type.
//
//   pshelp::String page = WithShellSyntax(found.content);   // then rendered as text
#pragma once

#include <string>
#include <vector>

#include "pshelp/types.h"

namespace cli {

// One syntax line (as UTF-8 text, value types as "<T>" or as "&lt;T&gt;"), rewritten:
// "[-N <T>]" becomes "[[-N] <T>]" when N is in `positional`, "[-N <SwitchParameter>]"
// becomes "[-N]" and "-N <SwitchParameter>" becomes "-N". `positional` holds the names,
// upper case, that have a numbered position.
std::string ShellSyntaxLine(const std::string& line, const std::vector<std::string>& positional);

// The page with each paragraph of its Syntax section rewritten by ShellSyntaxLine; the page
// itself when it has no Syntax section.
pshelp::String WithShellSyntax(const pshelp::String& page);

}  // namespace cli
