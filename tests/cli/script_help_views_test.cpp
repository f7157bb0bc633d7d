// script_help_views_test.cpp: every command the formats folder's comment-based help gives,
// shown in every view of `pshelp show`, and `pshelp import-tree` over a module folder that
// holds a MAML file beside its scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "help_views.h"
#include "html_text.h"
#include "htmlpage/help_page.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;
using test_support::Utf8Path;
using test_support::WidePath;
using test_support::WriteBytes;
using text::Utf16ToUtf8;

// Takes comment-based help from script files to the text a reader sees. The first test imports the
// scripts of the formats folder in process, renders each command's page as text and cuts every
// view from it, using the page's own HTML as the measure of what a view must hold. The second runs
// the pshelp program on a small module tree and checks which source of help wins and which remarks
// are printed. Contains serves both as the substring test.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ScriptHelpViews, EveryFormatsCommand_InEveryView) {
    const fs::path folder = fs::path(PSHELP_FORMATS_DIR) / "comment-help";
    // Where the folder is absent the test is skipped, not failed, so a build without it still
    // passes.
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no formats folder at " << Utf8Path(folder);
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    // Walks subfolders too and takes files by extension, in lower case only.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".ps1" || ext == ".psm1"))
            manager.ImportScriptFile(WidePath(entry.path()), 0);
    }
    StringArray names;
    // Guards the loop below, which would pass without checking anything if the imports had given
    // no commands.
    ASSERT_GT(manager.GetCmdLets(names), 200);
    cli::TextStyle style;
    for (const String& name : names) {
        const std::string shown = Utf16ToUtf8(name);
        const String page = manager.GetHelp(2, name);
        ASSERT_TRUE(LooksLikeHtml(page)) << shown;
        const std::string text = cli::RenderHtmlAsText(page, style);
        cli::ViewContext context;
        // Tells SelectView whether the page has an online address, which the rendered text alone
        // is not asked to show.
        context.hasOnline = !cli::OnlineAddress(page).empty();
        // Only the opening of the synopsis is looked for, cut at the first blank or line end from
        // offset 20 on. "Gets the items kept in the stockroom." has its next blank at 22, which
        // leaves "Gets the items kept in"; a synopsis with no blank that far on is used whole.
        const std::string synopsis = Utf16ToUtf8(PageSynopsis(page));
        for (const cli::HelpView view :
             {cli::HelpView::Default, cli::HelpView::Detailed, cli::HelpView::Full}) {
            const cli::ViewResult result = cli::SelectView(text, view, "", shown, context);
            EXPECT_TRUE(result.found) << shown;
            EXPECT_TRUE(Contains(result.text, shown)) << shown;
            // The synopsis's first words, before the renderer wraps the line.
            EXPECT_TRUE(
                Contains(result.text, synopsis.substr(0, synopsis.find_first_of(" \n", 20))))
                << shown << "\n"
                << result.text;
        }
        const cli::ViewResult examples =
            cli::SelectView(text, cli::HelpView::Examples, "", shown, context);
        // The examples view shows the name and synopsis also when there are no examples.
        EXPECT_TRUE(examples.found) << shown;
        // Whether examples are due is read from the HTML page and not from the view under test, so
        // a view that loses them fails while a command without examples passes.
        if (Contains(Utf16ToUtf8(SectionContent(page, kExamplesHeading)), "EXAMPLE")) {
            EXPECT_TRUE(Contains(examples.text, "EXAMPLE")) << shown << "\n" << examples.text;
        }
        const cli::ViewResult parameters =
            cli::SelectView(text, cli::HelpView::Parameter, "*", shown, context);
        // The pattern "*" fits every parameter, so the view may come back as not found only when
        // the page lists no parameters at all.
        EXPECT_EQ(parameters.found, !PageParameters(page).empty()) << shown;
    }
}

TEST(ScriptHelpViews, ImportTree_MamlBeforeScriptsAndRemarksNamed) {
    TempFolder data;
    TempFolder tree;
    const fs::path module = tree.Path() / "Mod";
    fs::create_directories(module / "en-US");
    WriteBytes(module / "Mod.psm1",
               "<#\n.SYNOPSIS\nComment help of Get-A.\n#>\nfunction Get-A { param($X) }\n"
               "<#\n.SYNOPSIS\nComment help of Get-B.\n#>\nfunction Get-B { }\n"
               "function Get-C {\n# .FORWARDHELPTARGETNAME Get-A\n}\n");
    WriteBytes(module / "Broken.ps1", "# .SYNOPSIS\n# S\nfunction Get-D {}\n<# open\n");
    // Describes Get-A a second time with other words, so the page shown later tells which source
    // was kept.
    WriteBytes(module / "en-US" / "Mod-help.xml",
               "<helpItems schema=\"maml\"><command:command><command:details>"
               "<command:name>Get-A</command:name><maml:description><maml:para>MAML help of "
               "Get-A.</maml:para></maml:description></command:details></command:command>"
               "</helpItems>");
    const RunResult run = Pshelp({"import-tree", Utf8Path(tree.Path())}, Utf8Path(data.Path()));
    // One unreadable script is enough for status 1, yet the rest of the tree is imported, as the
    // pages shown below prove.
    EXPECT_EQ(run.status, 1) << run.err;  // the broken script
    EXPECT_TRUE(Contains(run.err,
                         "Broken.ps1: not imported: cannot be read to its end: "
                         "unclosed block comment from line 4"))
        << run.err;
    EXPECT_TRUE(Contains(run.err,
                         "Mod.psm1: line 11: function Get-C: its help is that of Get-A "
                         "(forwarded)"))
        << run.err;
    const RunResult a = Pshelp({"show", "Get-A"}, Utf8Path(data.Path()));
    EXPECT_TRUE(Contains(a.out, "MAML help of Get-A.")) << a.out;
    const RunResult b = Pshelp({"show", "Get-B"}, Utf8Path(data.Path()));
    EXPECT_TRUE(Contains(b.out, "Comment help of Get-B.")) << b.out;
    const RunResult c = Pshelp({"show", "Get-C"}, Utf8Path(data.Path()));
    // Forwarding gives a remark and no page, so Get-C cannot be opened by name.
    EXPECT_EQ(c.status, 1);
    // pshelp import on a script names what it added.
    const RunResult one = Pshelp({"import", Utf8Path(module / "Mod.psm1")}, Utf8Path(data.Path()));
    // The two items are Get-A and Get-B; the forwarded Get-C is not counted. This import comes
    // after the checks on Get-A, so it cannot affect which help they saw.
    EXPECT_TRUE(Contains(one.out, "Mod.psm1: 2 items")) << one.out << one.err;
}

}  // namespace
}  // namespace pshelp
