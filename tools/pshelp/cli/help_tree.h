// help_tree.h: the help a folder tree holds, as `pshelp import-tree` finds it: MAML help files
// (*-help.xml), then script and module files (*.ps1, *.psm1), markdown files (*.md), the
// folders that hold about topics (about*.txt) and module manifests (a Name.psd1 in a folder
// Name, or in a version folder of Name), names in any letter case, each list in the order the
// engine's listings give names. In a modules folder laid out as PowerShell lays it out
// (Name/Version/...), only the newest version of each module counts. The scripts below a
// manifest's folder are the module's: they are left out of helpFiles, for the manifest's
// import reads them with its export lists.
//
//   HelpTree tree = FindHelpTree(PathFromUtf8("Modules"));
//   for (const std::filesystem::path& file : tree.helpFiles) ...;
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

struct HelpTree {
    std::vector<std::filesystem::path> helpFiles;
    std::vector<std::filesystem::path> markdownFiles;
    std::vector<std::filesystem::path> aboutFolders;  // each once
    std::vector<std::filesystem::path> manifests;     // at most one per module name
    // Every file named as Save-Help names a HelpContent archive, in walking order;
    // FindSavedHelp chooses among them.
    std::vector<std::filesystem::path> archives;
};

// Every help file and about folder at or below `top`; folders that cannot be read are
// passed over.
HelpTree FindHelpTree(const std::filesystem::path& top);

// True for a help file's name: it ends in "-help.xml".
bool IsHelpFileName(const std::string& name);
// True for a markdown file's name: it ends in ".md".
bool IsMarkdownFileName(const std::string& name);

// True for a script's or module file's name: it ends in ".ps1" or ".psm1".
bool IsScriptFileName(const std::string& name);
// True for an about topic's name: "about", anything, ".txt".
bool IsAboutFileName(const std::string& name);
// The version a folder's name gives (1 to 4 numbers joined by dots: "2.5", "1.0.1.0"), or
// empty when it is no version.
std::vector<long> FolderVersion(const std::string& name);
// True when the folder directly holds about topics.
bool HoldsAboutTopics(const std::filesystem::path& folder);

}  // namespace cli
