// reader_test.cpp: pshelp as a reader of help: `show` and its views, about names as people
// type them, wildcard and long listings, lines that open with `show`, close names on a miss.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::ImportSamples;
using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;

// Runs whole pshelp command lines and checks what a reader gets: the exit status, the text on
// standard output and the notes on standard error. The CliReader tests share one home, into which
// the samples are imported once, while the CliReaderEdges and CliReaderUsage tests make homes of
// their own. Most tests are tables whose loop runs one command for each case, under a trace that
// names it, so a failure points at its row. Contains is the substring test behind most checks on
// output.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tests built on this fixture only show, list, search and get, so one import can serve them
// all. A test that imports or changes help needs a home of its own, or its result would depend on
// which tests ran before it.
class CliReader : public ::testing::Test {
  protected:
    // The folder has to exist before Home() is called, because Home() dereferences s_Home.
    static void SetUpTestSuite() {
        s_Home = std::make_unique<TempFolder>();
        s_Problem = ImportSamples(Home());
    }
    static void TearDownTestSuite() { s_Home.reset(); }
    // A fatal failure here keeps the test body from running, so a failed import is reported as
    // such and not as a string of missing pages.
    void SetUp() override { ASSERT_EQ(s_Problem, "") << "the samples did not import"; }
    // Valid only between SetUpTestSuite and TearDownTestSuite, while s_Home holds a folder.
    static std::string Home() { return s_Home->Path().string(); }

    static std::unique_ptr<TempFolder> s_Home;
    // What ImportSamples returned; SetUp takes an empty string as success and prints anything else
    // in its failure.
    static std::string s_Problem;
};

std::unique_ptr<TempFolder> CliReader::s_Home;
std::string CliReader::s_Problem;

// Checks views by the headings they hold and the headings they leave out. The Quantity case names
// a parameter that the command lacks, so it has no text to look for and expects status 1. The
// remarks of the detailed view must offer --full but not --detailed, the view already on screen.
TEST_F(CliReader, Show_ViewsOfACommandPage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // Parts that standard output must hold. The line ends inside a part tie a heading to a
        // line of its own: "\nNOTES\n" is not satisfied by the word within a sentence.
        std::vector<const char*> present;
        // Parts that standard output must not hold. A shorter part forbids more: "Required" in the
        // detailed case rules out both "Required?" and "Required:", while the --full case forbids
        // only the form with the colon.
        std::vector<const char*> absent;
    } cases[] = {
        // The default view: name to description, related links, how to see more.
        {{"show", "Get-LarkItem"},
         0,
         {"NAME\n    Get-LarkItem\n",
          "\nSYNTAX\n    Get-LarkItem [[-Name] <String[]>] [-Bin <String>] [-IncludeRetired]",
          "\nDESCRIPTION\n",
          "\nRELATED LINKS\n"
          "    Online version: https://larkspur.example.org/help/Get-LarkItem\n    Add-LarkItem\n",
          "pshelp show Get-LarkItem --examples\n", "pshelp show Get-LarkItem --online\n"},
         {"\nPARAMETERS\n", "\nEXAMPLES\n", "\nNOTES\n"}},
        // The short form, any letter case.
        {{"get-larkitem"}, 0, {"NAME\n    Get-LarkItem\n", "\nREMARKS\n"}, {"\nPARAMETERS\n"}},
        // Detailed: parameters without their facts, and the examples.
        {{"show", "Get-LarkItem", "--detailed"},
         0,
         {"\nPARAMETERS\n    -Name <String[]>\n", "\n    <CommonParameters>\n", "\nEXAMPLES\n",
          "--full\n"},
         {"Required", "--detailed\n", "\nRELATED LINKS\n"}},
        {{"show", "Get-LarkItem", "--full"},
         0,
         {"\n\n        Required?                    false\n", "\nNOTES\n", "\nOUTPUTS\n",
          "\nRELATED LINKS\n"},
         {"\nREMARKS\n", "Required:"}},
        {{"Get-LarkItem", "--examples"},
         0,
         {"SYNOPSIS\n    Gets the items", "\n    Example 1:"},
         {"\nSYNTAX\n", "EXAMPLES"}},
        {{"show", "Get-LarkItem", "--parameter", "b*"},
         0,
         {"-Bin <String>\n    Gets", "\n    Accept wildcard characters?  true\n"},
         {"-Name", "PARAMETERS\n"}},
        {{"show", "Get-LarkItem", "--parameter", "*"}, 0, {"-Name", "-Bin", "-IncludeRetired"}, {}},
        {{"show", "Get-LarkItem", "--parameter", "Quantity"}, 1, {}, {}},
        {{"show", "Get-LarkItem", "--online"},
         0,
         {"https://larkspur.example.org/help/Get-LarkItem\n"},
         {"NAME"}},
        {{"show", "Get-LarkItem", "--html"}, 0, {"<HTML>", "<STRONG>Synopsis</STRONG>"}, {}},
        // An alias opens its command; a provider page has the same views.
        {{"show", "glk"}, 0, {"NAME\n    Get-LarkItem\n"}, {}},
        {{"show", "LarkStore"},
         0,
         {"PROVIDER NAME\n    LarkStore\n", "SYNOPSIS\n    Shows the stockroom as a drive",
          "\nCAPABILITIES\n", "\nTASKS\n"},
         {"REMARKS"}},
        // A VBScript topic, a document and a video.
        {{"show", "split"}, 0, {"Split Function"}, {}},
        {{"show", "Larkspur Inventory Handbook"}, 0, {"Larkspur Inventory Handbook.pdf\n"}, {}},
        {{"show", "Planning a Stocktake"},
         0,
         {"https://videos.larkspur.example.org/planning-a-stocktake\n"},
         {}},
    };
    for (const Case& c : cases) {
        std::string label;
        // The arguments are joined for the trace only; the command gets them as separate strings,
        // so a name with blanks needs no quoting.
        for (const std::string& arg : c.args) label += arg + " ";
        SCOPED_TRACE(label);
        const RunResult run = Pshelp(c.args, Home());
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const char* part : c.present) EXPECT_TRUE(Contains(run.out, part)) << part << run.out;
        for (const char* part : c.absent) EXPECT_FALSE(Contains(run.out, part)) << part << run.out;
        // Piped output is plain text.
        EXPECT_FALSE(Contains(run.out, "\x1b")) << run.out;
    }
}

