// commands_test.cpp: each command's main path on the samples, run as a user runs pshelp,
// with results held against the engine called directly on the same content root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "cli_runner.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/SearchFiles.h"
#include "support/bytes.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::ContentRootOf;
using test_support::EnginePath;
using test_support::ImportSamples;
using test_support::Pshelp;
using test_support::RunResult;
using test_support::SamplesDir;
using test_support::TempFolder;
using test_support::WriteBytes;

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

// Runs pshelp's commands as subprocesses and holds exit status, standard output and standard error
// against fixed text or against the engine called in this process. The statuses expected are 0 for
// success, 1 for a request that found nothing or failed, and 2 for a faulty command line. The
// CliSamples tests share one data home, filled once before the first of them, so what one test
// stores there is seen by those that run later. The CliCommands tests make data homes of their own
// and can import into them freely.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One content root with the samples imported, shared by the tests of this file.
class CliSamples : public ::testing::Test {
  protected:
    // Googletest calls this once, before the first test of the suite. The folder has to exist
    // before Home() is used, because Home() reads through s_Home. A failure is kept as text in
    // s_Problem, where SetUp finds it.
    static void SetUpTestSuite() {
        s_Home = std::make_unique<TempFolder>();
        s_Problem = ImportSamples(Home());
        // The VBScript index is built on the first lookup that needs it.
        if (s_Problem.empty() && Pshelp({"get", "vbscript", "InStr"}, Home()).status != 0) {
            // Reached only when the import itself went well, so an earlier and more telling
            // message is not overwritten.
            s_Problem = "the VBScript index was not built";
        }
    }
    // The environment goes first, since its variables name the folder that goes next. As statics,
    // both would otherwise last until the program ends.
    static void TearDownTestSuite() {
        s_Environment.reset();
        s_Home.reset();
    }

    // A fatal failure in SetUp keeps the test body from running, so a failed import shows up as
    // itself and not as a string of mismatched outputs.
    void SetUp() override { ASSERT_EQ(s_Problem, "") << "the samples did not import"; }

    // Valid only between SetUpTestSuite and TearDownTestSuite, while s_Home holds a folder.
    static std::string Home() { return s_Home->Path().string(); }
    static std::string Root() { return ContentRootOf(Home()); }

    // The engine itself, on the same content root.
    static std::unique_ptr<pshelp::CPowerShellHelpManager> Engine() {
        // The first call points this process at the shared data home, and the setting is kept for
        // later calls. The subprocesses do not depend on it: they are given their data home as an
        // argument.
        if (!s_Environment) {
            s_Environment = std::make_unique<test_support::ScopedEnvironment>();
            s_Environment->Set("XDG_DATA_HOME", Home().c_str());
            s_Environment->Set("PSHELP_COMMON_APPDATA", Home().c_str());
        }
        // Each call makes a new manager, so a test can ask for one after a pshelp run and have it
        // look at the content root as that run left it.
        auto manager = std::make_unique<pshelp::CPowerShellHelpManager>();
        manager->Init();
        return manager;
    }

    static std::unique_ptr<TempFolder> s_Home;
    static std::unique_ptr<test_support::ScopedEnvironment> s_Environment;
    static std::string s_Problem;
};

// Static members that are not inline need one definition outside the class. The pointers start out
// null and the text empty, and an empty text is what SetUp takes as success.
std::unique_ptr<TempFolder> CliSamples::s_Home;
std::unique_ptr<test_support::ScopedEnvironment> CliSamples::s_Environment;
std::string CliSamples::s_Problem;

TEST_F(CliSamples, List_OneEntryPerLineInEngineOrder) {
    // `first` holds only the leading entries, while `count` is the full number of lines. The
    // vbscript case gives no entries, so only its number of lines is checked.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> first;  // the first entries
        std::size_t count;
    } cases[] = {
        {{"commands"}, {"Get-LarkItem", "Add-LarkItem"}, 9},
        {{"providers"}, {"LarkStore", "LarkArchive"}, 2},
        {{"aliases"}, {"glk -- Get-LarkItem"}, 9},
        // About topics as name, tab and the short description as plain text; --raw keeps
        // the engine's display string, with a blank for each line break of its paragraph.
        {{"about"},
         {"about_Larkspur\tIntroduces the Larkspur.Inventory module, which keeps a "
          "stockroom inventory."},
         7},
        {{"about", "--raw"},
         {"about_Larkspur: Introduces the Larkspur.Inventory module, which keeps a "
          "stockroom inventory.  "},
         7},
        {{"modules"}, {"Larkspur.Inventory", "Larkspur.Ledger"}, 2},
        {{"manuals"}, {"Larkspur Field Guide", "Larkspur Scripting Cookbook"}, 2},
        {{"chapters", "Larkspur Field Guide"}, {"Welcome", "Setting Up\\Installing the Module"}, 5},
        {{"ebooks"}, {"Larkspur Inventory Handbook"}, 1},
        {{"quickguides"}, {"Larkspur Command Card"}, 1},
        {{"videos"}, {"Larkspur in Five Minutes", "Planning a Stocktake"}, 2},
        {{"categories"}, {"Community", "Reference"}, 2},
        {{"bookmarks", "Community"}, {"Larkspur Forum", "Recipe Exchange"}, 2},
        {{"vbscript"}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args{"list"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Pshelp(args, Home());
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = run.OutLines();
        EXPECT_EQ(lines.size(), c.count) << run.out;
        // Bounded by both sizes: output that is too short fails the count above without being read
        // past its end.
        for (std::size_t i = 0; i < c.first.size() && i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.first[i]);
        }
    }
    // A list with nothing in it prints nothing and exits with 1, so a script can tell it from a
    // filled one by status alone.
    const RunResult empty = Pshelp({"list", "bookmarks", "No Such Category"}, Home());
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
}

