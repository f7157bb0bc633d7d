// corpus.cpp: importing the shared corpus into a manager.
#include "support/corpus.h"

#include <algorithm>
#include <vector>

#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace test_support {

void ImportCorpus(CPowerShellHelpManager& manager, const std::filesystem::path& corpus) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / "maml")) {
        // The extension is compared exactly, so a file ending in ".XML" is passed over.
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes each run import the same files in
    // the same order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) manager.ImportFile(test_support::WidePath(file), 0);
    std::vector<std::filesystem::path> folders;
    // Only the direct subfolders count here. A missing "about" folder throws, and by then the MAML
    // files have already been imported.
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "about")) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) manager.ImportAboutFiles(test_support::WidePath(folder), 0);
}

}  // namespace test_support
}  // namespace pshelp
