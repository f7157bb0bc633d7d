// markdown_import_test.cpp: the manager's markdown imports: the bundle a cmdlet page goes to
// and its exchange with the module's MAML, about topics beside classic ones, module pages, the
// files refused with their reasons, many files at once, and the choice of reader by content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::Utf8;
using test_support::WidePath;
using test_support::WriteBytes;

// A small cmdlet page with a front matter, a synopsis and a syntax block. helpFile decides the
// bundle: "Sample.dll-Help.xml" leads to Sample.dll-Help.html and Sample.dll-Help.index in the
// store. The test without a help file cuts the second line out by its exact text, so the two must
// change together.
std::string CmdletPage(const std::string& name, const std::string& synopsis,
                       const std::string& helpFile = "Sample.dll-Help.xml") {
    return "---\nexternal help file: " + helpFile +
           "\nModule Name: Sample\nschema: 2.0.0\n---\n\n# " + name + "\n\n## SYNOPSIS\n" +
           synopsis + "\n\n## SYNTAX\n\n```\n" + name +
           " [-Path] <String> [<CommonParameters>]\n```\n";
}

// The same command as a MAML file with nothing but a name and a synopsis, so a test can tell from
// the synopsis text which of the two sources a stored page came from.
std::string MamlFile(const std::string& name, const std::string& synopsis) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<helpItems schema=\"maml\">\n"
           "<command:command><command:details><command:name>" +
           name + "</command:name><maml:description><maml:para>" + synopsis +
           "</maml:para></maml:description></command:details></command:command>\n</helpItems>\n";
}

// GoogleTest builds a new fixture for each test, so each one gets its own data home and its own
// folder of source files.
class MarkdownImportTest : public ::testing::Test {
  protected:
    // Asks a short-lived manager for the content root, so the tests hold no store path of their
    // own. The files checked for are in its PowerShell subfolder.
    fs::path Store() const {
        CPowerShellHelpManager manager;
        return test_support::FsPath(manager.ContentRoot()) / "PowerShell";
    }
    // The page the catalog gives for a command, as UTF-8.
    static std::string Page(const String& name) {
        // A new manager that loads the catalog itself, so the page comes from what the import left
        // in the store and not from the memory of the manager that imported it.
        CPowerShellHelpManager manager;
        manager.Init();
        return Utf8(manager.GetHelp(2, name));
    }
    // Returns the path in the form the import calls take, so a source can be written and named in
    // one statement.
    String Write(const std::string& relative, const std::string& bytes) {
        WriteBytes(m_Files.Path(relative), bytes);
        return WidePath(m_Files.Path(relative));
    }

    PrivateDataHome m_Home;
    TempFolder m_Files;
};

