// help_source_kind.h: which form of help a file holds (MAML, platyPS markdown, a PowerShell
// script or module, a HelpContent archive), told by the start of its text, its name's
// extension the first guess where the text fits more than one form.
//
//   switch (ReadHelpSourceKind(path)) {
//       case HelpSourceKind::Markdown: ...   // "Get-Item.txt" that opens with "---"
//   }
//
// The text decides when it can: "<#" opens a script's block comment, "<?xml" an XML
// document, a first line "---" a markdown front matter (a leading "<!-- -->" comment is
// passed over). Otherwise .md and .markdown say markdown, .ps1 and .psm1 a script, .xml and
// .maml MAML; a name without one of these is MAML when the text opens with an element
// ("<helpItems", which a markdown page may open with as HTML too), a script when a line
// starts a function, a param() block, [CmdletBinding()], #Requires or comment help
// (".SYNOPSIS"), markdown when it holds a code fence or starts with a "# " heading followed
// by a "## " one, else none. A name ending in .cab or .zip is a HelpContent archive, whatever
// its bytes: the archive reader tells a damaged one.
#pragma once

#include <string_view>

#include "pshelp/ImportResult.h"
#include "pshelp/types.h"

namespace pshelp {

// The form of the text `head` (the start of a file: a few thousand characters are enough)
// of a file named `fileName`.
HelpSourceKind HelpSourceKindOf(std::u16string_view fileName, std::u16string_view head);

// The same for a file on disk, reading the start of its text. A path that names no regular
// file (missing, a folder, a device) is not opened: its extension decides, else MAML, whose
// import says what is wrong with the path.
HelpSourceKind ReadHelpSourceKind(const String& path);

}  // namespace pshelp
