// import_twice_test.cpp: importing the same help again leaves every file of the content store
// byte for byte as the first import wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/corpus.h"
#include "support/data_home.h"
#include "support/paths.h"

namespace pshelp {
namespace {

// Every file below `root` by its relative path, with its bytes. The catalog snapshot is left
// out: it names the files it was made from by their stamps, and a file that two sources of
// the corpus write in turn (two versions of one module's help) is rewritten by each run.
std::map<std::string, std::string> StoreFiles(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() != "Catalog.snapshot")
            files[entry.path().lexically_relative(root).generic_string()] =
                test_support::ReadBytes(entry.path());
    }
    return files;
}

TEST(ImportTwice, Corpus_LeavesEveryStoreFileAsItWas) {
    const std::filesystem::path corpus = PSHELP_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus / "maml")) GTEST_SKIP() << "no corpus at " << corpus;
    test_support::PrivateDataHome home;
    CPowerShellHelpManager manager;
    test_support::ImportCorpus(manager, corpus);
    const std::filesystem::path root = test_support::FsPath(manager.ContentRoot());
    const std::map<std::string, std::string> first = StoreFiles(root);
    ASSERT_FALSE(first.empty());
    test_support::ImportCorpus(manager, corpus);
    const std::map<std::string, std::string> second = StoreFiles(root);
    std::string changed;
    for (const auto& file : second) {
        const auto before = first.find(file.first);
        if (before == first.end() || before->second != file.second) changed += file.first + " ";
    }
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(changed, "");
}

}  // namespace
}  // namespace pshelp