TEST_F(MarkdownImportTest, CmdletPage_GoesToTheBundleOfItsHelpFile_AndTradesPlacesWithTheMaml) {
    const String markdown = Write("docs/Get-Sample.md", CmdletPage("Get-Sample", "From markdown."));
    const String other = Write("docs/Set-Sample.md", CmdletPage("Set-Sample", "Sets."));
    // The name differs in case from the "Sample.dll-Help.xml" the markdown pages give. Both have
    // to lead to the same bundle, or the two sources would not replace each other's pages.
    const String maml = Write("en-US/Sample.dll-help.xml", MamlFile("Get-Sample", "From MAML."));
    {
        // The braces end this manager before Page opens its own on the same store.
        CPowerShellHelpManager manager;
        ASSERT_TRUE(manager.ImportMarkdownFile(markdown, 0));
        EXPECT_EQ(manager.LastImportResult().status, ImportStatus::Imported);
        EXPECT_EQ(manager.LastImportResult().itemsAdded, 1);
        ASSERT_TRUE(manager.ImportMarkdownFile(other, 0));
    }
    EXPECT_TRUE(fs::exists(Store() / "Sample.dll-Help.html"));
    EXPECT_TRUE(fs::exists(Store() / "Sample.dll-Help.index"));
    // The page names a help file, so no bundle may appear under the command's own name.
    EXPECT_FALSE(fs::exists(Store() / "Get-Sample.html"));
    EXPECT_NE(Page(u"Get-Sample").find("From markdown."), std::string::npos);

    // The module's MAML replaces the markdown page of its command and keeps the other.
    {
        CPowerShellHelpManager manager;
        ASSERT_TRUE(manager.ImportFile(maml, 0));
    }
    EXPECT_NE(Page(u"Get-Sample").find("From MAML."), std::string::npos);
    // Set-Sample is not in the MAML file, so its page has to survive the rewriting of the bundle
    // they share.
    EXPECT_NE(Page(u"Set-Sample").find("Sets."), std::string::npos);
    // And the reverse; the bundle keeps the spelling the store index has.
    {
        CPowerShellHelpManager manager;
        ASSERT_TRUE(manager.ImportMarkdownFile(markdown, 0));
        StringArray commands;
        // Still two commands: importing Get-Sample again replaced its entry and added no third.
        EXPECT_EQ(manager.GetCmdLets(commands), 2);
    }
    EXPECT_NE(Page(u"Get-Sample").find("From markdown."), std::string::npos);
    EXPECT_EQ(ReadBytes(Store() / "Sample.dll-Help.index").empty(), false);
}

TEST_F(MarkdownImportTest, NoHelpFileNamed_TheBundleIsNamedAfterThePage) {
    std::string page = CmdletPage("Get-Plain", "Plain.");
    // The line cut out is exactly 40 characters: 20 for "external help file: ", 19 for the file
    // name and 1 for the line break. If CmdletPage stops writing it this way, find returns npos
    // and replace throws, so the test cannot go on with an unchanged page.
    page.replace(page.find("external help file: Sample.dll-Help.xml\n"), 40, "");
    const String path = Write("Get-Plain.md", page);
    CPowerShellHelpManager manager;
    ASSERT_TRUE(manager.ImportMarkdownFile(path, 0));
    EXPECT_TRUE(fs::exists(Store() / "Get-Plain.html"));
}