TEST_F(CliSamples, Module_PrintsTheFourListsUnderTheirHeaders) {
    const RunResult run = Pshelp({"module", "Larkspur.Ledger"}, Home());
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, which also fixes that a header is printed for an empty list:
    // [CmdLets] is followed directly by [Functions].
    EXPECT_EQ(run.out,
              "[CmdLets]\n[Functions]\nGet-LedgerEntry\nAdd-LedgerEntry\nClose-LedgerPeriod\n"
              "[Aliases]\ngle\n[Workflows]\nInvoke-LedgerAudit\n");
    // Module names match exactly.
    const RunResult other = Pshelp({"module", "larkspur.ledger"}, Home());
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.out, "");
    EXPECT_TRUE(Contains(other.err, "no module named 'larkspur.ledger'")) << other.err;
}

TEST_F(CliSamples, Get_WritesTheEngineResultExactly) {
    // `type` is what the user types and `code` the number the engine takes for it. The rows cover
    // a word, a word in capitals (ALIAS) and a bare number: "command" and "2" both stand for code
    // 2, and the second of them also spells the name in another case.
    struct Case {
        const char* type;
        int code;
        const char* name;
    } cases[] = {
        {"command", 2, "Get-LarkItem"},
        {"2", 2, "get-larkitem"},
        {"provider", 2, "LarkStore"},
        {"alias", 10, "glk"},
        {"item", 4, "stake"},
        {"about", 1, "about_Larkspur_Bins"},
        {"ALIAS", 10, "Larkspur_Stocktake"},
        {"vbscript", 3, "Split"},
        {"any", 100, "UCase"},
        {"ebook", 5, "Larkspur Inventory Handbook"},
        {"quickguide", 6, "Larkspur Command Card"},
        {"manual", 11, "Larkspur Field Guide"},
        {"chapter", 12, "Larkspur Field Guide\\Setting Up\\Your First Bins"},
        {"bookmark", 7, "Community\\Larkspur Forum"},
        {"video", 14, "Planning a Stocktake"},
    };
    const auto engine = Engine();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        // The engine takes and returns UTF-16 while pshelp prints UTF-8, so the name is converted
        // on the way in and the result on the way out.
        const std::string expected = Utf16ToUtf8(engine->GetHelp(c.code, Utf8ToUtf16(c.name)));
        // Without this, a sample missing from the engine's side would leave an empty text to
        // compare with.
        ASSERT_FALSE(expected.empty());
        const RunResult run = Pshelp({"get", c.type, c.name}, Home());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
    // An item that does not exist is status 1 with a single line on standard error. The unknown
    // type below is status 2, because there the command line itself is wrong.
    const RunResult missing = Pshelp({"get", "command", "Get-Nothing"}, Home());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.ErrLines().size(), 1u) << missing.err;
    // A code without content is a fault in the command line.
    const RunResult unknown = Pshelp({"get", "13", "Get-LarkItem"}, Home());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(Contains(unknown.err, "unknown item type '13'")) << unknown.err;
}

