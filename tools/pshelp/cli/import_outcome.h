// import_outcome.h: one ImportFile as the import commands report it: imported or not, and the
// engine's reason said in words (missing, not XML, malformed at a line and column, a store
// file not written).
//
//   ImportOutcome outcome = ImportHelpFile(manager, "en-US/X-help.xml", 0);
//   if (!outcome.imported) Message(path + ": not imported: " + outcome.remark);
#pragma once

#include <string>
#include <vector>

#include "pshelp/ImportResult.h"
#include "pshelp/PowerShellHelpManager.h"

namespace cli {

struct ImportOutcome {
    bool imported = false;
    // An installed module imported but for one of its scripts, which `remark` names.
    bool partly = false;
    // Why the file was not imported ("not XML ..."), or, when it was, a remark ("it holds no
    // command or provider help"); empty when there is nothing to say.
    std::string remark;
    // Imported, but the file holds no command or provider help: no help items.
    bool noItems = false;
    int added = 0;                        // commands and providers it added
    std::vector<std::string> addedNames;  // their names, in the file's order
    std::vector<std::string> skipped;     // names an earlier file of the run had imported
    std::vector<std::string> remarks;     // a script's help that gave no page, and why
    // A module manifest: the module, and what its map holds and what was left out of it.
    // A HelpContent archive: its module ("" when its name names none), and its culture, help
    // version, counts and the members imported.
    std::string module;
    std::string moduleSummary;
    bool archive = false;
};

// True when the path names a module manifest (ends in .psd1, any case).
bool IsManifestPath(const pshelp::String& path);
// True when the path names a cab or zip archive (ends in .cab or .zip, any case).
bool IsArchivePath(const pshelp::String& path);

// ImportHelpSource on one file (its path in UTF-8), ImportScriptFile on a .ps1 or .psm1 file,
// or ImportModuleManifest on a .psd1 file, with the engine's reason when it says false.
// With `installedModule`, a manifest is imported with its module's scripts (ImportModule).
ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag, bool installedModule = false);

// Why a store file could not be written, as the engine was told ("no space left on the
// device").
std::string WriteFailureText(pshelp::StoreWriteFailure failure);

// What to say of the engine's result: why the file or folder was not imported, or a remark
// on a file that gave no pages; "" when there is nothing to say.
std::string ImportRemark(const pshelp::ImportResult& result);

}  // namespace cli