// Follows a name through its outcomes: an exact topic, a prefix that fits one topic, and a prefix
// that fits several. A single topic is shown with status 0, whereas several are listed with status
// 1, since no page was opened.
TEST_F(CliReader, Show_AboutNamesAsPeopleTypeThem) {
    struct Case {
        const char* typed;
        int status;
        const char* topic;   // the TOPIC of the page shown, or null
        std::size_t listed;  // topics listed when the name fits several
    } cases[] = {
        {"about_Larkspur_Bins", 0, "about_Larkspur_Bins", 0},
        {"Larkspur_Bins", 0, "about_Larkspur_Bins", 0},
        {"ABOUT_LARKSPUR_BINS", 0, "about_Larkspur_Bins", 0},
        {"larkspur_stocktake", 0, "about_Larkspur_Stocktake", 0},
        // An exact topic wins over the topics it begins.
        {"about_larkspur", 0, "about_Larkspur", 0},
        {"Larkspur_Pre", 0, "about_Larkspur_Preferences", 0},
        // A prefix of several topics lists them instead of picking one.
        {"about_Larkspur_", 1, nullptr, 6},
        {"Larkspur_R", 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const RunResult run = Pshelp({"show", c.typed}, Home());
        if (std::string(c.typed) == "Larkspur_R") {
            // One topic begins so (Reports): shown.
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(Contains(run.out, "about_Larkspur_Reports")) << run.out;
            continue;
        }
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.topic != nullptr) {
            // rfind with position 0 matches only at the start, so the page itself must come first
            // in the output. The line end after the name makes the match exact: for
            // "about_larkspur" the output has to begin with "TOPIC\n    about_Larkspur\n", which
            // the page of about_Larkspur_Bins would not do.
            EXPECT_EQ(run.out.rfind(std::string("TOPIC\n    ") + c.topic + "\n", 0), 0u) << run.out;
        } else {
            // The topics go to standard output one to a line, and the note that the name is
            // ambiguous goes to standard error, so the count of lines holds topics alone.
            EXPECT_EQ(run.OutLines().size(), c.listed) << run.out;
            EXPECT_TRUE(Contains(run.err, "names 6 items")) << run.err;
        }
    }
}

