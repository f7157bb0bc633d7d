// script_aliases.h: what a PowerShell script or module file defines for its module, read
// without running it: its functions, the aliases it sets (Set-Alias and New-Alias outside a
// function body, [Alias()] on a function) and the names Export-ModuleMember lists.
//
//   ScriptDefinitions found = ReadScriptDefinitions(text);
//   for (const ScriptAlias& alias : found.aliases) use(alias.alias, alias.command);
#pragma once

#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct ScriptAlias {
    String alias;
    String command;
    int line = 0;  // from 1
};

struct ScriptDefinitions {
    StringArray functions;             // function, filter and workflow names, in the file's order
    std::vector<ScriptAlias> aliases;  // in the file's order
    // Export-ModuleMember: the names its -Function (or first positional) and -Alias
    // arguments list as written (wildcards kept). `exportsFunctions` / `exportsAliases` tell
    // that the file calls it with that argument at all; a list that only running the file
    // gives (a variable, a command) sets `computedExports`.
    bool exportsFunctions = false;
    bool exportsAliases = false;
    bool computedExports = false;
    StringArray exportedFunctions;
    StringArray exportedAliases;
};

// The definitions of `text`. A Set-Alias or New-Alias whose name or value is not a plain
// word or a quoted string is left out; so is one inside a function's body, which only runs
// when the function is called.
ScriptDefinitions ReadScriptDefinitions(const String& text);

}  // namespace pshelp