// Each case goes wrong at a different stage: no front matter, one that names no cmdlet, one left
// open, one that is not YAML, a page lacking a section, and a file without text. Missing files and
// folders follow after the loop.
TEST_F(MarkdownImportTest, RefusedFiles_SayWhyAndWhere) {
    struct Case {
        const char* name;
        std::string bytes;
        ImportStatus status;
        const char* description;  // its start
        int line;
        int column;
    } cases[] = {
        {"bad-commandhelp.md", "echo # Bad Help\n", ImportStatus::NotHelpPage,
         "not a help page: no front matter", 1, 1},
        {"README.md", "---\nlayout: page\n---\n# Read me\n", ImportStatus::NotHelpPage,
         "not a help page: the front matter names no cmdlet", 1, 1},
        {"Get-Open.md", "---\nschema: 2.0.0\n# Get-Open\n", ImportStatus::BadFrontMatter,
         "the front matter is not closed", 1, 1},
        {"Get-Yaml.md",
         "\xEF\xBB\xBF---\r\nschema: 2.0.0\r\ntitle: [Get-Yaml\r\n---\r\n# Get-Yaml\r\n",
         ImportStatus::BadFrontMatter, "the front matter is not valid YAML", 4, 1},
        {"get-datebad.md",
         "---\nexternal help file: U.dll-Help.xml\ntitle: Get-Date\n---\n\n# Get-Date\n\n"
         "## SYNTAX\n\n```\nGet-Date\n```\n",
         ImportStatus::IncompletePage, "the cmdlet page has no '## SYNOPSIS' section", 6, 1},
        {"empty.md", "", ImportStatus::NotHelpPage, "not a help page: the file holds no text", 0,
         0},
    };
    for (const Case& c : cases) {
        const String path = Write(c.name, c.bytes);
        // A new manager for each case, so that LastImportResult cannot still hold the result of
        // the case before.
        CPowerShellHelpManager manager;
        EXPECT_FALSE(manager.ImportMarkdownFile(path, 0)) << c.name;
        const ImportResult& result = manager.LastImportResult();
        EXPECT_EQ(result.status, c.status) << c.name;
        // A result of 0 means the description begins with the expected text. Whatever follows it,
        // such as the YAML parser's own words, is left open.
        EXPECT_EQ(std::string(result.description).rfind(c.description, 0), 0u)
            << c.name << ": " << result.description;
        EXPECT_EQ(result.line, c.line) << c.name;
        EXPECT_EQ(result.column, c.column) << c.name;
        EXPECT_EQ(result.file, path);
    }
    CPowerShellHelpManager manager;
    // This path was never written, and the next import is given the folder itself; the two must be
    // told apart by status.
    EXPECT_FALSE(manager.ImportMarkdownFile(WidePath(m_Files.Path("missing.md")), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::NotFound);
    EXPECT_FALSE(manager.ImportMarkdownFile(m_Files.Wide(), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::IsFolder);
    EXPECT_FALSE(fs::exists(Store() / "Sample.dll-Help.html"));
}

TEST_F(MarkdownImportTest, AboutTopic_BecomesTheAboutPageTheClassicTopicWouldBe) {
    const String topic = Write(
        "About/about_Sample.md",
        "---\ntitle: about_Sample\n---\n# about_Sample\n\n## Short description\n\nDescribes it.\n\n"
        "## Long description\n\nSee about_Sibling and Get-Sample here.\n");
    // Written beside the topic but never passed to an import, so the link expected below can only
    // come from the file lying in the same folder.
    Write("About/about_Sibling.md", "# about_Sibling\n## Short description\nThe sibling.\n");
    const String command = Write("Get-Sample.md", CmdletPage("Get-Sample", "Gets."));
    CPowerShellHelpManager manager;
    // The command is in the same batch as the topic because the topic's text mentions it and has
    // to link to it. Results come in the order of the paths, so index 1 is the topic.
    const std::vector<ImportResult> results = manager.ImportMarkdownFiles({command, topic}, 0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].status, ImportStatus::Imported);
    EXPECT_EQ(results[1].itemsAdded, 1);
    ASSERT_TRUE(fs::exists(Store() / "about_Sample.help.html"));
    StringArray abouts;
    // One item only: the sibling topic gets a link but no entry of its own.
    ASSERT_EQ(manager.GetAboutItems(abouts), 1);
    EXPECT_EQ(Utf8(abouts[0]), "about_Sample: Describes it.");
    const std::string page = Utf8(manager.GetHelp(1, u"about_Sample"));
    // The sibling topic is linked though it was not imported, and so is the command imported
    // with the topic.
    EXPECT_NE(page.find("See <a href=\"QuendraHelp://About_Sibling\">About_Sibling</a> and "
                        "<a href=\"QuendraHelp://Get-Sample\">Get-Sample</a> here."),
              std::string::npos)
        << page;

    // A classic topic of the same name replaces the markdown one, and the reverse.
    Write("classic/about_Sample.help.txt",
          "TOPIC\n    about_Sample\n\nSHORT DESCRIPTION\n    From text.\n");
    // This import takes the folder that holds the classic topic, unlike the markdown import, which
    // takes the file. The count of one after each exchange shows that the topic was replaced and
    // not listed twice.
    ASSERT_TRUE(manager.ImportAboutFiles(WidePath(m_Files.Path("classic")), 0));
    ASSERT_EQ(manager.GetAboutItems(abouts), 1);
    EXPECT_EQ(Utf8(abouts[0]), "about_Sample: From text. ");  // as the text converter has it
    ASSERT_TRUE(manager.ImportMarkdownFile(topic, 0));
    ASSERT_EQ(manager.GetAboutItems(abouts), 1);
    EXPECT_EQ(Utf8(abouts[0]), "about_Sample: Describes it.");
}

// A module page gives its module's map the description and the commands it lists; the
// about index stores nothing.
TEST_F(MarkdownImportTest, ModulePageFillsTheModuleMap_AboutIndexStoresNothing) {
    const String module =
        Write("Sample.md",
              "---\nModule Name: Sample\nModule Guid: 1234\nDownload Help Link: x\n---\n"
              "# Sample Module\n## Description\nSample things.\n## Sample Cmdlets\n"
              "### [Get-Sample](Get-Sample.md)\nGets.\n");
    const String index =
        Write("About/About.md", "---\ntitle: About topics\n---\n# About topics\n## About Topics\n");
    CPowerShellHelpManager manager;
    const std::vector<ImportResult> results = manager.ImportMarkdownFiles({module, index}, 0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, ImportStatus::ModulePage);
    // Succeeded covers more than Imported: a module page and an about index count as successes
    // though they add no page.
    EXPECT_TRUE(results[0].Succeeded());
    EXPECT_EQ(Utf8(results[0].moduleName), "Sample");
    EXPECT_EQ(Utf8(results[0].moduleDescription), "Sample things.");
    EXPECT_EQ(results[1].status, ImportStatus::AboutIndex);
    EXPECT_TRUE(results[1].Succeeded());
    StringArray items;
    // Get-Sample is only listed on the module page and has no help page yet, so the command list
    // stays empty while the module map checked below already names it.
    EXPECT_EQ(manager.GetCmdLets(items), 0);
    EXPECT_EQ(manager.GetAboutItems(items), 0);
    const CModuleMap* map = manager.GetModuleMap(u"Sample");
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_CmdLets, StringArray{u"Get-Sample"});
    String version, description;
    EXPECT_TRUE(manager.GetModuleDetails(u"Sample", version, description));
    EXPECT_EQ(Utf8(description), "Sample things.");
}

