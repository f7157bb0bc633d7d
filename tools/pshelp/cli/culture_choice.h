// culture_choice.h: which culture of help to import when a tree holds the same help in
// several culture folders (de-DE, en-US, ...): the one asked for, else the user's, else along
// a fallback chain that ends in English.
//
//   std::vector<std::string> chain = CultureChain(LocaleCulture());  // de-at, de-de, de, ...
//   CultureChoices choices;
//   files = ChooseHelpFileCultures(files, chain, choices);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

// True for a folder name that is a culture: "de", "en-US", "zh-hant".
bool IsCultureName(const std::string& name);

// The user's culture from the locale (LC_ALL, LC_MESSAGES, LANG, the first one set):
// "de_AT.UTF-8" gives "de-AT"; "" for C and POSIX and for a value that is no culture. When
// none is set, the system's setting for the user (on Windows), else "".
std::string LocaleCulture();

// The cultures to look for, best first, in lower case: "de-AT" gives de-at, de-de, de,
// en-us, en.
std::vector<std::string> CultureChain(const std::string& culture);

// What the choices left out, over every call that shares it.
struct CultureChoices {
    std::vector<std::filesystem::path> skipped;  // the copies not imported, in order
    std::vector<std::string> skippedCultures;    // their cultures, each once
    std::vector<std::string> chosenCultures;     // the cultures imported where there was a choice
};

// Of help files that are one file (its name in any case) in culture folders of one folder
// ("en-US/X-help.xml", "de-DE/x-help.xml"), keeps the one of the first culture of `chain`
// that is there, else the first; the others go to `choices`. Files in no culture folder and
// files without a copy are all kept, in their order.
std::vector<std::filesystem::path> ChooseHelpFileCultures(
    const std::vector<std::filesystem::path>& files, const std::vector<std::string>& chain,
    CultureChoices& choices);

// The same for about folders that are culture folders of one folder.
std::vector<std::filesystem::path> ChooseAboutFolderCultures(
    const std::vector<std::filesystem::path>& folders, const std::vector<std::string>& chain,
    CultureChoices& choices);

}  // namespace cli
