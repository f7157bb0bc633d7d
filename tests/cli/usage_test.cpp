// usage_test.cpp: command-line faults give one line and a hint on standard error and exit
// status 2; every command has its help with examples.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::ContentRootOf;
using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;

// Starts pshelp as a child program with good and bad command lines and checks its exit status,
// standard output and standard error. Each test gives its runs a fresh temporary folder as the
// data home, so nothing is stored there when a lookup begins. The statuses form a scale: 0 for
// help, 1 for a well-formed request that fails in the empty home, 2 for a command line that is
// refused. The fault table below pairs arguments with their message and hint, and the later tests
// use the same statuses to prove how an argument was read.
TEST(CliUsage, FaultsGiveOneLineAndAHint_Exit2) {
    struct Case {
        std::vector<std::string> args;
        // Looked for anywhere in the line, so the wording around it may change without breaking
        // the row.
        const char* message;  // part of the first line
        // Compared as a whole, so it also fixes which command's help is offered: the row starting
        // with the bare word "x" expects the hint of show.
        const char* hint;     // the second line
    } cases[] = {
        {{}, "no command given", "try 'pshelp --help'"},
        {{"--verbose"}, "unknown option '--verbose'", "try 'pshelp --help'"},
        // A word that is no command, with an argument after it, is a mistyped command.
        {{"serach", "stocktake"}, "unknown command 'serach'", "try 'pshelp --help'"},
        {{"help", "frobnicate"}, "not a command", "try 'pshelp --help'"},
        {{"import"}, "missing argument", "try 'pshelp import --help'"},
        {{"import", "a.xml", "--force"}, "unknown option '--force'", "try 'pshelp import --help'"},
        {{"import-about"}, "missing argument", "try 'pshelp import-about --help'"},
        {{"import-about", "a", "b"}, "unexpected argument 'b'", "try 'pshelp import-about --help'"},
        {{"import-tree"}, "missing argument", "try 'pshelp import-tree --help'"},
        {{"list"}, "missing argument", "try 'pshelp list --help'"},
        {{"list", "widgets"}, "unknown list kind 'widgets'", "try 'pshelp list --help'"},
        {{"list", "chapters"}, "pshelp list chapters MANUAL", "try 'pshelp list --help'"},
        {{"list", "commands", "Get-*", "extra"}, "a pattern, no more", "try 'pshelp list --help'"},
        {{"module"}, "missing argument", "try 'pshelp module --help'"},
        {{"get", "command"}, "pshelp get TYPE NAME", "try 'pshelp get --help'"},
        {{"get", "gadget", "x"}, "unknown item type 'gadget'", "try 'pshelp get --help'"},
        {{"get", "99999999999", "x"}, "unknown item type", "try 'pshelp get --help'"},
        {{"get", "2", "x", "--txt"}, "unknown option '--txt'", "try 'pshelp get --help'"},
        {{"get", "2", "x", "--text=yes"}, "takes no value", "try 'pshelp get --help'"},
        {{"search"}, "missing argument", "try 'pshelp search --help'"},
        {{"search", ""}, "search text is empty", "try 'pshelp search --help'"},
        {{"search", "x", "--case", "--case"}, "given twice", "try 'pshelp search --help'"},
        {{"find", "x"}, "missing argument", "try 'pshelp find --help'"},
        {{"find", "x", "dir", "*", "more"},
         "unexpected argument 'more'",
         "try 'pshelp find --help'"},
        {{"note", "get", "2"}, "missing argument", "try 'pshelp note --help'"},
        {{"note", "erase", "2", "x"}, "unknown note action 'erase'", "try 'pshelp note --help'"},
        {{"note", "get", "thing", "x"}, "unknown item type 'thing'", "try 'pshelp note --help'"},
        {{"root", "extra"}, "unexpected argument 'extra'", "try 'pshelp root --help'"},
        {{"demo", "--data-home"}, "needs a value", "try 'pshelp demo --help'"},
        {{"completion", "tcsh"}, "no completion for the shell 'tcsh'",
         "try 'pshelp completion --help'"},
#if !defined(_WIN32)
        // Windows passes arguments as UTF-16: bytes that are not UTF-8 cannot reach pshelp.
        {{"get", "2", "\xC3("}, "not valid UTF-8", "try 'pshelp get --help'"},
#endif
        {{"get", "8", "x"}, "unknown item type '8'", "try 'pshelp get --help'"},
        {{"get", "2", "x", "-Text"}, "did you mean '--text'?", "try 'pshelp get --help'"},
        {{"show", "x", "-examples"}, "did you mean '--examples'?", "try 'pshelp show --help'"},
        {{"x", "--full", "--html"}, "choose one view", "try 'pshelp show --help'"},
    };
    TempFolder home;
    for (const Case& c : cases) {
        std::string label;
        // Each argument is followed by a blank, so an empty argument shows as a doubled blank, and
        // the row without arguments has an empty label.
        for (const std::string& arg : c.args) label += arg + " ";
        SCOPED_TRACE(label);
        const RunResult run = Pshelp(c.args, home.Path().string());
        EXPECT_EQ(run.status, 2);
        // Faults must leave standard output empty, so that a pipe never receives an error as if it
        // were a result.
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> lines = run.ErrLines();
        ASSERT_EQ(lines.size(), 2u) << run.err;
        // With start position 0, rfind can match only at the very beginning, so this tests for a
        // prefix.
        EXPECT_EQ(lines[0].rfind("pshelp: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], c.hint);
    }
}

TEST(CliUsage, EveryCommandHasHelpWithExamples) {
    // Kept by hand: a command's help is checked here only when its name is in this list.
    const char* commands[] = {"import", "import-about", "import-tree", "list", "module", "show",
                              "get",    "search",       "find",        "note", "root",   "demo"};
    TempFolder home;
    const RunResult overview = Pshelp({"--help"}, home.Path().string());
    EXPECT_EQ(overview.status, 0);
    EXPECT_EQ(overview.err, "");
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // The line feed and two blanks tie the name to the start of a row, and the blank after it
        // keeps "import" from being satisfied by "import-about".
        EXPECT_NE(overview.out.find(std::string("\n  ") + command + " "), std::string::npos);
        // The third form shows that -h wins over the check of arguments: "root x -h" gives help,
        // though "root extra" alone is a fault. The first element spells out its type because the
        // bare braces after it give the loop nothing to deduce one from.
        for (const std::vector<std::string>& args : {std::vector<std::string>{command, "--help"},
                                                     {"help", command},
                                                     {command, "x", "-h"}}) {
            const RunResult run = Pshelp(args, home.Path().string());
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind(std::string("Usage: pshelp ") + command, 0), 0u) << run.out;
            EXPECT_NE(run.out.find("Example"), std::string::npos);
        }
    }
    // Help asks nothing of the content store.
    EXPECT_FALSE(std::filesystem::exists(ContentRootOf(home.Path().string())));
}

