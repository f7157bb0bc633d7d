// operations.h: the steps that the commands and the demo share: importing with a
// diagnosis, listing by kind, printing a module map, rendering a result for the terminal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "html_text.h"
#include "pshelp/ModuleMap.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

// UTF-8 path text to a path and back, the same on every platform.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

struct ImportOutcome {
    bool imported = false;
    // Why the file was not imported ("not XML ..."), or, when it was, a remark ("it holds no
    // command or provider help"); empty when there is nothing to say.
    std::string remark;
    // Imported, but the file holds no command or provider help: no help items.
    bool noItems = false;
    int added = 0;                     // commands and providers it added
    std::vector<std::string> skipped;  // names an earlier file of the run had imported
};

// ImportFile on one file, with the engine's reason when it says false (missing, unreadable,
// not XML, malformed at a line and column, a store file not written).
ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag);

// True when the folder directly holds about topics (about*.txt, any letter case).
bool HoldsAboutTopics(const std::filesystem::path& folder);

// The kinds of `pshelp list`.
struct ListKind {
    const char* name;
    const char* argument;  // "MANUAL", "CATEGORY", or null when the kind takes none
};
const ListKind* FindListKind(const std::string& name);
std::string ListKindNames();

// The entries of a list kind, in the engine's order. The catalog must be loaded.
pshelp::StringArray ListEntries(pshelp::CPowerShellHelpManager& manager, const ListKind& kind,
                                const pshelp::String& argument);

// The module map as text: each header line followed by its names.
std::string ModuleMapText(const pshelp::CModuleMap& map);

// The text style for standard output: the terminal's width, bold on a terminal unless
// NO_COLOR is set.
TextStyle StandardOutputStyle();

// A GetHelp result as text for a terminal: an HTML page rendered, anything else (a path,
// a URL) as it is, with a final line feed.
std::string ResultAsText(const pshelp::String& result, const TextStyle& style);

// True for the item type codes that have notes.
bool TypeHasNotes(int type);

}  // namespace cli
