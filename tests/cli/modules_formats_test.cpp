// modules_formats_test.cpp: the modules of ../shared/formats as a user imports them: the
// saved help's HelpContent archives, PowerShell's default aliases and the manifests; then
// `show gci` opens Get-ChildItem and `list modules --long` gives each module with its
// commands. Skipped, saying so, without the folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/paths.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ModulesFormats, SavedHelpDefaultAliasesAndManifests_ShowGciAndListModules) {
    const fs::path formats = test_support::Utf8ToPath(PSHELP_FORMATS_DIR);
    const fs::path saved = formats / "updatable-help" / "PowerShell-PowerShell";
    if (!fs::is_directory(saved) || !fs::is_directory(formats / "manifests"))
        GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    TempFolder folder;
    const std::string home = folder.Path("home").string();

    // The saved help's archives, read in memory: one per module (the cab over its zip).
    const RunResult help = Pshelp({"import-tree", saved.string()}, home);
    ASSERT_EQ(help.status, 0) << help.err;
    ASSERT_EQ(Pshelp({"import-aliases"}, home).status, 0);
    const RunResult manifests = Pshelp({"import-tree", (formats / "manifests").string()}, home);
    EXPECT_EQ(manifests.status, 0) << manifests.err;

    const RunResult gci = Pshelp({"show", "gci"}, home);
    EXPECT_EQ(gci.status, 0) << gci.err;
    EXPECT_TRUE(Contains(gci.out, "NAME\n    Get-ChildItem\n")) << gci.out.substr(0, 200);

    // Each module with its version, counts and description; the table is the figure.
    const std::vector<std::string> rows = Pshelp({"list", "modules", "--long"}, home).OutLines();
    const std::vector<std::string> names = Pshelp({"list", "modules", "--raw"}, home).OutLines();
    ASSERT_EQ(rows.size(), names.size());
    std::printf("%zu modules from the saved help and the manifests:\n", rows.size());
    for (const std::string& row : rows) std::printf("  %s\n", row.substr(0, 110).c_str());
    struct Expected {
        const char* module;
        const char* command;  // one command its map lists
    } expected[] = {
        {"Microsoft.PowerShell.Management", "Get-ChildItem"},
        {"Microsoft.PowerShell.Archive", "Compress-Archive"},
        {"PSReadLine", "Set-PSReadLineOption"},
        {"PowerShellGet", "Install-Module"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.module);
        EXPECT_TRUE(
            Contains(Pshelp({"module", e.module}, home).out, std::string("\n") + e.command + "\n"));
        const RunResult shown = Pshelp({"show", e.module}, home);
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_TRUE(Contains(shown.out, std::string("    ") + e.command + "\n")) << shown.out;
    }
    // A module whose manifest exports commands lists them.
    for (const std::string& row : rows) {
        if (Contains(row, "Microsoft.PowerShell.Management\t")) {
            EXPECT_FALSE(Contains(row, "\t0 commands")) << row;
        }
    }
}

}  // namespace
}  // namespace pshelp
