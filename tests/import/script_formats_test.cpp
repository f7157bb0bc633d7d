// script_formats_test.cpp: every script and module file of the formats folder's
// comment-help/ imported with ImportScriptFile: a table of what each source gives, and every
// page read back through the page reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "htmlpage/help_page.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::Utf8Path;
using test_support::WidePath;
using text::Utf16ToUtf8;

struct SourceCounts {
    int files = 0;
    int withPages = 0;
    int commands = 0;
    int remarks = 0;
    std::vector<std::string> refused;  // "file: reason"
};

TEST(ScriptFormatsTest, EveryCommentHelpFile_ImportsAndReadsBack) {
    const fs::path folder = fs::path(PSHELP_FORMATS_DIR) / "comment-help";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no formats folder at " << Utf8Path(folder);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".ps1" || ext == ".psm1"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    std::map<std::string, SourceCounts> sources;
    std::vector<std::pair<String, std::string>> added;  // name, file
    std::vector<std::string> noPages;                    // files that gave no page
    for (const fs::path& file : files) {
        const std::string source = Utf8Path(*fs::relative(file, folder).begin());
        SourceCounts& counts = sources[source];
        ++counts.files;
        const bool imported = manager.ImportScriptFile(WidePath(file), 0);
        const ImportResult& result = manager.LastImportResult();
        if (!imported) {
            counts.refused.push_back(Utf8Path(file.filename()) + ": " + result.description);
            continue;
        }
        counts.remarks += static_cast<int>(result.remarks.size());
        counts.commands += result.itemsAdded;
        // A name an earlier file imported is left out of a later one.
        if (result.itemsAdded > 0 || !result.skippedNames.empty()) {
            ++counts.withPages;
        } else {
            noPages.push_back(Utf8Path(file.filename()));
        }
        for (const String& name : result.addedNames) added.emplace_back(name, Utf8Path(file));
    }
    std::printf("%-36s %6s %10s %9s %8s %8s\n", "source", "files", "with pages", "commands",
                "remarks", "refused");
    int total = 0;
    for (const auto& [source, counts] : sources) {
        std::printf("%-36s %6d %10d %9d %8d %8zu\n", source.c_str(), counts.files,
                    counts.withPages, counts.commands, counts.remarks, counts.refused.size());
        for (const std::string& refused : counts.refused) std::printf("    %s\n", refused.c_str());
        EXPECT_TRUE(counts.refused.empty()) << source;
        total += counts.commands;
    }
    EXPECT_EQ(files.size(), 94u);
    // Help only inside strings and here-strings, and help kept in MAML files that are not
    // there: no page.
    std::sort(noPages.begin(), noPages.end());
    const std::vector<std::string> expectedNoPages = {"DockerGenerator.psm1", "PSWorkflow.psm1",
                                                      "PSWorkflowUtility.psm1",
                                                      "ProvideCommentHelp.tests.ps1"};
    EXPECT_EQ(noPages, expectedNoPages);
    EXPECT_EQ(static_cast<std::size_t>(total), added.size());

    // Every page is found by its name and reads back as a command page of that name.
    for (const auto& [name, file] : added) {
        const String page = manager.GetHelp(2, name);
        ASSERT_FALSE(page.empty()) << Utf16ToUtf8(name) << " from " << file;
        EXPECT_EQ(PageTitle(page), name) << file;
        EXPECT_TRUE(FindSection(page, kSyntaxHeading).found) << Utf16ToUtf8(name);
        for (const PageParameter& row : PageParameterRows(page))
            EXPECT_FALSE(row.name.empty()) << Utf16ToUtf8(name) << " from " << file;
    }
}

}  // namespace
}  // namespace pshelp