TEST_F(MarkdownImportTest, ManyFiles_OneBundleWrite_FirstPageOfANameWins_RefusalsDoNotStopTheRest) {
    // Two files hold Get-One, one file is no help page, and Get-Two names another help file, so
    // the batch covers a duplicate, a refusal and two bundles. The bad file is in the middle to
    // show that the ones after it are still imported.
    const std::vector<String> paths = {
        Write("a/Get-One.md", CmdletPage("Get-One", "First one.")),
        Write("b/Get-One.md", CmdletPage("Get-One", "Second one.")),
        Write("bad.md", "no help\n"),
        Write("Get-Two.md", CmdletPage("Get-Two", "Two.", "Other.dll-Help.xml")),
        Write("Get-Three.md", CmdletPage("Get-Three", "Three.")),
    };
    CPowerShellHelpManager manager;
    const std::vector<ImportResult> results =
        manager.ImportMarkdownFiles(StringArray(paths.begin(), paths.end()), 0);
    ASSERT_EQ(results.size(), 5u);
    // By position: the first Get-One is added, the second is skipped as a duplicate, bad.md is
    // refused, and Get-Two and Get-Three are added.
    const int added[] = {1, 0, 0, 1, 1};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].itemsAdded, added[i]) << i;
        EXPECT_EQ(results[i].file, paths[i]) << i;
    }
    // A duplicate is reported by name in the result of the file that lost. The ASSERT guards the
    // index on the next line.
    ASSERT_EQ(results[1].skippedNames.size(), 1u);
    EXPECT_EQ(Utf8(results[1].skippedNames[0]), "Get-One");
    EXPECT_EQ(results[2].status, ImportStatus::NotHelpPage);
    // The last failure is the one LastImportResult keeps.
    EXPECT_EQ(manager.LastImportResult().file, paths[2]);
    // Compared byte for byte: one name to a line, each ended by CR LF. Get-One appears once
    // despite its two files, and Get-Two is missing here because it belongs to the bundle checked
    // next.
    EXPECT_EQ(ReadBytes(Store() / "Sample.dll-Help.index"), "Get-One\r\nGet-Three\r\n");
    EXPECT_EQ(ReadBytes(Store() / "Other.dll-Help.index"), "Get-Two\r\n");
    EXPECT_NE(Utf8(manager.GetHelp(2, u"Get-One")).find("First one."), std::string::npos);
    // A nonzero flag forgets the names: the second page of Get-One now replaces the first.
    manager.ImportMarkdownFile(paths[1], 1);
    EXPECT_NE(Utf8(manager.GetHelp(2, u"Get-One")).find("Second one."), std::string::npos);
}

