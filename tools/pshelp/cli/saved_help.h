// saved_help.h: the HelpContent archives of a folder tree that Save-Help wrote
// (<Module>_<GUID>_<culture>_HelpContent.cab or .zip, beside <Module>_<GUID>_HelpInfo.xml), as
// `pshelp import-tree` imports them: per module, the archive of one culture, chosen along the
// culture chain as help files are, and of a cab and a zip of that culture the cab.
//
//   SavedHelp saved = FindSavedHelp(tree.archives, CultureChain(LocaleCulture()));
//   for (const std::filesystem::path& archive : saved.archives) ...;
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

struct SavedHelp {
    std::vector<std::filesystem::path> archives;  // the ones to import, in path order
    std::vector<std::filesystem::path> skipped;   // other cultures, and zips beside cabs
    std::vector<std::string> skippedCultures;     // the cultures of the skipped, each once
};

// The module, GUID and culture of an archive's file name; false for another name.
bool ParseSavedHelpName(const std::string& fileName, std::string& module, std::string& guid,
                        std::string& culture);

// Of the archives `candidates` (files FindHelpTree found by their names), one per module (its
// name and GUID, in any letter case); `chain` as CultureChain gives it.
SavedHelp FindSavedHelp(const std::vector<std::filesystem::path>& candidates,
                        const std::vector<std::string>& chain);

}  // namespace cli
