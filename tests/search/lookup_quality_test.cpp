// The ranked lookup on the real help corpus: every row of the quality table
// (lookup_quality_rows.h) met, and the parameter finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "pshelp/PowerShellHelpManager.h"
#include "search/lookup_quality_rows.h"
#include "support/corpus.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;

using lookup_quality::kAliasTable;
using lookup_quality::kRows;
using lookup_quality::Row;

TEST(LookupQuality, CorpusQueriesFindTheirItem) {
    const std::filesystem::path corpus = PSHELP_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus / "maml")) GTEST_SKIP() << "no corpus at " << corpus;
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    test_support::ImportCorpus(manager, corpus);
    {
        std::ofstream aliases(
            test_support::FsPath(manager.ContentRoot()) / "PowerShell" / "Alias.table",
            std::ios::binary);
        aliases << kAliasTable;
    }
    manager.Init();
    StringArray commands;
    if (manager.GetCmdLets(commands) == 0) GTEST_SKIP() << "the import gave no pages";

    std::size_t met[std::size(lookup_quality::kCategories)] = {};
    std::size_t rows[std::size(lookup_quality::kCategories)] = {};
    for (const Row& row : kRows) {
        const LookupResult found = manager.Lookup(row.query, row.within);
        const bool ok =
            std::any_of(found.hits.begin(), found.hits.end(), [&](const LookupHit& hit) {
                // Names differing only in case name one item (one file on
                // Windows), and which spelling an import keeps is not the point.
                return text::ToUpper(hit.name) == text::ToUpper(String(row.item));
            });
        const auto category = static_cast<std::size_t>(row.category);
        ++rows[category];
        met[category] += ok ? 1 : 0;
        std::string got;
        for (const LookupHit& hit : found.hits) got += " " + text::Utf16ToUtf8(hit.name);
        EXPECT_TRUE(ok) << text::Utf16ToUtf8(row.query) << ": wanted "
                        << text::Utf16ToUtf8(row.item) << " within " << row.within << ", got"
                        << got;
    }
    std::cout << "lookup quality, rows met:";
    for (lookup_quality::Category category : lookup_quality::kCategories) {
        const auto c = static_cast<std::size_t>(category);
        std::cout << " " << lookup_quality::CategoryName(category) << " " << met[c] << "/"
                  << rows[c] << ";";
    }
    std::cout << "\n";

    // A parameter query puts commands with that parameter first; the finder lists them all.
    const LookupResult literal = manager.Lookup(u"-LiteralPath", 5);
    ASSERT_FALSE(literal.hits.empty());
    EXPECT_EQ(literal.hits[0].field, LookupField::Parameter);
    const std::vector<LookupHit> withLiteral = manager.FindParameter(u"LiteralPath");
    EXPECT_TRUE(std::any_of(withLiteral.begin(), withLiteral.end(),
                            [](const LookupHit& hit) { return hit.name == u"Get-ChildItem"; }));
    // A word found nowhere suggests names instead.
    const LookupResult none = manager.Lookup(u"Qxzv-Wqqyt", 20);
    EXPECT_TRUE(none.hits.empty());
}

}  // namespace
}  // namespace pshelp
