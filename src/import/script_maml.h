// script_maml.h: the MAML document of the commands a script's comment-based help describes,
// so that they become pages through the same page builder as MAML help files.
//
//   const String xml = ScriptMamlDocument(ReadScriptHelp(text, name, true).commands);
//   importer.m_Parser.ParseText(xml);
#pragma once

#include <vector>

#include "import/script_help.h"
#include "pshelp/types.h"

namespace pshelp {

// A helpItems document with one command:command element per command, in order: details
// (name, synopsis), description, syntax (one item per parameter set, -WhatIf and -Confirm
// added for SupportsShouldProcess), parameters, input and return types, notes, examples
// (the prompt as introduction) and related links (a web address as a link, other text as
// a command name). Text is escaped for XML; paragraphs are split at blank lines.
String ScriptMamlDocument(const std::vector<ScriptCommand>& commands);

}  // namespace pshelp
