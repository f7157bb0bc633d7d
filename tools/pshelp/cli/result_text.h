// result_text.h: what the engine returns, as text for standard output: a page rendered for
// the terminal, a path or URL on a line of its own, a module map under its header lines.
//
//   Out(ResultAsText(manager.GetHelp(2, u"Get-LarkItem"), StandardOutputStyle()));
#pragma once

#include <string>

#include "html_text.h"
#include "pshelp/ModuleMap.h"
#include "pshelp/types.h"

namespace cli {

// The text style for standard output: the terminal's width, bold on a terminal unless
// NO_COLOR is set, openable links on a terminal other than a dumb one.
TextStyle StandardOutputStyle();

// A GetHelp result as text for a terminal: an HTML page rendered, anything else (a path,
// a URL) as it is, with a final line feed.
std::string ResultAsText(const pshelp::String& result, const TextStyle& style);

// The module map as text: each header line followed by its names.
std::string ModuleMapText(const pshelp::CModuleMap& map);

}  // namespace cli
