// demo_test.cpp: `pshelp demo` as a newcomer runs it: what it prints, that it works in a
// content root of its own, and that it never takes over someone else's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::ContentRootOf;
using test_support::Pshelp;
using test_support::ReadBytes;
using test_support::RunResult;
using test_support::TempFolder;
using test_support::WriteBytes;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kDemoSeconds = 60;  // sanitizer builds run several times slower
#else
constexpr double kDemoSeconds = 10;
#endif

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CliDemo, ShowsEachStepOnTheSamples) {
    TempFolder folder;
    const std::string home = folder.Path("demo-home").string();
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = Pshelp({"demo", "--data-home", home}, "");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_LT(seconds, kDemoSeconds);
    const std::string root = ContentRootOf(home);
    const char* expected[] = {
        "Content root: ",
        // the library, the imports, the lazily built VBScript index
        "  Manuals       2 manuals, with chapter lists and pages\n",
        "\nimported ",
        "\n7 about topics in the catalog\n",
        "The VBScript index was built by tallowgate on first use: 5 topics",
        // the catalog
        "  commands (9): Get-LarkItem, Add-LarkItem,",
        "  aliases (9): glk -- Get-LarkItem,",
        "  chapters 'Larkspur Field Guide' (5): Welcome,",
        "    about_Larkspur_Bins: Explains bins, bin labels and shelves.",
        "[Workflows]\n  Invoke-LedgerAudit",
        // a command page and an about page as text
        "$ pshelp get command Get-LarkItem --text\n  Name\n      Get-LarkItem\n",
        "$ pshelp get about about_Larkspur_Bins --text\n  TOPIC\n",
        // the searches and the note
        "$ pshelp search stocktake\n",
        "\n2\tStart-LarkStocktake\n",
        "\n3\tInStr Function\n",
        "\n12\tLarkspur Field Guide - Daily Work - Running a Stocktake\n",
        "about_Larkspur.help.txt\n",
        "stored the note for command 'Get-LarkItem'\n$ pshelp note get command Get-LarkItem\nCount "
        "bin A-07 by hand",
        // where it all is, and what to try next
        "ls -R ",
        "== Try next ==",
        "\nDemo finished in ",
    };
    for (const char* part : expected)
        EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << run.out;
    EXPECT_TRUE(Contains(run.out, "Content root: " + root + "\n")) << run.out;
    // How to point pshelp at the demo's content, in the system's shell.
    EXPECT_TRUE(Contains(run.out, "first: export XDG_DATA_HOME=" + home + "\n") ||
                Contains(run.out, "first: set \"PSHELP_COMMON_APPDATA=" + home + "\"\n"))
        << run.out;

    // The content stays for the user to explore with the commands the demo names.
    const RunResult list = Pshelp({"list", "about"}, home);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.OutLines().size(), 7u);
    EXPECT_EQ(Pshelp({"get", "alias", "glk", "--text"}, home).status, 0);

    // A second demo replaces what the first one made.
    WriteBytes(root + "/PowerShell/left-over.txt", "from before");
    const RunResult again = Pshelp({"demo", "--data-home", home}, "");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(fs::exists(root + "/PowerShell/left-over.txt"));
}

// The samples on the data home's drive: the library goes into the content root that the
// engine has made by then, which a copy that took the root for its source refused.
TEST(CliDemo, SamplesOnTheDataHomesDrive_CopiesTheLibrary) {
    TempFolder folder;
    const std::string samples = folder.Path("samples").string();
    fs::copy(test_support::SamplesDir(), samples, fs::copy_options::recursive);
    const std::string home = folder.Path("home").string();
    const RunResult run = Pshelp({"demo", "--data-home", home, "--samples", samples}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "  Manuals       2 manuals, with chapter lists and pages\n"))
        << run.out;
    EXPECT_EQ(ReadBytes(ContentRootOf(home) + "/Manuals/Larkspur Field Guide.chapters"),
              ReadBytes(samples + "/content/Manuals/Larkspur Field Guide.chapters"));
}

TEST(CliDemo, RefusesAContentRootItDidNotMake) {
    TempFolder folder;
    const std::string root = ContentRootOf(folder.Path().string());
    fs::create_directories(root + "/PowerShell");
    WriteBytes(root + "/PowerShell/PowerShellIndex.idx", "[IDMAP]\r\n1=Mine.html\r\n");
    const RunResult run = Pshelp({"demo", "--data-home", folder.Path().string()}, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "did not make")) << run.err;
    EXPECT_EQ(ReadBytes(root + "/PowerShell/PowerShellIndex.idx"), "[IDMAP]\r\n1=Mine.html\r\n");
}

TEST(CliDemo, WithoutDataHomeUsesAFreshFolderNotTheUsers) {
    TempFolder user;  // stands for the user's own XDG_DATA_HOME
    const RunResult run = Pshelp({"demo"}, user.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(user.Path().string()));
    const std::string prefix = "Content root: ";
    const std::size_t at = run.out.find(prefix);
    ASSERT_NE(at, std::string::npos);
    const std::string root =
        run.out.substr(at + prefix.size(), run.out.find('\n', at) - at - prefix.size());
    const fs::path home = fs::path(root).parent_path().parent_path().parent_path();
    EXPECT_TRUE(Contains(home.filename().string(), "pshelp-demo-")) << home;
    EXPECT_TRUE(fs::exists(root + "/.pshelp-demo"));
    fs::remove_all(home);
}

TEST(CliDemo, SaysWhereToFindTheSamples) {
    TempFolder folder;
    const RunResult run = Pshelp(
        {"demo", "--data-home", folder.Path().string(), "--samples", folder.Path("none").string()},
        "");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "cannot find the samples")) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.Path().string()));
}

}  // namespace
}  // namespace pshelp