TEST_F(CliSamples, GetText_RendersCommandPageReadably) {
    const RunResult run = Pshelp({"get", "command", "Get-LarkItem", "--text"}, Home());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& text = run.out;
    // These parts are searched for one by one, so their order on the page is not checked. The line
    // breaks and blanks inside them are: a leading \n ties a part to the start of a line, and the
    // run of blanks after it fixes the indentation.
    const char* expected[] = {
        "Name\n    Get-LarkItem\n",
        "\nSynopsis\n    Gets the items kept in the stockroom.\n",
        // Parameter sets, one paragraph each, with the notation decoded.
        "\n    Get-LarkItem -Id <Int32[]> [-IncludeRetired] [<CommonParameters>]\n",
        // A parameter row: its name, its description and facts indented below it.
        "\n    -Bin <String>\n        Gets only the items stored in the bins",
        "        Accept wildcard characters: true\n",
        // Code keeps its lines and indentation.
        "\n        Get-LarkItem -Bin \"C-*\" |\n",
        "\n            Where-Object { $_.Quantity -lt $_.ReorderLevel } |\n",
        "\n    PS C:\\>\n",
        // Links: web links with their address, help links by name.
        "Online version: <https://larkspur.example.org/help/Get-LarkItem>",
        "[Add-LarkItem]",
        "[about_Larkspur_Items]",
    };
    for (const char* part : expected) EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    // The decoded notation legitimately holds angle brackets, as in <Int32[]>, so the parts looked
    // for are tags and entities and not a bare <. A sample parameter type that began with P, shown
    // as <P..., would trip the first of them. The last part opens a terminal colour sequence,
    // which must not appear in piped output.
    for (const char* markup : {"<P", "<TD", "</", "&lt;", "&nbsp;", "FONT-FAMILY", "\x1b["}) {
        EXPECT_FALSE(Contains(text, markup)) << markup;
    }
    EXPECT_EQ(text.back(), '\n');
}

// The runner removes COLUMNS, so the width of 80 checked below does not depend on the terminal the
// tests are started from. That check counts bytes, which makes it stricter than 80 columns for a
// line with characters outside ASCII.
TEST_F(CliSamples, GetText_RendersAboutPageAndOtherResults) {
    const RunResult about = Pshelp({"get", "about", "about_Larkspur_Bins", "--text"}, Home());
    ASSERT_EQ(about.status, 0) << about.err;
    for (const char* part : {"TOPIC\n\n    about_Larkspur_Bins\n",
                             "\nSHORT DESCRIPTION\n\n    Explains bins, bin labels and shelves.\n",
                             "[New-LarkBin]", "([about_Larkspur_Stocktake])"}) {
        EXPECT_TRUE(Contains(about.out, part)) << part << "\n" << about.out;
    }
    // Long paragraphs wrap to the width, short lines stay as they are.
    for (const std::string& line : about.OutLines()) EXPECT_LE(line.size(), 80u) << line;

    // A path or a URL is printed as it is, on its own line.
    const RunResult video = Pshelp({"get", "video", "Planning a Stocktake", "--text"}, Home());
    EXPECT_EQ(video.out, "https://videos.larkspur.example.org/planning-a-stocktake\n");
    const RunResult book =
        Pshelp({"get", "ebook", "Larkspur Inventory Handbook", "--text"}, Home());
    // The expected path goes through EnginePath because the engine prints its own separators,
    // which need not be the '/' written here.
    EXPECT_EQ(book.out, EnginePath(Root(), "E-Books/Larkspur Inventory Handbook.pdf") + "\n");
}

