// corpus.cpp: importing the shared corpus into a manager.
#include "support/corpus.h"
#include "support/paths.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"

namespace pshelp {
namespace test_support {

void ImportCorpus(CPowerShellHelpManager& manager, const std::filesystem::path& corpus) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / "maml")) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) manager.ImportFile(test_support::WidePath(file), 0);
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "about")) {
        if (entry.is_directory())
            manager.ImportAboutFiles(test_support::WidePath(entry.path()), 0);
    }
}

}  // namespace test_support
}  // namespace pshelp