// Makes the round trip from lists and search hits back to show: the name that a line prints is
// handed over unchanged and must open something. A new kind of list belongs in the table, or its
// lines go untested.
TEST_F(CliReader, EveryListedAndFoundLineOpensWithShow) {
    // Each entry holds the words that follow "list". Chapters and bookmarks also name the manual
    // or category whose items they list.
    const std::vector<std::vector<std::string>> lists = {
        {"commands"},
        {"providers"},
        {"aliases"},
        {"about"},
        {"modules"},
        {"manuals"},
        {"chapters", "Larkspur Field Guide"},
        {"ebooks"},
        {"quickguides"},
        {"videos"},
        {"categories"},
        {"bookmarks", "Community"},
        {"vbscript"},
    };
    std::size_t opened = 0;
    std::size_t total = 0;
    for (const std::vector<std::string>& list : lists) {
        std::vector<std::string> args{"list"};
        args.insert(args.end(), list.begin(), list.end());
        const RunResult listed = Pshelp(args, Home());
        // A list that fails ends the test at once, because its lines would otherwise be missing
        // from the totals without notice.
        ASSERT_EQ(listed.status, 0) << list[0] << listed.err;
        for (const std::string& line : listed.OutLines()) {
            // The name is the text before the first tab. A line without a tab makes find return
            // npos, and substr then takes the whole line, which is how an alias line such as "glk
            // -- Get-LarkItem" reaches show complete.
            const std::string name = line.substr(0, line.find('\t'));
            SCOPED_TRACE(list[0] + ": " + name);
            const RunResult shown = Pshelp({"show", name}, Home());
            EXPECT_EQ(shown.status, 0) << shown.err;
            EXPECT_FALSE(shown.out.empty());
            // The comparison adds 1 for a line that opened and 0 for one that did not. Since the
            // checks above are not fatal, the loop goes on and reports each line that fails.
            opened += shown.status == 0;
            ++total;
        }
    }
    // A search hit's name is its second field.
    for (const char* text : {"stocktake", "the"}) {
        const RunResult found = Pshelp({"search", text}, Home());
        ASSERT_EQ(found.status, 0) << found.err;
        for (const std::string& line : found.OutLines()) {
            const std::size_t tab = line.find('\t');
            // Takes what lies between the first and the second tab. With tabs at 1 and 6 the name
            // starts at 2 and is 6 - 1 - 1 = 4 characters long.
            const std::string name = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
            SCOPED_TRACE(std::string("search ") + text + ": " + name);
            const RunResult shown = Pshelp({"show", name}, Home());
            EXPECT_EQ(shown.status, 0) << shown.err;
            opened += shown.status == 0;
            ++total;
        }
    }
    EXPECT_EQ(opened, total);
    // Keeps the test from passing on nothing: with empty lists and searches, opened and total
    // would both be 0 and still be equal.
    EXPECT_GT(total, 40u);
}

// Compares the whole output, so a line too many, a missing line or another order fails as much as
// a wrong text does.
TEST_F(CliReader, List_PatternsLongFormAndKindNames) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // the whole output
    } cases[] = {
        {{"list", "commands", "*-LarkBin"}, {"Find-LarkBin", "New-LarkBin"}},
        {{"list", "Command", "get-lark*"}, {"Get-LarkItem"}},
        {{"list", "Alias", "?LB"}, {"flb -- Find-LarkBin", "nlb -- New-LarkBin"}},
        {{"list", "about", "*stock*"},
         {"about_Larkspur_Stocktake\tDescribes how to count the stock and correct the inventory."}},
        {{"list", "commands", "Get-LarkItem", "--long"},
         {"Get-LarkItem\tcommand\tLarkspur.Inventory\tGets the items kept in the stockroom."}},
        {{"list", "providers", "LarkStore", "--long"},
         {"LarkStore\tprovider\tLarkspur.Inventory.dll-Help\tShows the stockroom as a drive: "
          "shelves are folders, bins are folders in them, items are the files."}},
        {{"list", "chapters", "Larkspur Field Guide", "Welc*"}, {"Welcome"}},
    };
    // The cases also fix how patterns and kinds are read. "?LB" gives flb and nlb, so ? stands for
    // one character and letter case is ignored; "Command" and "Alias" work as well as the plural
    // "commands".
    for (const Case& c : cases) {
        // Reads the third argument, so a new case needs at least three or this goes past the end
        // of the vector.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        const RunResult run = Pshelp(c.args, Home());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.OutLines(), c.lines) << run.out;
    }
    // A pattern without matches is a miss with status 1, and the message repeats the pattern as
    // typed.
    const RunResult none = Pshelp({"list", "commands", "Zap-*"}, Home());
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(Contains(none.err, "no commands match 'Zap-*'")) << none.err;

    // A wildcard name for show lists the matches with kind, source and synopsis.
    const RunResult matches = Pshelp({"show", "*-LarkItem"}, Home());
    // A wildcard asks for a list, so five matches are a success here, while the plain prefix
    // about_Larkspur_ in the test above ends with 1 for fitting several topics.
    EXPECT_EQ(matches.status, 0) << matches.err;
    EXPECT_EQ(matches.OutLines().size(), 5u) << matches.out;
    EXPECT_TRUE(Contains(matches.out, "Get-LarkItem\tcommand\tLarkspur.Inventory\tGets the"))
        << matches.out;

    // An empty store says what to do.
    TempFolder empty;
    const RunResult nothing = Pshelp({"list", "commands"}, empty.Path().string());
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(Contains(nothing.err, "import help first")) << nothing.err;
}

