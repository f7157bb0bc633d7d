// markdown_commands_test.cpp: pshelp import and import-tree on platyPS markdown: what they
// report for each file, and the pages a user then reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
using test_support::WriteBytes;

// Runs pshelp on markdown and MAML files in temporary folders and checks its exit status, standard
// output and standard error. The runs of a test share a home folder, so a show or list run reads
// what an earlier import left there. WriteModule lays out the small module that the first two
// tests use, imported first as a tree and then file by file. The last test imports the formats
// folder's markdown instead and is skipped without it. Messages are mostly matched in part, as
// many hold temporary paths.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The synopsis and the syntax line are looked for again in the output of show, so a change here
// needs the same change there.
const char kGetMod[] =
    "---\nexternal help file: Mod.dll-Help.xml\nModule Name: Mod\nschema: 2.0.0\n---\n\n"
    "# Get-Mod\n\n## SYNOPSIS\nGets the mod.\n\n## SYNTAX\n\n```\nGet-Mod [-Name] <String> "
    "[<CommonParameters>]\n```\n\n## PARAMETERS\n\n### -Name\nThe name.\n\n```yaml\n"
    "Type: String\nRequired: True\nPosition: 0\n```\n";
// Describes Set-Mod, which has no markdown page, so finding that command shows that the MAML file
// was read.
const char kMaml[] =
    "<helpItems schema=\"maml\"><command:command><command:details><command:name>Set-Mod"
    "</command:name><maml:description><maml:para>Sets the mod.</maml:para></maml:description>"
    "</command:details></command:command></helpItems>";

// A module folder as a repository holds it: MAML, markdown sources, a read-me, a broken page.
void WriteModule(const TempFolder& tree) {
    WriteBytes(tree.Path("Mod/en-US/Mod.dll-help.xml").string(), kMaml);
    WriteBytes(tree.Path("Mod/docs/Get-Mod.md").string(), kGetMod);
    // With neither front matter nor an about_ name, this file is passed over by import-tree
    // without a failure, while import fails when given it by name.
    WriteBytes(tree.Path("Mod/docs/README.md").string(), "# Mod docs\n\nHow to build them.\n");
    WriteBytes(tree.Path("Mod/docs/Broken.md").string(), "---\nschema: 2.0.0\n# Broken\n");
    // This page has no front matter either, yet it comes in as an about topic. Its text names both
    // commands so that the first test can look for their links.
    WriteBytes(tree.Path("Mod/docs/about_Mod.md").string(),
               "# about_Mod\n\n## Short description\nAbout the mod.\n\n## Long description\n"
               "Use Get-Mod or Set-Mod here.\n");
}

TEST(CliMarkdown, ImportTree_ImportsTheMarkdownBesideTheMaml_AndNamesWhatFailed) {
    TempFolder home;
    TempFolder tree;
    WriteModule(tree);
    const RunResult run = Pshelp({"import-tree", tree.Path().string()}, home.Path().string());
    // One failed page is enough for status 1, although the other pages are imported.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err,
                         "Broken.md: not imported: the front matter is not closed: no "
                         "'---' line ends it (line 1)"))
        << run.err;
    // Three markdown pages count: Get-Mod and about_Mod come in and Broken fails, hence 2 of 3.
    // README.md is in neither number and is reported on a line of its own. The one help file is
    // the MAML.
    EXPECT_TRUE(Contains(run.out,
                         "Imported 1 of 1 help files, 2 of 3 markdown help pages (1 failed) "
                         "and 0 about folders in "))
        << run.out;
    // The two commands come from different formats: Set-Mod from the MAML and Get-Mod from the
    // markdown.
    EXPECT_TRUE(Contains(run.out, "The catalog lists 2 commands, 0 providers and 1 about topics"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "Passed over 1 markdown file that is no help page")) << run.out;

    const RunResult page = Pshelp({"show", "Get-Mod", "--full"}, home.Path().string());
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_TRUE(Contains(page.out, "Gets the mod.")) << page.out;
    EXPECT_TRUE(Contains(page.out, "Get-Mod [-Name] <String> [<CommonParameters>]")) << page.out;
    const RunResult about = Pshelp({"get", "about", "about_Mod", "--text"}, home.Path().string());
    // The brackets are added by pshelp, as the page has the bare names. One command came from
    // markdown and the other from MAML, so links work across both formats.
    EXPECT_TRUE(Contains(about.out, "[Get-Mod]")) << about.out;
    EXPECT_TRUE(Contains(about.out, "[Set-Mod]")) << about.out;
}

