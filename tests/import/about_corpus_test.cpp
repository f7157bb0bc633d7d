// about_corpus_test.cpp: the production converter against the reference on every real about
// topic of the corpus, and on a 5 MB topic.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "import/about_converter.h"
#include "import/about_import.h"
#include "import/about_linking.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::Utf8;
namespace fs = std::filesystem;

// The trimmed texts of every <command:name> element of the corpus's MAML files.
StringArray CorpusCommandNames(const fs::path& mamlFolder) {
    StringArray names;
    const std::string open = "<command:name>";
    const std::string close = "</command:name>";
    for (const auto& entry : fs::recursive_directory_iterator(mamlFolder)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test_support::ReadBytes(entry.path());
        for (std::size_t at = bytes.find(open); at != std::string::npos;
             at = bytes.find(open, at + 1)) {
            const std::size_t start = at + open.size();
            const std::size_t end = bytes.find(close, start);
            // No closing tag up to the end of the file means none for later opening tags either,
            // so the rest of the file is dropped.
            if (end == std::string::npos) break;
            std::string name = bytes.substr(start, end - start);
            // A name of nothing but blanks is emptied here, because the search gives npos and
            // erase then takes everything. The next line gets npos plus 1, which is 0, and the
            // empty name is not added.
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            if (!name.empty()) names.push_back(text::Utf8ToUtf16(name));
        }
    }
    return names;
}

std::vector<fs::path> CorpusAboutFiles(const fs::path& aboutFolder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(aboutFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting settles which file gets which title flag in
    // the corpus test.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AboutCorpusTest, Production_EqualsReference_OnEveryCorpusTopic) {
    const fs::path corpus = PSHELP_CORPUS_DIR;
    if (!fs::is_directory(corpus / "about") || !fs::is_directory(corpus / "maml" / "pspy")) {
        GTEST_SKIP() << "corpus not found at " << corpus;
    }
    PrivateDataHome home;
    CHelpImporter importer;
    // The commands the about topics talk about most; the benchmark compares the two linkers
    // on the full list of the corpus's commands.
    StringArray names = CorpusCommandNames(corpus / "maml" / "pspy");
    const std::vector<fs::path> files = CorpusAboutFiles(corpus / "about");
    // Topics link to one another too, so the names from their paths join the commands.
    for (const fs::path& file : files) {
        names.push_back(platform::PathTitle(test_support::WidePath(file)));
    }
    // The order decides which of two overlapping names claims the text, so both converters must
    // see the same one. Sorting therefore comes before the linker is built from the list.
    SortKnownNames(names);
    ASSERT_GT(names.size(), 300u);
    const CAboutLinker linker(names);
    // With a linker that falls back on the reference, the two pages would agree without proving
    // anything.
    ASSERT_FALSE(linker.UsesReference(String()));

    std::size_t links = 0;
    int titleFlag = 0;
    for (const fs::path& file : files) {
        // Files get flag 1 and 0 in turn, starting with 1, so one pass over the corpus compares
        // both sources of the title.
        titleFlag = 1 - titleFlag;
        CTextFileRead reader;
        ASSERT_TRUE(reader.Open(test_support::WidePath(file))) << file;
        String text;
        ASSERT_TRUE(reader.LoadWholeText(text)) << file;
        String production = text;
        ConvertAboutText(importer, production, linker, titleFlag);
        String reference = text;
        ConvertAboutTextReference(importer, reference, names, titleFlag);
        // A plain truth check keeps a failure down to the file name, where ASSERT_EQ would print
        // both whole pages.
        ASSERT_TRUE(production == reference) << file;
        for (std::size_t at = production.find(u"<a href="); at != String::npos;
             at = production.find(u"<a href=", at + 1)) {
            ++links;
        }
    }
    EXPECT_GT(links, 1000u);  // the corpus really exercises the linking
}

TEST(AboutCorpusTest, FiveMegabyteTopic_EqualsReference) {
    PrivateDataHome home;
    CHelpImporter importer;
    const String paragraph =
        u"    The quick brown fox, \u201Cnamed\u201D Get-Thing\u2026 jumps over the lazy dog & "
        u"its friend \u00e9mile; none (here) links, https:// is not linked.\r\n";
    String text = u"TOPIC\r\n    about_Big\r\n\r\nSHORT DESCRIPTION\r\n    A big one.\r\n";
    // 2.5 million UTF-16 code units: 5 MB of text, with a few links on the way.
    for (int i = 0; text.size() < 2500000; ++i) {
        // A paragraph has 132 characters, so the loop runs about 18,900 times and adds the line
        // with links 19 times, at i = 0, 1000 and so on up to 18,000.
        text += paragraph;
        if (i % 1000 == 0) text += u"    Get-Thing about_Other http://x.y/z\r\n\r\n";
    }
    text += u"    Get-Thing about_Big about_Big.help(see http://end.\r\n";
    const StringArray names = {u"about_Other", u"about_Big", u"Get-Thing", u"Thing"};
    String production = text;
    ConvertAboutText(importer, production, names, 1);
    String reference = text;
    ConvertAboutTextReference(importer, reference, names, 1);
    EXPECT_TRUE(production == reference);
    EXPECT_NE(production.find(u"<TITLE>about_Big</TITLE>"), String::npos);
    // The name in the last line runs on through .help and stops before the parenthesis. It is
    // linked although about_Big alone is the page's own topic.
    EXPECT_NE(production.find(u"<a href=\"QuendraHelp://about_Big.help\">about_Big.help</a>("),
              String::npos);
}

}  // namespace
}  // namespace pshelp