// The rough edges of a reader's first minutes: mistyped commands and options, an empty
// store, an item and an about topic of one name, a listed name that holds blanks.
TEST(CliReaderEdges, MistakesAndOddNames) {
    TempFolder folder;
    // The home lies in the same temporary folder as the files to import, but in a folder of its
    // own, apart from them.
    const std::string home = (folder.Path() / "home").string();
    std::filesystem::create_directories(folder.Path() / "about");
    // Two commands are enough for the cases: Stock, which shares its name with the about topic
    // written next, and one whose name holds blanks.
    test_support::WriteBytes(
        folder.Path() / "Stock-help.xml",
        "<?xml version=\"1.0\"?>\n<helpItems schema=\"maml\">"
        "<command:command><command:details><command:name>Stock</command:name>"
        "<maml:description><maml:para>Counts the stock.</maml:para></maml:description>"
        "</command:details></command:command>"
        "<command:command><command:details><command:name>Verb-Noun cmdlet name</command:name>"
        "<maml:description><maml:para>A template.</maml:para></maml:description>"
        "</command:details></command:command></helpItems>\n");
    // With this topic "Stock" fits two items. The command page is the one shown, and the topic is
    // only pointed out on standard error.
    test_support::WriteBytes(
        folder.Path() / "about" / "about_Stock.help.txt",
        "TOPIC\r\n    about_Stock\r\n\r\nSHORT DESCRIPTION\r\n    The stock.\r\n");
    // The first two cases differ only in a second word. "shwo Stock" is read as a command that
    // does not exist and ends with 2; "shwo" alone is taken as a name to look up, so it ends with
    // 1 like any miss and offers the command as a second guess.
    struct Case {
        std::vector<std::string> args;
        bool empty;  // on an empty store
        int status;
        const char* out;  // part of standard output, or ""
        const char* err;  // part of standard error, or ""
    } cases[] = {
        {{"shwo", "Stock"}, false, 2, "", "unknown command 'shwo'; did you mean 'show'?"},
        {{"shwo"}, false, 1, "", "or did you mean the command 'pshelp show'?"},
        {{"show", "Stock", "--ful"}, false, 2, "", "did you mean '--full'?"},
        {{"search", "json"}, true, 1, "", "import help first"},
        {{"show", "Stock"},
         false,
         0,
         "NAME\n    Stock\n",
         "an about topic of that name exists too: pshelp show about_Stock"},
        {{"show", "verb-noun cmdlet NAME"}, false, 0, "NAME\n    Verb-Noun cmdlet name\n", ""},
        {{"show", "Verb-Noun other"}, false, 1, "", "no help found"},
    };
    // Set once the two files are in the home, so the first case that needs them imports them and
    // later cases reuse them.
    bool imported = false;
    // Never imported into, so a case marked empty sees an empty store wherever it stands in the
    // table.
    TempFolder emptyHome;
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& arg : c.args) label += arg + " ";
        SCOPED_TRACE(label);
        if (!c.empty && !imported) {
            // The imports are asserted, since without them the cases below would fail for want of
            // content and hide the cause.
            ASSERT_EQ(Pshelp({"import", (folder.Path() / "Stock-help.xml").string()}, home).status,
                      0);
            ASSERT_EQ(Pshelp({"import-about", (folder.Path() / "about").string()}, home).status, 0);
            imported = true;
        }
        const RunResult run = Pshelp(c.args, c.empty ? emptyHome.Path().string() : home);
        EXPECT_EQ(run.status, c.status) << run.err;
        // An empty part is found at position 0 of any text, so a case that gives "" asks nothing
        // of that stream.
        EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
        EXPECT_TRUE(Contains(run.err, c.err)) << run.err;
    }
}