TEST(CliUsage, GetHelpListsTheTypeNames) {
    TempFolder home;
    const RunResult run = Pshelp({"get", "--help"}, home.Path().string());
    for (const char* name : {"about", "command", "vbscript", "item", "ebook", "quickguide",
                             "bookmark", "alias", "manual", "chapter", "video", "any"}) {
        // The blanks on both sides make the name a whole entry of the list rather than a word
        // inside a description.
        EXPECT_NE(run.out.find(std::string("  ") + name + " "), std::string::npos) << name;
    }
    // The codes that only notes use are listed by the note command.
    EXPECT_EQ(run.out.find("  path "), std::string::npos);
    // The same search that must fail in the help of get must succeed here, so a change of the
    // list's layout cannot let the check above pass unnoticed.
    EXPECT_NE(Pshelp({"note", "--help"}, home.Path().string()).out.find("  path "),
              std::string::npos);
}

TEST(CliUsage, DoubleDashEndsOptions) {
    // "--text" after "--" is the item's name, not the option; a single-dash word such as a
    // parameter name is always an argument.
    TempFolder home;
    // Were "--text" taken as the option, the name would be missing and the status 2, as for "get
    // command" in the fault table. Status 1 means the lookup ran.
    const RunResult named = Pshelp({"get", "command", "--", "--text"}, home.Path().string());
    EXPECT_EQ(named.status, 1) << named.err;
    EXPECT_NE(named.err.find("'--text'"), std::string::npos);
    // "-Bin" is the text to search for, while "--pages" is still read as an option; refusing
    // either would give 2.
    const RunResult dash = Pshelp({"search", "-Bin", "--pages"}, home.Path().string());
    EXPECT_EQ(dash.status, 1) << dash.err;
}

// Arguments reach pshelp as they were given, blanks, quotes and backslashes included: the
// way a child's command line is built on Windows must not change them.
TEST(CliUsage, ArgumentsArriveUnchanged) {
    // The root command takes no argument and quotes the one it refuses, which makes its fault
    // message an echo of what arrived.
    TempFolder home;
    // Backslashes before a quote or at the end of an argument are the hard cases, since Windows
    // command-line parsing treats them specially just before a double quote. The list holds C
    // strings, so each round builds its own std::string.
    for (const std::string arg : {"two words", "say \"hi\"", "end\\", "dir\\ with\\\\\"quote",
                                  "\\\\server\\share", "tab\there", "caf\xC3\xA9"}) {
        SCOPED_TRACE(arg);
        const RunResult run = Pshelp({"root", arg}, home.Path().string());
        EXPECT_EQ(run.status, 2);
        // The whole line is compared, so one lost or added character fails. If there is no line,
        // at() throws and the test fails instead of reading past the end.
        EXPECT_EQ(run.ErrLines().at(0),
                  "pshelp: unexpected argument '" + arg + "' for 'pshelp root'");
    }
}

}  // namespace
}  // namespace pshelp