TEST_F(CliSamples, Search_OneTypeTabEntryLinePerHit) {
    const auto engine = Engine();
    // The numbers are the engine's flags for the same search. With --raw and no place named, all
    // four places are searched; naming one or more narrows the search to those. The second and
    // third rows differ only in --raw and expect the same hits, so --pages gives this line format
    // with or without it.
    struct Case {
        std::vector<std::string> options;
        int about, pages, vbscript, manuals, matchCase, word;
    } cases[] = {
        {{"--raw"}, 1, 1, 1, 1, 0, 0},
        {{"--pages"}, 0, 1, 0, 0, 0, 0},
        {{"--raw", "--pages"}, 0, 1, 0, 0, 0, 0},
        {{"--about", "--manuals", "--word"}, 1, 0, 0, 1, 0, 1},
        {{"--vbscript", "--case"}, 0, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"search", "stocktake"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(args.size());
        // The engine takes the case and word flags before the four places, while the table lists
        // them after, so the arguments are not in the order of the struct.
        const int hits = engine->Search(u"stocktake", c.matchCase, c.word, c.about, c.pages,
                                        c.vbscript, c.manuals);
        std::string expected;
        for (int i = 0; i < hits; ++i) {
            expected += std::to_string(engine->GetSearchResultType(i)) + "\t" +
                        Utf16ToUtf8(engine->GetSearchResultEntry(i)) + "\n";
        }
        // Two empty outputs would agree, so the search word has to have hits in every row.
        ASSERT_GT(hits, 0);
        const RunResult run = Pshelp(args, Home());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");  // no bar when standard error is not a terminal
    }
    // Putting a line break before both the output and the type ties the type to the start of a
    // line, the first line included. Without it, "2\t" would also be found inside "12\t".
    const RunResult all = Pshelp({"search", "--raw", "stocktake"}, Home());
    for (const char* type : {"1\t", "2\t", "3\t", "12\t"}) {
        EXPECT_TRUE(Contains("\n" + all.out, std::string("\n") + type)) << type << all.out;
    }
    const RunResult none = Pshelp({"search", "--raw", "zyzzyva"}, Home());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST_F(CliSamples, Search_RankedKindNameSynopsisLines) {
    // Only the start of the output is given. The rows look a command up by its name in lower case,
    // by its alias glk and by a misspelling (Stoktake), an about topic without its about_ prefix,
    // and then commands by a parameter: once with a wildcard and a leading dash, once together
    // with a search word.
    struct Case {
        std::vector<std::string> args;
        std::string out;  // the first lines
    } cases[] = {
        {{"search", "get-larkitem", "--limit", "1"},
         "command\tGet-LarkItem\tGets the items kept in the stockroom.\n"},
        {{"search", "glk", "--limit", "1"},
         "command\tGet-LarkItem\tGets the items kept in the stockroom.\n"},
        {{"search", "Larkspur_Bins", "--limit", "1"},
         "about\tabout_Larkspur_Bins\tExplains bins, bin labels and shelves.\n"},
        {{"search", "Start-LarkStoktake", "--limit", "1"},
         "command\tStart-LarkStocktake\tStarts a stocktake of some or all bins.\n"},
        {{"search", "--parameter", "-Shel*"},
         "command\tFind-LarkBin\tFinds bins by shelf and free space.\n"},
        {{"search", "stocktake", "--parameter", "Bin"},
         "command\tStart-LarkStocktake\tStarts a stocktake of some or all bins.\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = Pshelp(c.args, Home());
        EXPECT_EQ(run.status, 0) << c.args[1] << run.err;
        // Output shorter than expected makes substr return what there is, so the comparison fails
        // and shows it.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args[1];
    }
    // Not a terminal: every hit, each with three fields.
    const RunResult all = Pshelp({"search", "stocktake"}, Home());
    // Standard output is not a terminal here, so leaving out --all must make no difference.
    EXPECT_EQ(all.out, Pshelp({"search", "stocktake", "--all"}, Home()).out);
    std::size_t lines = 0;
    // `at` is the start of a line and moves to just behind the next line break. For "ab\ncd\n" it
    // goes 0, 3, 6 and stops at the size of 6 with `lines` at 2.
    for (std::size_t at = 0; at < all.out.size(); at = all.out.find('\n', at) + 1, ++lines) {
        const std::string line = all.out.substr(at, all.out.find('\n', at) - at);
        // Two tabs make three fields, so this also fails if a tab from a synopsis gets into the
        // line.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    }
    EXPECT_GT(lines, 3u);
    // The inner find gives the first line break, the outer one the second, and the last + 1 keeps
    // that break. For "a\nb\nc\n" the breaks are at 1 and 3, so the first four characters,
    // "a\nb\n", are expected.
    EXPECT_EQ(Pshelp({"search", "stocktake", "--limit", "2"}, Home()).out,
              all.out.substr(0, all.out.find('\n', all.out.find('\n') + 1) + 1));

    // The suggestion goes to standard error, so a script that reads the hits still sees empty
    // output.
    const RunResult miss = Pshelp({"search", "Get-LarkZZZZZ"}, Home());
    EXPECT_EQ(miss.status, 1);
    EXPECT_EQ(miss.out, "");
    EXPECT_TRUE(Contains(miss.err, "did you mean Get-LarkItem")) << miss.err;
    // Faults in the command line: a limit of 0, a limit together with --all, a limit together with
    // --raw, and an empty parameter name. The shortest list has three entries, so args[2] exists
    // for the message.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"search", "x", "--limit", "0"},
                                               {"search", "x", "--limit", "3", "--all"},
                                               {"search", "x", "--raw", "--limit", "3"},
                                               {"search", "--parameter", ""}}) {
        EXPECT_EQ(Pshelp(args, Home()).status, 2) << args[2];
    }
}

TEST_F(CliSamples, Find_PrintsMatchingFilesAsTheFileSearchFindsThem) {
    // The same folder text goes to pshelp and to the search in this process, so the paths both
    // give back start alike and can be compared as text.
    const std::string folder = SamplesDir() + "/Larkspur.Inventory";
    // `args` is what the user types after find; the other fields are the same request for
    // CSearchFiles. The second row names no file pattern and is expected to act like "*".
    struct Case {
        std::vector<std::string> args;
        const char16_t* text;
        const char16_t* pattern;
        int matchCase, word;
    } cases[] = {
        {{"Get-LarkItem", folder, "*.txt", "--word"}, u"Get-LarkItem", u"*.txt", 0, 1},
        {{"STOCKTAKE", folder}, u"STOCKTAKE", u"*", 0, 0},
        {{"Stocktake", folder, "ABOUT_*", "--case"}, u"Stocktake", u"ABOUT_*", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        pshelp::CSearchFiles search;
        const int found =
            search.Search(c.text, Utf8ToUtf16(folder), c.pattern, c.matchCase, c.word);
        // Joined in the order the search gives, so the order of the files is checked as well as
        // their names.
        std::string expected;
        for (int i = 0; i < found; ++i)
            expected += Utf16ToUtf8(search.GetSearchResultEntry(i)) + "\n";
        ASSERT_GT(found, 0);
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Pshelp(args, Home());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
    EXPECT_EQ(Pshelp({"find", "zyzzyva", folder}, Home()).status, 1);
    // A folder that does not exist and a path that is a file both exit with 1, as a search without
    // hits does. Only the message on standard error tells them apart.
    const RunResult missing = Pshelp({"find", "x", folder + "/nowhere"}, Home());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Contains(missing.err, "no such folder")) << missing.err;
    const RunResult file = Pshelp({"find", "x", SamplesDir() + "/README.md"}, Home());
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(Contains(file.err, "README.md: not a folder")) << file.err;
}

TEST_F(CliSamples, Note_StoresStandardInputAndReadsItBackExactly) {
    // The text goes in with \n and comes back with \r\n, here and from the engine below. "Exactly"
    // therefore means the stored form and not the bytes typed.
    RunResult set =
        Pshelp({"note", "set", "command", "Move-LarkItem"}, Home(), "line one\nline two\n");
    EXPECT_EQ(set.status, 0) << set.err;
    RunResult get = Pshelp({"note", "get", "2", "Move-LarkItem"}, Home());
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "line one\r\nline two\r\n");
    EXPECT_EQ(Utf16ToUtf8(Engine()->GetNotes(2, u"Move-LarkItem", u"")), get.out);

    // An empty text is not stored and the note stays.
    set = Pshelp({"note", "set", "command", "Move-LarkItem"}, Home(), "");
    EXPECT_EQ(set.status, 1);
    EXPECT_TRUE(Contains(set.err, "empty")) << set.err;
    EXPECT_EQ(Pshelp({"note", "get", "command", "Move-LarkItem"}, Home()).out,
              "line one\r\nline two\r\n");
    // A name in another case names the same note file; a new note keeps its own case.
    EXPECT_EQ(Pshelp({"note", "get", "command", "MOVE-larkitem"}, Home()).out,
              "line one\r\nline two\r\n");
    // Written under one spelling and read under another: the new text replaces the old note whole,
    // and no second note appears beside it.
    EXPECT_EQ(Pshelp({"note", "set", "command", "move-larkitem"}, Home(), "changed\n").status, 0);
    EXPECT_EQ(Pshelp({"note", "get", "command", "Move-LarkItem"}, Home()).out, "changed\r\n");

    // `input` is passed as standard input in each run, and the note get row simply gives none.
    // That row needs a command without a note, so no test on the shared home may store one for
    // Remove-LarkItem. In the UTF-8 row, the blank after \xFF ends the escape, which would
    // otherwise take in a following hex digit.
    struct Failure {
        std::vector<std::string> args;
        const char* input;
        const char* message;
    } failures[] = {
        {{"note", "set", "ebook", "Larkspur Inventory Handbook"}, "x", "have no notes"},
        // A bookmark note needs the category's Notes folder, which the samples do not have.
        {{"note", "set", "bookmark", "Larkspur Forum", "Community"},
         "x",
         "could not be stored: its folder does not exist"},
        {{"note", "set", "command", "Get-LarkItem"}, "bad \xFF byte", "not valid UTF-8"},
        {{"note", "get", "command", "Remove-LarkItem"}, "", "no note for command"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.message);
        const RunResult run = Pshelp(f.args, Home(), f.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, f.message)) << run.err;
    }
}

TEST(CliCommands, Root_PrintsTheContentRootOfTheDataHome) {
    TempFolder home;
    const RunResult run = Pshelp({"root"}, home.Path().string());
    EXPECT_EQ(run.status, 0);
    // Compared whole, with a single line break, because a script may use the output directly as a
    // path.
    EXPECT_EQ(run.out, ContentRootOf(home.Path().string()) + "\n");
}

TEST(CliCommands, Import_ReportsEachFileAndWhatWasWrong) {
    TempFolder home;
    TempFolder files;
    const std::string dir = files.Path().string();
    const std::string good =
        SamplesDir() + "/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml";
    WriteBytes(dir + "/empty.xml", "");
    WriteBytes(dir + "/text.xml", "Just some words.\n");
    // The reported column can be counted off here. After the three bytes of the mark come two
    // blanks (1 to 2), <helpItems> (3 to 13) and <command:command> (14 to 30). The mismatched end
    // tag starts at 31, and its name, which the error points at, at 33.
    WriteBytes(dir + "/broken.xml", "\xEF\xBB\xBF  <helpItems><command:command></helpItems>");
    // The length is given because the text holds zero bytes, and a string made from the bare
    // literal would end at the first. The six bytes are the byte order mark, then '<' and 'h' in
    // two bytes each.
    WriteBytes(dir + "/utf16.xml", std::string("\xFF\xFE<\0h\0", 6));
    WriteBytes(dir + "/late.xml", "<helpItems>\r\n\t<command:command>\r\n</helpItems>\r\n");
    WriteBytes(dir + "/other.xml", "<?xml version=\"1.0\"?><catalog><book/></catalog>");
    WriteBytes(dir + "/hollow-help.xml", "<helpItems schema=\"maml\"></helpItems>");
    fs::create_directory(dir + "/folder.xml");
    // Each row sets either `out` or `err` and leaves the other null, which says on which stream
    // the file's line is expected.
    struct Case {
        std::string file;
        const char* out;  // the line on standard output, or null
        const char* err;  // part of the line on standard error, or null
    } cases[] = {
        {good, ": 11 items", nullptr},
        {dir + "/missing.xml", nullptr, "not imported: no such file"},
        {dir + "/folder.xml", nullptr, "not imported: it is a folder"},
        {dir + "/empty.xml", nullptr, "not imported: it is empty, not XML"},
        {dir + "/text.xml", nullptr, "not imported: not XML"},
        // The parser's description and the place of the error, in characters after the mark.
        {dir + "/broken.xml", nullptr,
         "not imported: not well-formed XML: Start-end tags mismatch at line 1, column 33"},
        {dir + "/utf16.xml", nullptr,
         "not imported: not well-formed XML: Could not determine tag type at line 1, column 2"},
        {dir + "/late.xml", nullptr,
         "not imported: not well-formed XML: Start-end tags mismatch at line 3, column 3"},
        // A file without help items is not a success.
        {dir + "/other.xml", nullptr,
         "no help items: it has no helpItems element, so no help items"},
        {dir + "/hollow-help.xml", nullptr, "no help items: it holds no command or provider help"},
    };
    std::vector<std::string> args{"import"};
    for (const Case& c : cases) args.push_back(c.file);
    const RunResult run = Pshelp(args, home.Path().string());
    // One file out of ten is imported, and the run still exits with 1: a single failure decides
    // the status but does not stop the other files.
    EXPECT_EQ(run.status, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.out != nullptr) {
            EXPECT_TRUE(Contains(run.out, "imported " + c.file)) << run.out;
            EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
        }
        if (c.err != nullptr) {
            EXPECT_TRUE(Contains(run.err, "pshelp: " + c.file + ": " + c.err)) << run.err;
        }
    }
    // Ten files make ten lines, one on standard output and nine on standard error. A file reported
    // twice, or not at all, would change the sum.
    EXPECT_EQ(run.OutLines().size() + run.ErrLines().size(), std::size(cases));

    // A second file that holds the same commands adds none and says where they came from;
    // an about topic file points at import-about.
    TempFolder again;
    // A byte for byte copy under another name, so its 11 items are the same as those of the first
    // file. The home for this run has to be new, since the first one already holds them.
    WriteBytes(dir + "/copy-help.xml", test_support::ReadBytes(good));
    WriteBytes(dir + "/about_Do.help.txt", "TOPIC\n    about_Do\n");
    const RunResult twice =
        Pshelp({"import", good, dir + "/copy-help.xml", dir + "/about_Do.help.txt"},
               again.Path().string());
    // The about topic file causes this status. Skipped items alone do not: in the next test a file
    // that adds nothing still leaves the status at 0.
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.OutLines(), (std::vector<std::string>{"imported " + good + ": 11 items",
                                                          "imported " + dir +
                                                              "/copy-help.xml: 0 items, 11 skipped "
                                                              "as already imported from " +
                                                              good}));
    EXPECT_TRUE(Contains(twice.err, "import their folder with 'pshelp import-about'")) << twice.err;
    // The good file's pages are in the store.
    EXPECT_EQ(Pshelp({"list", "commands"}, home.Path().string()).OutLines().size(), 9u);
    // A store that cannot be written is named as the fault.
    TempFolder blocked;
    // A plain file takes the name that the store needs for a folder, so the folder cannot be made
    // and the import has nowhere to write.
    WriteBytes(blocked.Path("Quendra").string(), "a file where the folder would go");
    const RunResult store = Pshelp({"import", good}, blocked.Path().string());
    EXPECT_EQ(store.status, 1);
    EXPECT_TRUE(Contains(store.err,
                         "the content store cannot be written: its folder does not "
                         "exist (" +
                             EnginePath(ContentRootOf(blocked.Path().string()),
                                        "PowerShell/Larkspur.Inventory.dll-Help.html") +
                             ")"))
        << store.err;
}

