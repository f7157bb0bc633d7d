// help_tree.cpp: the help files, markdown files and about folders below a folder.
#include "help_tree.h"

#include <algorithm>
#include <system_error>

#include "ascii.h"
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

}  // namespace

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
    }
    std::sort(tree.helpFiles.begin(), tree.helpFiles.end(), PathBefore);
    // MAML help comes first: a command it describes keeps that help over its comment help.
    std::stable_partition(tree.helpFiles.begin(), tree.helpFiles.end(), [](const fs::path& file) {
        return !IsScriptFileName(PathToUtf8(file.filename()));
    });
    std::sort(tree.markdownFiles.begin(), tree.markdownFiles.end(), PathBefore);
    std::sort(tree.aboutFolders.begin(), tree.aboutFolders.end(), PathBefore);
    tree.aboutFolders.erase(std::unique(tree.aboutFolders.begin(), tree.aboutFolders.end()),
                            tree.aboutFolders.end());
    return tree;
}

}  // namespace cli