TEST_F(MarkdownImportTest, ImportHelpSource_ChoosesTheReaderByNameAndContent) {
    // A function with comment-based help. Two cases use it, once under a .txt name and once as
    // .ps1, and both must reach the script reader.
    const std::string script =
        "# A tool\nfunction Get-S {\n<#\n.SYNOPSIS\nS.\n#>\nparam([string]$Path)\n}\n";
    struct Case {
        const char* name;
        std::string bytes;
        // The expected return value of ImportHelpSource. It is listed apart from the status, so a
        // case states both.
        bool imported;
        ImportStatus status;
        // Checked for refused files as well: notes.md is still reported as Markdown, while a file
        // no reader takes is Unknown.
        HelpSourceKind source;
        const char* command;  // what the catalog then lists, or ""
    } cases[] = {
        {"Get-A.md", CmdletPage("Get-A", "A."), true, ImportStatus::Imported,
         HelpSourceKind::Markdown, "Get-A"},
        {"Get-B.MARKDOWN", CmdletPage("Get-B", "B."), true, ImportStatus::Imported,
         HelpSourceKind::Markdown, "Get-B"},
        // The text decides over the name: front matter, XML, a script's statements.
        {"Get-C.txt", CmdletPage("Get-C", "C."), true, ImportStatus::Imported,
         HelpSourceKind::Markdown, "Get-C"},
        {"x-help.xml", MamlFile("Get-D", "D."), true, ImportStatus::Imported,
         HelpSourceKind::Maml, "Get-D"},
        {"Tools.help", MamlFile("Get-M", "M."), true, ImportStatus::Imported,
         HelpSourceKind::Maml, "Get-M"},
        {"tool.txt", script, true, ImportStatus::Imported, HelpSourceKind::Script, "Get-S"},
        {"Get-T.ps1", script, true, ImportStatus::Imported, HelpSourceKind::Script, "Get-S"},
        // Markdown without a front matter, by its headings.
        {"about_F", "# about_F\n\n## Short description\nF.\n\n## Long description\nLong.\n",
         true, ImportStatus::Imported, HelpSourceKind::Markdown, ""},
        // None of them: refused with its own status; a markdown name that holds no page is
        // the markdown reader's to refuse.
        {"about_E.help.txt", "TOPIC\n    about_E\n", false, ImportStatus::UnknownForm,
         HelpSourceKind::Unknown, ""},
        {"notes.md", "Just notes.\n", false, ImportStatus::NotHelpPage,
         HelpSourceKind::Markdown, ""},
    };
    for (const Case& c : cases) {
        // A data home for each case beside the fixture's own, so the catalog starts empty.
        // Otherwise commands left by earlier cases could come first in the list that is checked
        // below.
        PrivateDataHome home;
        const String path = Write(c.name, c.bytes);
        CPowerShellHelpManager manager;
        EXPECT_EQ(manager.ImportHelpSource(path, 0), c.imported) << c.name;
        EXPECT_EQ(manager.LastImportResult().status, c.status) << c.name;
        EXPECT_EQ(manager.LastImportResult().source, c.source) << c.name;
        StringArray commands;
        manager.GetCmdLets(commands);
        // An empty list is compared as an empty string. That is also what about_F expects although
        // it is imported, because a topic is not listed among the commands.
        EXPECT_EQ(commands.empty() ? std::string() : Utf8(commands[0]), c.command) << c.name;
    }
}

}  // namespace
}  // namespace pshelp
