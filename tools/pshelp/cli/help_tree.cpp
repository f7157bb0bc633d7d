// help_tree.cpp: the help files, markdown files and about folders below a folder.
#include "help_tree.h"

#include <algorithm>
#include <system_error>

#include "ascii.h"
#include "saved_help.h"
#include "utf8_path.h"

namespace fs = std::filesystem;

namespace cli {
namespace {

// Orders paths as the engine's listings do: by name without regard to case, then exactly.
bool PathBefore(const fs::path& a, const fs::path& b) {
    const std::string x = PathToUtf8(a);
    const std::string y = PathToUtf8(b);
    const std::string lx = LowerAscii(x);
    const std::string ly = LowerAscii(y);
    return lx != ly ? lx < ly : x < y;
}

// The module a manifest stands for (its title, lower case), or "" when the file is no module
// manifest: a Name.psd1 not in a folder Name or a version folder of Name is some other data
// file.
std::string ManifestModule(const fs::path& path) {
    const std::string name = PathToUtf8(path.filename());
    if (!EndsWith(LowerAscii(name), ".psd1")) return {};
    const std::string title = LowerAscii(name.substr(0, name.size() - 5));
    const fs::path folder = path.parent_path();
    if (LowerAscii(PathToUtf8(folder.filename())) == title) return title;
    if (!FolderVersion(PathToUtf8(folder.filename())).empty() &&
        LowerAscii(PathToUtf8(folder.parent_path().filename())) == title)
        return title;
    return {};
}

// Leaves out every path inside a version folder that has a newer sibling version folder in
// the paths found: of Name/1.0/... and Name/2.0/..., only Name/2.0/... stays.
void KeepNewestVersions(const fs::path& top, std::vector<fs::path>& paths) {
    // The version folders of each path below top, as (parent folder, version) pairs.
    const auto versionsOf = [&top](const fs::path& path) {
        std::vector<std::pair<fs::path, std::vector<long>>> found;
        fs::path at = top;
        for (const fs::path& part : path.lexically_relative(top)) {
            const std::vector<long> version = FolderVersion(PathToUtf8(part));
            if (!version.empty()) found.emplace_back(at, version);
            at /= part;
        }
        return found;
    };
    std::vector<std::pair<fs::path, std::vector<long>>> newest;
    for (const fs::path& path : paths) {
        for (const auto& [parent, version] : versionsOf(path)) {
            auto it = std::find_if(newest.begin(), newest.end(),
                                   [&](const auto& entry) { return entry.first == parent; });
            if (it == newest.end()) {
                newest.emplace_back(parent, version);
            } else if (it->second < version) {
                it->second = version;
            }
        }
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const fs::path& path) {
                                   for (const auto& [parent, version] : versionsOf(path)) {
                                       for (const auto& entry : newest) {
                                           if (entry.first == parent && version < entry.second)
                                               return true;
                                       }
                                   }
                                   return false;
                               }),
                paths.end());
}

}  // namespace

std::vector<long> FolderVersion(const std::string& name) {
    std::vector<long> version;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find('.', at);
        if (end == std::string::npos) end = name.size();
        if (end == at || end - at > 9) return {};
        long part = 0;
        for (std::size_t i = at; i < end; ++i) {
            if (name[i] < '0' || name[i] > '9') return {};
            part = part * 10 + (name[i] - '0');
        }
        version.push_back(part);
        at = end + 1;
    }
    if (version.size() > 4) return {};
    return version;
}

bool IsHelpFileName(const std::string& name) { return EndsWith(LowerAscii(name), "-help.xml"); }

bool IsMarkdownFileName(const std::string& name) { return EndsWith(LowerAscii(name), ".md"); }

bool IsScriptFileName(const std::string& name) {
    const std::string lower = LowerAscii(name);
    return EndsWith(lower, ".ps1") || EndsWith(lower, ".psm1");
}

bool IsAboutFileName(const std::string& name) {
    const std::string lower = LowerAscii(name);
    return lower.compare(0, 5, "about") == 0 && EndsWith(lower, ".txt");
}

bool HoldsAboutTopics(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsAboutFileName(PathToUtf8(it->path().filename())) && it->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

HelpTree FindHelpTree(const fs::path& top) {
    HelpTree tree;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(top, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = PathToUtf8(it->path().filename());
        if (IsHelpFileName(name) || IsScriptFileName(name)) tree.helpFiles.push_back(it->path());
        if (IsMarkdownFileName(name)) tree.markdownFiles.push_back(it->path());
        if (IsAboutFileName(name)) tree.aboutFolders.push_back(it->path().parent_path());
        if (!ManifestModule(it->path()).empty()) tree.manifests.push_back(it->path());
        std::string module, guid, culture;
        if (ParseSavedHelpName(name, module, guid, culture)) tree.archives.push_back(it->path());
    }
    KeepNewestVersions(top, tree.helpFiles);
    KeepNewestVersions(top, tree.aboutFolders);
    KeepNewestVersions(top, tree.manifests);
    std::sort(tree.helpFiles.begin(), tree.helpFiles.end(), PathBefore);
    // MAML help comes first: a command it describes keeps that help over its comment help.
    std::stable_partition(tree.helpFiles.begin(), tree.helpFiles.end(), [](const fs::path& file) {
        return !IsScriptFileName(PathToUtf8(file.filename()));
    });
    std::sort(tree.markdownFiles.begin(), tree.markdownFiles.end(), PathBefore);
    std::sort(tree.aboutFolders.begin(), tree.aboutFolders.end(), PathBefore);
    tree.aboutFolders.erase(std::unique(tree.aboutFolders.begin(), tree.aboutFolders.end()),
                            tree.aboutFolders.end());
    // One manifest per module: of two of one name outside version folders, the first.
    std::sort(tree.manifests.begin(), tree.manifests.end(), PathBefore);
    std::vector<std::string> modules;
    tree.manifests.erase(std::remove_if(tree.manifests.begin(), tree.manifests.end(),
                                        [&](const fs::path& path) {
                                            const std::string module = ManifestModule(path);
                                            if (std::find(modules.begin(), modules.end(),
                                                          module) != modules.end())
                                                return true;
                                            modules.push_back(module);
                                            return false;
                                        }),
                         tree.manifests.end());
    // A module's scripts are imported with its manifest, which says which functions it exports.
    tree.helpFiles.erase(
        std::remove_if(tree.helpFiles.begin(), tree.helpFiles.end(),
                       [&tree](const fs::path& file) {
                           if (!IsScriptFileName(PathToUtf8(file.filename()))) return false;
                           for (const fs::path& manifest : tree.manifests) {
                               const fs::path relative =
                                   file.lexically_relative(manifest.parent_path());
                               if (!relative.empty() && *relative.begin() != "..") return true;
                           }
                           return false;
                       }),
        tree.helpFiles.end());
    return tree;
}

}  // namespace cli