// A skipped name is said to come from the file of the run that added it, also when that file
// shares its store bundle with an earlier one whose title is spelt in another case.
TEST(CliCommands, Import_SkippedNamesComeFromTheFileThatAddedThem) {
    TempFolder home;
    TempFolder files;
    // Writes a help file whose commands have a name and nothing else, and returns its path. That
    // path serves both as the argument and as the text expected in the report.
    const auto write = [&](const std::string& name, const std::vector<std::string>& commands) {
        std::string items;
        for (const std::string& command : commands) {
            items += "<command:command><command:details><command:name>" + command +
                     "</command:name></command:details></command:command>";
        }
        const std::string path = files.Path().string() + "/" + name;
        WriteBytes(path, "<helpItems schema=\"maml\">" + items + "</helpItems>");
        return path;
    };
    // The first two names differ only in letter case and lie in separate folders, so they can
    // exist side by side on a file system that ignores case.
    const std::string one = write("one/M-help.xml", {"Get-A"});
    const std::string two = write("two/m-HELP.xml", {"Get-A", "Get-B"});
    const std::string three = write("Z-help.xml", {"Get-B", "Get-A"});
    const RunResult run = Pshelp({"import", one, two, three}, home.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    // The first file adds Get-A. The second skips Get-A and adds Get-B. The third finds both taken
    // and names the sources in the order of its own commands: Get-B from the second file, then
    // Get-A from the first.
    EXPECT_EQ(run.OutLines(),
              (std::vector<std::string>{
                  "imported " + one + ": 1 item",
                  "imported " + two + ": 1 item, 1 skipped as already imported from " + one,
                  "imported " + three + ": 0 items, 2 skipped as already imported from " + two +
                      ", " + one}));
}

TEST(CliCommands, ImportAbout_PrintsTheNumberOfTopics) {
    TempFolder home;
    const std::string en = SamplesDir() + "/Larkspur.Inventory/en-US";
    const RunResult run = Pshelp({"import-about", en, "--topic-titles"}, home.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "7 about topics in the catalog\n");
    // A folder that does not exist and an existing one that yields no topics both fail, each with
    // a single line on standard error.
    for (const std::string& folder : {en + "/nowhere", SamplesDir() + "/content"}) {
        const RunResult bad = Pshelp({"import-about", folder}, home.Path().string());
        EXPECT_EQ(bad.status, 1);
        EXPECT_EQ(bad.ErrLines().size(), 1u) << bad.err;
    }
}

TEST(CliCommands, ImportTree_ImportsHelpFilesThenAboutFolders) {
    TempFolder home;
    const RunResult run = Pshelp({"import-tree", SamplesDir()}, home.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = run.OutLines();
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with the text. What follows "in " is left unchecked.
    EXPECT_EQ(lines[0].rfind("Imported 1 of 1 help files and 1 about folders in ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "The catalog lists 9 commands, 2 providers and 7 about topics");
    // About pages link the commands imported before them.
    EXPECT_TRUE(
        Contains(Pshelp({"get", "about", "about_Larkspur", "--text"}, home.Path().string()).out,
                 "[Get-LarkItem]"));

    // A tree with a broken help file (names in any letter case) reports it and fails.
    TempFolder tree;
    fs::create_directories(tree.Path("Mod/en-US").string());
    WriteBytes(tree.Path("Mod/en-US/Mod.dll-HELP.XML").string(), "not xml at all");
    WriteBytes(tree.Path("Mod/en-US/ABOUT_Mod.help.TXT").string(), "TOPIC\n    about_Mod\n");
    // Runs into the home that the samples already filled. The counts expected below are those of
    // this tree alone, one help file and one about folder.
    const RunResult broken = Pshelp({"import-tree", tree.Path().string()}, home.Path().string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(Contains(broken.err, "Mod.dll-HELP.XML: not imported: not XML")) << broken.err;
    // The failed help file does not hold up the about folder, which is still counted as imported.
    EXPECT_TRUE(Contains(broken.out, "Imported 0 of 1 help files (1 failed) and 1 about folders"))
        << broken.out;

    TempFolder nothing;
    // A tree without anything to import is a failure, so a mistyped folder does not pass for
    // success.
    EXPECT_EQ(Pshelp({"import-tree", nothing.Path().string()}, home.Path().string()).status, 1);
}

// Each import command leaves the lookup index of what it imported, current: a search reads it
// without writing it again, and one built afresh from the same store is the same file.
TEST(CliCommands, Imports_LeaveACurrentLookupIndex) {
    const std::string en = SamplesDir() + "/Larkspur.Inventory/en-US";
    const std::vector<std::vector<std::string>> imports = {
        {"import", en + "/Larkspur.Inventory.dll-Help.xml"},
        {"import-about", en},
        {"import-tree", SamplesDir()},
    };
    for (const std::vector<std::string>& args : imports) {
        SCOPED_TRACE(args[0]);
        TempFolder home;
        // An ASSERT leaves the whole test, so the import commands after a failing one are not
        // tried.
        ASSERT_EQ(Pshelp(args, home.Path().string()).status, 0);
        // The names of the folder and the file come from the engine's own constants, which are
        // UTF-16 and are converted for the path.
        const fs::path index = fs::path(ContentRootOf(home.Path().string())) /
                               Utf16ToUtf8(kPowerShellFolder) / Utf16ToUtf8(kLookupFileName);
        ASSERT_TRUE(fs::is_regular_file(index));
        // Bytes and time are taken before the first search, since a search is what would write the
        // index again if it were out of date.
        const std::string written = test_support::ReadBytes(index.string());
        const fs::file_time_type stamp = fs::last_write_time(index);
        ASSERT_EQ(Pshelp({"search", "Larkspur"}, home.Path().string()).status, 0);
        EXPECT_EQ(fs::last_write_time(index), stamp);
        // With the file gone, the next search has to build it from the store. The result must
        // match byte for byte, so nothing that changes from one run to the next, such as a time,
        // may be written into the index.
        fs::remove(index);
        ASSERT_EQ(Pshelp({"search", "Larkspur"}, home.Path().string()).status, 0);
        EXPECT_EQ(test_support::ReadBytes(index.string()), written);
    }
}

TEST(CliCommands, ImportTree_ChoosesOneCultureOfTheSameHelpFile) {
    const std::string sample = test_support::ReadBytes(
        SamplesDir() + "/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml");
    const std::string synopsis = "Gets the items kept in the stockroom.";
    // The replace below needs this text: find would give npos without it, and replace throws for a
    // position past the end.
    ASSERT_NE(sample.find(synopsis), std::string::npos);
    // The same help file in three culture folders, each page saying its culture.
    TempFolder tree;
    for (const std::string culture : {"de-DE", "en-US", "fr-FR"}) {
        std::string text = sample;
        text.replace(text.find(synopsis), synopsis.size(), "culture " + culture);
        fs::create_directories(tree.Path("Larkspur/" + culture).string());
        WriteBytes(tree.Path("Larkspur/" + culture + "/Larkspur.Inventory.dll-Help.xml").string(),
                   text);
    }
    // `env` holds only the locale variables a row sets. The rows show --culture going before LANG,
    // LC_ALL before LANG, en-US taken when no folder fits ja_JP, and a bare language in capitals,
    // FR, finding fr-FR.
    struct Case {
        std::vector<std::string> options;
        std::map<std::string, std::string> env;
        const char* chosen;
    } cases[] = {
        {{"--culture", "fr-FR"}, {{"LANG", "de_DE.UTF-8"}}, "fr-FR"},
        // The locale, along the fallback chain: de-AT, de-DE, de, en-US.
        {{}, {{"LANG", "de_AT.UTF-8"}}, "de-DE"},
        {{}, {{"LC_ALL", "fr_CA.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr-FR"},
        {{}, {{"LC_MESSAGES", "ja_JP.UTF-8"}}, "en-US"},
        {{"--culture", "FR"}, {}, "fr-FR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TempFolder home;
        // The three variables start out empty, so the locale of the machine that runs the tests
        // cannot choose the culture. The row's own values are then put over them.
        std::map<std::string, std::string> env = {
            {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}};
        for (const auto& entry : c.env) env[entry.first] = entry.second;
        std::vector<std::string> args{"import-tree", tree.Path().string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Called directly because Pshelp has no parameter for environment variables.
        const RunResult run = test_support::RunInDataHome(test_support::PshelpPath(), args,
                                                          home.Path().string(), {}, env);
        EXPECT_EQ(run.status, 0) << run.err;
        // The three files count as one help file, with one culture imported and the other two
        // reported as skipped.
        EXPECT_TRUE(Contains(run.out, "Imported 1 of 1 help files")) << run.out;
        EXPECT_TRUE(Contains(run.out, std::string("Help in several cultures: imported ") +
                                          c.chosen + "; skipped 2 help files"))
            << run.out;
        // The report could name one culture and store another. The page itself says which culture
        // it came from, so this checks the store.
        const RunResult page = Pshelp({"show", "Get-LarkItem"}, home.Path().string());
        EXPECT_TRUE(Contains(page.out, std::string("culture ") + c.chosen)) << page.out;
    }
}

}  // namespace
}  // namespace pshelp
