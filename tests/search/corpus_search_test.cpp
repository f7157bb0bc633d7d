// The help search over pages imported from the real help corpus: it finds what a reader
// sees on the pages and nothing of their markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/corpus.h"
#include "support/data_home.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;

TEST(CorpusSearch, FindsVisibleTextAndNoMarkup) {
    const std::filesystem::path corpus = PSHELP_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus / "maml")) GTEST_SKIP() << "no corpus at " << corpus;
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    test_support::ImportCorpus(manager, corpus);
    StringArray commands;
    if (manager.GetCmdLets(commands) == 0) GTEST_SKIP() << "the import gave no pages";

    struct Case {
        const char16_t* text;
        int matchCase;
        bool found;
    } cases[] = {
        // Markup of the page frame (the word "indented" itself occurs in some help texts).
        {u"FONT-FAMILY", 0, false}, {u"padding-left", 0, false}, {u"QuendraHelp", 0, false},
        {u"BASEFONT", 0, false},    {u"CLASS=", 0, false},       {u"text-decoration", 0, false},
        {u"pipeline", 0, true},     {u"Synopsis", 0, true},
    };
    for (const Case& c : cases) {
        const int hits = manager.Search(c.text, c.matchCase, 0, 1, 1, 0, 0);
        EXPECT_EQ(hits > 0, c.found) << text::Utf16ToUtf8(c.text) << ": " << hits << " hits";
    }
    // Every page hit names its page by its title, a catalog name.
    const int hits = manager.Search(u"pipeline", 0, 0, 0, 1, 0, 0);
    ASSERT_GT(hits, 0);
    StringArray providers;
    manager.GetProviderHelp(providers);
    for (int i = 0; i < hits; ++i) {
        const String entry = manager.GetSearchResultEntry(i);
        const bool known = std::find(commands.begin(), commands.end(), entry) != commands.end() ||
                           std::find(providers.begin(), providers.end(), entry) != providers.end();
        EXPECT_TRUE(known) << text::Utf16ToUtf8(entry);
    }
}

}  // namespace
}  // namespace pshelp
