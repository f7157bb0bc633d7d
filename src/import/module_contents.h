// module_contents.h: what an installed module defines, found beside its manifest without
// running anything: the functions and aliases of its scripts (.ps1, .psm1), the commands of
// its MAML help (*-help.xml) and markdown pages, and what its export lists resolve to.
//
//   ModuleContents contents = ReadModuleContents(u"Modules/Mod/1.0/Mod.psd1");
//   ModuleExports exports = ResolveModuleExports(manifest, &contents);
#pragma once

#include <vector>

#include "import/module_manifest.h"
#include "import/script_aliases.h"
#include "pshelp/types.h"

namespace pshelp {

struct ModuleContents {
    // The module's files are beside the manifest: a script, MAML or markdown file.
    bool found = false;
    StringArray scriptFiles;           // paths, in listing order
    StringArray functions;             // defined by the scripts, each once
    std::vector<ScriptAlias> aliases;  // of the scripts and the markdown pages, each alias once
    StringArray helpCommands;          // named by the MAML and markdown files, each once
    // Export-ModuleMember in some script, with what it lists (ScriptDefinitions).
    bool exportsFunctions = false;
    bool exportsAliases = false;
    bool computedExports = false;
    StringArray exportedFunctions;
    StringArray exportedAliases;
};

// The module's files: below the manifest's folder when that folder is the module's own
// (named after the manifest, or a version folder of a folder so named), else the files of
// the manifest's folder itself. At most `kModuleFileLimit` files are looked at.
ModuleContents ReadModuleContents(const String& manifestPath);
constexpr int kModuleFileLimit = 5000;

struct ModuleExports {
    StringArray cmdLets;
    StringArray functions;
    StringArray aliases;
    std::vector<ScriptAlias> aliasCommands;  // the exported aliases whose command is known
    StringArray unresolved;  // export names with wildcards that nothing resolved (no contents)
};

// The names the manifest exports. Plain names stay as listed. With the module's contents a
// wildcard matches what the module defines (functions: its scripts' functions, as
// Export-ModuleMember narrows them; cmdlets: the help's commands that are no function;
// aliases: the aliases of its scripts and pages), and a missing, $null or computed list
// stands for '*'; without them a wildcard stays unresolved and a missing list exports nothing.
ModuleExports ResolveModuleExports(const ModuleManifest& manifest, const ModuleContents* contents);

}  // namespace pshelp