TEST(CliMarkdown, Import_SaysWhatEachFileWas) {
    TempFolder home;
    TempFolder tree;
    WriteModule(tree);
    // Written here and not in WriteModule, because one more page would change the counts that the
    // first test expects.
    WriteBytes(tree.Path("Mod/docs/Mod.md").string(),
               "---\nModule Name: Mod\nModule Guid: 1\n---\n# Mod Module\n## Description\nMods.\n");
    struct Case {
        const char* file;
        int status;
        const char* out;  // the start of standard output, or ""
        const char* err;  // a part of standard error, or ""
    } cases[] = {
        {"Mod/docs/Get-Mod.md", 0, "imported ", ""},
        {"Mod/docs/about_Mod.md", 0, "imported ", ""},
        {"Mod/docs/Mod.md", 0, "imported ", ""},
        {"Mod/docs/README.md", 1, "",
         "README.md: not imported: not a help page: no front matter (a platyPS page starts with "
         "a '---' line) (line 1)"},
        {"Mod/en-US/Mod.dll-help.xml", 0, "imported ", ""},
    };
    for (const Case& c : cases) {
        const RunResult run = Pshelp({"import", tree.Path(c.file).string()}, home.Path().string());
        EXPECT_EQ(run.status, c.status) << c.file << ": " << run.err;
        // With start position 0, rfind can match only at the beginning, so a result of 0 means
        // that the output starts with the expected text. An empty expected text matches whatever
        // the output is.
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.file << ": " << run.out;
        EXPECT_TRUE(Contains(run.err, c.err)) << c.file << ": " << run.err;
    }
    // Within one run a name is imported once, and the line says which file had it; a file
    // that is no help of any form says what import takes.
    WriteBytes(tree.Path("Other/Get-Mod.md").string(), kGetMod);
    WriteBytes(tree.Path("notes.txt").string(), "Just notes.\n");
    // The order of the paths matters: the first supplies Get-Mod and the second is reported as
    // skipped. The home already holds Get-Mod from the loop above, but that does not make the
    // first path a duplicate, since the rule covers a single run.
    const RunResult twice =
        Pshelp({"import", tree.Path("Mod/docs/Get-Mod.md").string(),
                tree.Path("Other/Get-Mod.md").string(), tree.Path("notes.txt").string()},
               home.Path().string());
    EXPECT_TRUE(Contains(twice.out, tree.Path("Other/Get-Mod.md").string() +
                                        ": 0 items, 1 skipped as already imported from " +
                                        tree.Path("Mod/docs/Get-Mod.md").string()))
        << twice.out;
    EXPECT_TRUE(Contains(twice.err,
                         "notes.txt: not imported: not a help file: its text is neither MAML "
                         "(XML), platyPS markdown nor a PowerShell script\n"))
        << twice.err;

    const RunResult module =
        Pshelp({"import", tree.Path("Mod/docs/Mod.md").string()}, home.Path().string());
    // A module page adds no item to the catalog, so the count is 0 although the import succeeds.
    EXPECT_TRUE(Contains(module.out,
                         ": 0 items (the module page of Mod: its description and commands "
                         "went to the module's map)"))
        << module.out;
}

// Every command and about topic of the formats folder's markdown, imported with import-tree,
// read back with pshelp show; every view for one command of each form.
TEST(CliMarkdown, FormatsRoundTrip_EveryCommandShows) {
    const fs::path markdown = fs::path(test_support::Utf8ToPath(PSHELP_FORMATS_DIR)) / "markdown";
    if (!fs::is_directory(markdown)) GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    TempFolder home;
    const RunResult imported =
        Pshelp({"import-tree", test_support::Utf8Path(markdown)}, home.Path().string());
    // Stops the test on a mismatch, as the loops below need the filled catalog. The status is not
    // compared with 0 because one page is expected to fail.
    ASSERT_TRUE(Contains(imported.out, "274 of 275 markdown help pages (1 failed)"))
        << imported.out;
    const RunResult listed = Pshelp({"list", "--raw", "commands"}, home.Path().string());
    ASSERT_EQ(listed.status, 0);
    const std::vector<std::string> commands = listed.OutLines();
    // Keeps the loop below from passing on an empty or very short list.
    EXPECT_GT(commands.size(), 200u);
    for (const std::string& name : commands) {
        const RunResult shown = Pshelp({"show", name, "--full"}, home.Path().string());
        EXPECT_EQ(shown.status, 0) << name << ": " << shown.err;
        // The newline after the name makes the match exact: a page headed Get-ItemProperty would
        // not pass for Get-Item.
        EXPECT_EQ(shown.out.rfind("NAME\n    " + name + "\n", 0), 0u) << name << ": " << shown.out;
    }
    const RunResult abouts = Pshelp({"list", "--raw", "about"}, home.Path().string());
    for (std::string line : abouts.OutLines()) {
        // A raw line is the topic's name, a colon and its description, so "about_Mod: About the
        // mod." is cut to "about_Mod". Without a colon, find returns npos and substr keeps the
        // whole line.
        line = line.substr(0, line.find(':'));
        const RunResult shown = Pshelp({"show", line}, home.Path().string());
        EXPECT_EQ(shown.status, 0) << line << ": " << shown.err;
        EXPECT_TRUE(Contains(shown.out, "SHORT DESCRIPTION")) << line << ": " << shown.out;
    }
    // Older form, newer form, newer form in an older folder, a module of another source.
    for (const char* name : {"Get-Content", "Get-ChildItem", "Write-Host", "Export-MamlCommandHelp",
                             "Invoke-ScriptAnalyzer"}) {
        // Each view with what it starts with: the parameters view lists parameters only.
        const std::vector<std::pair<std::vector<std::string>, std::string>> views = {
            {{}, "NAME\n"},
            {{"--detailed"}, "NAME\n"},
            {{"--examples"}, "NAME\n"},
            {{"--parameter", "*"}, "-"},
            {{"--html"}, "<HTML>"}};
        for (const auto& view : views) {
            std::vector<std::string> args = {"show", name};
            args.insert(args.end(), view.first.begin(), view.first.end());
            const RunResult shown = Pshelp(args, home.Path().string());
            // The label names the view in failure messages. The empty check also keeps
            // view.first[0] from being read for the default view, which has no option.
            const std::string what = name + (view.first.empty() ? "" : " " + view.first[0]);
            EXPECT_EQ(shown.status, 0) << what << ": " << shown.err;
            EXPECT_EQ(shown.out.rfind(view.second, 0), 0u) << what << ": " << shown.out;
        }
        const RunResult online = Pshelp({"show", name, "--online"}, home.Path().string());
        EXPECT_EQ(online.status, 0) << name << ": " << online.err;
        EXPECT_EQ(online.out.rfind("https://", 0), 0u) << name << ": " << online.out;
    }
}

}  // namespace
}  // namespace pshelp
