// culture_choice.cpp: the user's culture, its fallback chain, and the choice among culture
// folders.
#include "culture_choice.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "ascii.h"
#include "host_os.h"
#include "utf8_path.h"

namespace fs = std::filesystem;

namespace cli {
namespace {

// The key of the content a path holds, shared by its copies in other culture folders, and in
// `culture` the culture folder it is in, or "".
using CultureKey = std::string (*)(const fs::path& path, std::string& culture);

// The culture is the name of the folder holding the file, and the key joins that folder's parent
// with the lower-case file name. "Lark/en-US/Lark.xml" and "Lark/de-DE/lark.xml" thus share one
// key. The newline keeps folder and file name apart.
std::string HelpFileKey(const fs::path& file, std::string& culture) {
    const fs::path folder = file.parent_path();
    const std::string name = PathToUtf8(folder.filename());
    culture = IsCultureName(name) ? name : std::string();
    return PathToUtf8(folder.parent_path()) + '\n' + LowerAscii(PathToUtf8(file.filename()));
}

// Here the folder itself is the culture folder, so its parent alone is the key. A path ending in a
// separator has an empty filename and so counts as being in no culture.
std::string AboutFolderKey(const fs::path& folder, std::string& culture) {
    const std::string name = PathToUtf8(folder.filename());
    culture = IsCultureName(name) ? name : std::string();
    return PathToUtf8(folder.parent_path());
}

// Of paths that stand for the same content in several culture folders (`key` gives the
// content's key and the culture of a path, "" when it is in none), keeps the one of the first
// culture of `chain` that is there, else the first; the others go to `choices`.
std::vector<fs::path> ChooseCultures(const std::vector<fs::path>& paths, CultureKey key,
                                     const std::vector<std::string>& chain,
                                     CultureChoices& choices) {
    std::vector<fs::path>& skipped = choices.skipped;
    std::vector<std::string>& skippedCultures = choices.skippedCultures;
    std::vector<std::string>& chosenCultures = choices.chosenCultures;
    std::map<std::string, std::vector<std::size_t>> groups;
    std::vector<std::string> cultures(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string culture;
        const std::string group = key(paths[i], culture);
        cultures[i] = culture;
        // Paths outside culture folders join no group, so nothing competes with them and they are
        // kept.
        if (!culture.empty()) groups[group].push_back(i);
    }
    std::vector<bool> keep(paths.size(), true);
    for (const auto& entry : groups) {
        const std::vector<std::size_t>& members = entry.second;
        // A single copy stays even when its culture is not in the chain, and it is not recorded as
        // a choice.
        if (members.size() < 2) continue;
        std::size_t best = members.front();
        bool matched = false;
        // The chain is the outer loop, so its order decides and not the order of the paths. With
        // the chain of "de-AT" and copies in en-US and de-DE, "de-de" is reached before "en-us"
        // and de-DE wins. Only the folder's side is lowered, so chain entries must already be
        // lower case.
        for (const std::string& wanted : chain) {
            for (const std::size_t member : members) {
                if (LowerAscii(cultures[member]) == wanted) {
                    best = member;
                    matched = true;
                    break;
                }
            }
            if (matched) break;
        }
        // Results are appended to `choices` without clearing it, so several calls can gather into
        // one object. Each culture spelling is listed once.
        if (std::find(chosenCultures.begin(), chosenCultures.end(), cultures[best]) ==
            chosenCultures.end())
            chosenCultures.push_back(cultures[best]);
        for (const std::size_t member : members) {
            if (member == best) continue;
            keep[member] = false;
            skipped.push_back(paths[member]);
            if (std::find(skippedCultures.begin(), skippedCultures.end(), cultures[member]) ==
                skippedCultures.end())
                skippedCultures.push_back(cultures[member]);
        }
    }
    std::vector<fs::path> kept;
    // Going through the paths again returns the kept ones in their input order, not in the key
    // order of the map.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (keep[i]) kept.push_back(paths[i]);
    }
    return kept;
}

}  // namespace

// Tests the form only: two or three letters, then parts of two to eight letters or digits, each
// after a hyphen. "en-US" and "zh-Hans-CN" pass, "en_US" and "en-" do not, and any two- or
// three-letter word does. The casts matter because isalpha and isalnum are undefined for negative
// char values, which UTF-8 bytes can be.
bool IsCultureName(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
    if (i < 2 || i > 3) return false;
    while (i < name.size()) {
        if (name[i] != '-') return false;
        const std::size_t start = ++i;
        while (i < name.size() && std::isalnum(static_cast<unsigned char>(name[i]))) ++i;
        if (i - start < 2 || i - start > 8) return false;
    }
    return true;
}

std::string LocaleCulture() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = GetEnvironment(name);
        // Only an empty variable passes the decision on. The first one set is final, so LC_ALL=C
        // gives no culture even when LANG names one.
        if (value.empty()) continue;
        // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", and then "de-DE" below.
        value = value.substr(0, value.find_first_of(".@"));
        if (value == "C" || value == "POSIX") return {};
        for (char& c : value) {
            if (c == '_') c = '-';
        }
        return IsCultureName(value) ? value : std::string();
    }
    const std::string system = SystemCulture();
    return IsCultureName(system) ? system : std::string();
}

std::vector<std::string> CultureChain(const std::string& culture) {
    std::vector<std::string> chain;
    // Skipping empty and repeated names lets the steps below overlap: "de-DE" gives de-de, de,
    // en-us, en, and an empty culture gives just en-us, en.
    const auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(chain.begin(), chain.end(), name) == chain.end())
            chain.push_back(name);
    };
    const std::string lower = LowerAscii(culture);
    const std::string language = lower.substr(0, lower.find('-'));
    add(lower);
    if (!language.empty()) {
        add(language + "-" + language);  // de-DE, fr-FR: the language's home region
        add(language);
    }
    add("en-us");
    add("en");
    return chain;
}

// The choice is made per file name, so one file can come from de-DE while another, present only in
// en-US, is still kept.
std::vector<fs::path> ChooseHelpFileCultures(const std::vector<fs::path>& files,
                                             const std::vector<std::string>& chain,
                                             CultureChoices& choices) {
    return ChooseCultures(files, HelpFileKey, chain, choices);
}

// Whole folders compete here, so a topic found only in a skipped folder is left out with it.
std::vector<fs::path> ChooseAboutFolderCultures(const std::vector<fs::path>& folders,
                                                const std::vector<std::string>& chain,
                                                CultureChoices& choices) {
    return ChooseCultures(folders, AboutFolderKey, chain, choices);
}

}  // namespace cli
