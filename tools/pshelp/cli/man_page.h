// man_page.h: the manual page pshelp(1), in roff, made from the texts `pshelp --help` and
// `pshelp COMMAND --help` print, so that the two never say different things.
//
//   std::string page = ManPage();   // what make_shell_files writes to pshelp.1
#pragma once

#include <string>

namespace cli {

// The page: NAME, SYNOPSIS, DESCRIPTION (the overview) and one subsection per command of
// the command table under COMMANDS, each holding that command's help.
std::string ManPage();

// `text` laid out in roff: lines that start at the margin are filled into paragraphs, runs of
// indented lines (option tables, examples) are kept as they are, indented; an empty line ends
// a paragraph. Characters roff would take for requests or escapes are escaped.
std::string RoffOfHelpText(const std::string& text);

}  // namespace cli
