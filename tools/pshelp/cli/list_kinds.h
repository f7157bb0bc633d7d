// list_kinds.h: the kinds of `pshelp list` (commands, about, chapters MANUAL, ...), the
// engine's entries of each in its order, and the name an alias line stands for.
//
//   const ListKind* kind = FindListKind("alias");      // the kind "aliases"
//   pshelp::StringArray entries = ListEntries(manager, *kind, u"");
#pragma once

#include <string>

#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

struct ListKind {
    const char* name;
    const char* argument;  // "MANUAL", "CATEGORY", or null when the kind takes none
};

// The kind of that name in any letter case, also in the singular ("command", "category");
// null when there is none.
const ListKind* FindListKind(const std::string& name);
// The kinds' names, separated by spaces.
std::string ListKindNames();

// The entries of a list kind, in the engine's order. The catalog must be loaded.
pshelp::StringArray ListEntries(pshelp::CPowerShellHelpManager& manager, const ListKind& kind,
                                const pshelp::String& argument);

// The alias part of an alias display string ("glk -- Get-LarkItem" gives "glk"), or the
// whole string when it has no " -- ".
std::string AliasName(const std::string& display);

}  // namespace cli
