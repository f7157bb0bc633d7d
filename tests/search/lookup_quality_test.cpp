// The ranked lookup on the real help corpus: what a reader types, and the item that must
// come first or among the first three.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "pshelp/PowerShellHelpManager.h"
#include "support/corpus.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;

// The corpus brings no alias table; these lines are the usual built-in aliases.
constexpr char kAliasTable[] =
    "gci Get-ChildItem\ndir Get-ChildItem\nls Get-ChildItem\ncd Set-Location\n"
    "ft Format-Table\n? Where-Object\n% ForEach-Object\nicm Invoke-Command\n";

// The test builds a complete help content from the corpus, then asks for each row and reports
// every miss. A missing corpus or an import without pages skips the test, because the rows would
// then fail without saying anything about the ranking.
TEST(LookupQuality, CorpusQueriesFindTheirItem) {
    const std::filesystem::path corpus = PSHELP_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus / "maml")) GTEST_SKIP() << "no corpus at " << corpus;
    // Declared before the manager, so the private data folder is in place when the manager is
    // built and outlives it at the end of the test.
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    test_support::ImportCorpus(manager, corpus);
    {
        // The inner block closes the stream, which flushes the table to disk before Init is
        // called. Without it the alias rows such as "gci" could meet an empty or partial file.
        std::ofstream aliases(
            test_support::FsPath(manager.ContentRoot()) / "PowerShell" / "Alias.table",
            std::ios::binary);
        aliases << kAliasTable;
    }
    // Called after the import and the alias table are written, so that both are there for it to
    // load.
    manager.Init();
    StringArray commands;
    if (manager.GetCmdLets(commands) == 0) GTEST_SKIP() << "the import gave no pages";

    // The table mixes kinds of query on purpose: a change of the ranking that helps one group,
    // such as misspellings, can push down the wanted item of another.
    struct Row {
        const char16_t* query;
        const char16_t* item;
        std::size_t within;  // 1: must come first; 3: among the first three
    } rows[] = {
        // Exact names in any case, and nouns.
        {u"get-childitem", u"Get-ChildItem", 1},
        {u"GET-ITEM", u"Get-Item", 1},
        {u"set-location", u"Set-Location", 1},
        {u"Invoke-Sqlcmd", u"Invoke-Sqlcmd", 1},
        {u"Set-PSReadLineOption", u"Set-PSReadlineOption", 1},
        {u"ChildItem", u"Get-ChildItem", 1},
        {u"ExecutionPolicy", u"Get-ExecutionPolicy", 3},
        {u"Item", u"New-Item", 3},
        {u"select", u"Select-Object", 3},
        {u"measure", u"Measure-Object", 3},
        // About topics by theme.
        {u"pipelines", u"about_Pipelines", 1},
        {u"pipeline", u"about_Pipelines", 1},
        {u"arrays", u"about_Arrays", 1},
        {u"about_arrays", u"about_Arrays", 1},
        {u"redirection", u"about_Redirection", 1},
        {u"splatting", u"about_Splatting", 1},
        {u"wildcards", u"about_Wildcards", 1},
        {u"profiles", u"about_Profiles", 1},
        {u"providers", u"about_Providers", 1},
        {u"variables", u"about_Variables", 1},
        {u"modules", u"about_Modules", 1},
        {u"functions", u"about_Functions", 1},
        {u"operators", u"about_Operators", 1},
        {u"foreach", u"about_ForEach", 1},
        {u"Pester", u"about_Pester", 1},
        {u"PSReadLine", u"about_PSReadLine", 3},
        // Parameters.
        {u"-ComputerName", u"Invoke-Command", 1},
        {u"ComputerName", u"Invoke-Command", 1},
        // Aliases.
        {u"gci", u"Get-ChildItem", 1},
        {u"dir", u"Get-ChildItem", 1},
        {u"cd", u"Set-Location", 1},
        {u"ft", u"Format-Table", 1},
        {u"?", u"Where-Object", 1},
        {u"%", u"ForEach-Object", 1},
        // Misspellings.
        {u"Get-ChildItm", u"Get-ChildItem", 1},
        {u"Invok-Command", u"Invoke-Command", 1},
        {u"about_Pipline", u"about_Pipelines", 1},
        {u"Get-Procss", u"Get-Process", 1},
        {u"Get-Servce", u"Get-Service", 1},
        {u"Stop-Proces", u"Stop-Process", 1},
        {u"Where-Objet", u"Where-Object", 1},
        {u"about_Arays", u"about_Arrays", 1},
        {u"about_Hash_Tabels", u"about_Hash_Tables", 1},
        // Several words.
        {u"comparison operators", u"about_Comparison_Operators", 1},
        {u"hash table", u"about_Hash_Tables", 1},
        {u"regular expression", u"about_Regular_Expressions", 1},
        {u"script block", u"about_Script_Blocks", 1},
        {u"advanced functions", u"about_Functions_Advanced", 1},
        {u"environment variable", u"about_Environment_Variables", 1},
        {u"sort objects", u"Sort-Object", 1},
        {u"format table", u"Format-Table", 1},
        {u"copy file", u"Copy-Item", 3},
        {u"out file", u"Out-File", 1},
        {u"execution policy", u"about_Execution_Policies", 3},
        {u"remote session", u"Enter-PSSession", 3},
        {u"scheduled job", u"Start-Job", 3},
        {u"background job", u"Start-Job", 3},
    };
    // Only the rows that ask for first place have counters of their own. The figures for the top
    // three come from subtraction, so a row with any other value of within would be counted among
    // them.
    std::size_t met = 0, firstRows = 0, firstMet = 0;
    for (const Row& row : rows) {
        // The row's own limit is passed to Lookup, so finding the item anywhere in the hits is
        // enough. With within 1 the single hit must be the item; with 3 its place among the three
        // does not matter.
        const LookupResult found = manager.Lookup(row.query, row.within);
        const bool ok =
            std::any_of(found.hits.begin(), found.hits.end(), [&](const LookupHit& hit) {
                // Names differing only in case name one item (one file on
                // Windows), and which spelling an import keeps is not the point.
                return text::ToUpper(hit.name) == text::ToUpper(String(row.item));
            });
        met += ok ? 1 : 0;
        if (row.within == 1) {
            ++firstRows;
            firstMet += ok ? 1 : 0;
        }
        std::string got;
        for (const LookupHit& hit : found.hits) got += " " + text::Utf16ToUtf8(hit.name);
        // An expectation, not an assertion, so one miss does not hide the rows after it. The
        // message lists the names that came instead, in ranked order.
        EXPECT_TRUE(ok) << text::Utf16ToUtf8(row.query) << ": wanted "
                        << text::Utf16ToUtf8(row.item) << " within " << row.within << ", got"
                        << got;
    }
    // The summary is printed even when every row is met, which lets two runs be compared by their
    // counts.
    const std::size_t total = sizeof(rows) / sizeof(rows[0]);
    std::cout << "lookup quality: " << met << " of " << total << " rows met (first place "
              << firstMet << " of " << firstRows << ", top three " << met - firstMet << " of "
              << total - firstRows << ")\n";

    // A parameter query puts commands with that parameter first; the finder lists them all.
    const LookupResult literal = manager.Lookup(u"-LiteralPath", 5);
    // An assertion, because the next line reads the first hit and must not run on an empty list.
    ASSERT_FALSE(literal.hits.empty());
    // The leading dash marks the query as a parameter name, so the best hit must have matched in
    // that field and not in a name or other text.
    EXPECT_EQ(literal.hits[0].field, LookupField::Parameter);
    // The finder takes the parameter name without the dash. The wanted command is looked for
    // anywhere in the list, as its place is not fixed here.
    const std::vector<LookupHit> withLiteral = manager.FindParameter(u"LiteralPath");
    EXPECT_TRUE(std::any_of(withLiteral.begin(), withLiteral.end(),
                            [](const LookupHit& hit) { return hit.name == u"Get-ChildItem"; }));
    // A word found nowhere suggests names instead.
    const LookupResult none = manager.Lookup(u"Qxzv-Wqqyt", 20);
    // The limit of 20 leaves plenty of room for weak matches, yet the hits must stay empty:
    // tolerance for misspellings must not stretch to a word that resembles nothing.
    EXPECT_TRUE(none.hits.empty());
}

}  // namespace
}  // namespace pshelp
