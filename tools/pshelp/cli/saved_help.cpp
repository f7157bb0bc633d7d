// saved_help.cpp: finding a Save-Help folder's archives and choosing one per module.
#include "saved_help.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "ascii.h"
#include "culture_choice.h"
#include "utf8_path.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

// Picks, from the archives of a saved help tree, the one to import for each module.
// ParseSavedHelpName takes a file name apart from its right end; FindSavedHelp groups the parsed
// files by module and GUID, chooses one along the culture chain and lists the others as skipped.
bool IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

struct Found {
    fs::path path;
    std::string culture;  // lower case
    bool cab = false;
};

}  // namespace

bool ParseSavedHelpName(const std::string& fileName, std::string& module, std::string& guid,
                        std::string& culture) {
    const std::string lower = LowerAscii(fileName);
    const std::string suffix = "_helpcontent.cab";
    if (!EndsWith(lower, suffix) && !EndsWith(lower, "_helpcontent.zip")) return false;
    // Both suffixes have the same length, so the cab's serves for the zip as well.
    const std::string rest = fileName.substr(0, fileName.size() - suffix.size());
    const std::size_t cultureStart = rest.rfind('_');
    // The GUID's 36 characters and the '_' before them put that '_' at cultureStart - 37. With
    // "A_", a GUID and "_en-US" the last '_' is at 38 and the other at 1, which leaves one
    // character for the module, the least allowed. Underscores inside the module name do no harm.
    if (cultureStart == std::string::npos || cultureStart < 38 || rest[cultureStart - 37] != '_')
        return false;
    const std::string cultureName = rest.substr(cultureStart + 1);
    const std::string guidText = rest.substr(cultureStart - 36, 36);
    if (!IsCultureName(cultureName) || !IsGuid(guidText)) return false;
    // The outputs are written only once every check has passed, so a refused name leaves them as
    // they were.
    module = rest.substr(0, cultureStart - 37);
    guid = guidText;
    culture = cultureName;
    return !module.empty();
}

SavedHelp FindSavedHelp(const std::vector<fs::path>& candidates,
                        const std::vector<std::string>& chain) {
    // Per module (lower-cased name and GUID) its archives.
    std::map<std::string, std::vector<Found>> modules;
    for (const fs::path& path : candidates) {
        const std::string name = PathToUtf8(path.filename());
        std::string module;
        std::string guid;
        std::string culture;
        if (!ParseSavedHelpName(name, module, guid, culture)) continue;
        modules[LowerAscii(module) + "_" + LowerAscii(guid)].push_back(
            {path, LowerAscii(culture), EndsWith(LowerAscii(name), ".cab")});
    }
    SavedHelp saved;
    for (auto& [key, found] : modules) {
        // Path order makes the choice independent of the order of the candidates.
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.path < b.path; });
        // The first culture of the chain that is there, else the first; a cab before a zip.
        const Found* best = nullptr;
        for (const std::string& wanted : chain) {
            for (const Found& f : found) {
                // Cultures were lower-cased on entry, so the chain must hold lower-case names too.
                // The first match stands unless it is a zip and a cab of that culture follows.
                if (f.culture == wanted && (!best || (f.cab && !best->cab))) best = &f;
            }
            if (best) break;
        }
        if (!best) {
            for (const Found& f : found) {
                // Here the first path fixes the culture: of a de zip, a de cab and an fr cab, in
                // that order, the de cab is taken.
                if (!best || (f.culture == best->culture && f.cab && !best->cab)) best = &f;
            }
        }
        for (const Found& f : found) {
            // Compared by address, so `found` must not be sorted or resized after the choice.
            if (&f == best) {
                saved.archives.push_back(f.path);
                continue;
            }
            saved.skipped.push_back(f.path);
            if (f.culture != best->culture &&
                std::find(saved.skippedCultures.begin(), saved.skippedCultures.end(), f.culture) ==
                    saved.skippedCultures.end())
                saved.skippedCultures.push_back(f.culture);
        }
    }
    // The map yields modules by key, so the joined lists need their own sort by path.
    std::sort(saved.archives.begin(), saved.archives.end());
    std::sort(saved.skipped.begin(), saved.skipped.end());
    return saved;
}

}  // namespace cli