// Holds suggestions to names that are really close: one missing or wrong letter earns one, and a
// name like none in the catalog gets the plain miss.
TEST_F(CliReader, Misses_SuggestCloseNames) {
    struct Case {
        const char* typed;
        const char* suggestion;  // part of the did-you-mean line, or null
    } cases[] = {
        {"Get-LarkItm", "Get-LarkItem"},
        {"about_Larkspur_Binz", "about_Larkspur_Bins"},
        {"Larkspur_Bin", nullptr},  // a prefix of one topic is that topic
        {"Zyzzyva-Quux", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const RunResult run = Pshelp({"show", c.typed}, Home());
        if (std::string(c.typed) == "Larkspur_Bin") {
            EXPECT_EQ(run.status, 0);
            continue;
        }
        EXPECT_EQ(run.status, 1);
        // A miss writes to standard error only, so a command reading the output through a pipe
        // receives nothing.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, std::string("no help found for '") + c.typed + "'"));
        if (c.suggestion != nullptr) {
            // The name must follow the words directly, so it has to be the first one suggested and
            // not merely somewhere in the line.
            EXPECT_TRUE(Contains(run.err, std::string("did you mean: ") + c.suggestion)) << run.err;
        } else {
            EXPECT_FALSE(Contains(run.err, "did you mean")) << run.err;
        }
    }
}

// On a terminal (a pseudo-terminal that script(1) makes), text goes through $PAGER with
// bold headings and openable web links, and a URL ends its line.
TEST_F(CliReader, Terminal_PagerBoldAndLinks) {
#if !defined(__linux__)
    GTEST_SKIP() << "the options of script(1) differ off Linux";
#endif
    const char* script = "/usr/bin/script";
    // GTEST_SKIP returns from the test, so nothing below runs where script is not installed.
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no " << script;
    // script runs the command on a pseudo-terminal and copies what it prints to its own output,
    // where the test reads it; its log file goes to /dev/null. The pager is a sed that puts PAGED:
    // before each line, which leaves visible proof of the text that passed through it.
    const auto onTerminal = [&](const std::string& command) {
        return test_support::RunInDataHome(script, {"-qc", command, "/dev/null"}, Home(), {},
                                           {{"PAGER", "sed s/^/PAGED:/"}, {"TERM", "xterm"}});
    };
    // The command is parsed by a shell inside script, so the quotes keep a path with blanks in one
    // word.
    const std::string pshelp = "'" + test_support::PshelpPath() + "'";
    const RunResult page = onTerminal(pshelp + " show Get-LarkItem");
    // Mark and bold codes stand on one line, which shows both that the page went through the pager
    // and that the heading was still bold when it did.
    EXPECT_TRUE(Contains(page.out, "PAGED:\x1b[1mSYNOPSIS\x1b[0m")) << page.out;
    // A terminal link opens with the address between "\x1b]8;;" and "\x1b\\" and closes with the
    // same sequence around an empty address. Here only the label "Online version:" lies between
    // the two.
    EXPECT_TRUE(Contains(page.out,
                         "\x1b]8;;https://larkspur.example.org/help/Get-LarkItem\x1b\\"
                         "Online version:\x1b]8;;\x1b\\"))
        << page.out;
    const RunResult video = onTerminal(pshelp + " get video 'Planning a Stocktake'");
    // The whole output is compared, so a PAGED: mark or a link code would fail: get prints the
    // bare address even on a terminal. The "\r" comes from the terminal, which turns each "\n"
    // into "\r\n".
    EXPECT_EQ(video.out, "https://videos.larkspur.example.org/planning-a-stocktake\r\n");
}

// Runs on a home with nothing imported, so the version, the help texts and the check of options
// must all work without a catalog.
TEST(CliReaderUsage, VersionHelpAndViewConflicts) {
    TempFolder home;
    const RunResult version = Pshelp({"--version"}, home.Path().string());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("pshelp ", 0), 0u) << version.out;
    EXPECT_TRUE(Contains(version.out, "library PowerShellHelp ")) << version.out;
    EXPECT_EQ(Pshelp({"help", "--help"}, home.Path().string()).status, 0);
    // A bare name stands for show, so --help after it gives the usage of show and does not look
    // the name up.
    EXPECT_EQ(
        Pshelp({"Get-Thing", "--help"}, home.Path().string()).out.rfind("Usage: pshelp show", 0),
        0u);
    const RunResult empty = Pshelp({"Get-ChildItem"}, home.Path().string());
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(Contains(empty.err, "the catalog is empty; import help first")) << empty.err;
    const RunResult both = Pshelp({"show", "x", "--full", "--examples"}, home.Path().string());
    // On this empty store a lookup would end with 1, as above; status 2 shows that the clash of
    // options is what gets reported.
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(Contains(both.err, "choose one view")) << both.err;
}

}  // namespace
}  // namespace pshelp
