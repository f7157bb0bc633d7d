// Tests of the library collections: folder listings, chapter lists in their encodings,
// bookmark categories and the VBScript topics.
#include <gtest/gtest.h>

#include "library/library_test_util.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::TempContent;
using test_support::Utf16LeWithMark;
using test_support::Utf8;

// Lays out files below a temporary content root and checks what the manager lists from them. The
// fixture gives every test a fresh manager and root, so a test writes its own files first and then
// calls the getters on m_Manager. Two contracts are told apart: the folder listings and the
// VBScript topics append to the array, while the chapter list replaces what it held. All of them
// return the array's size after the call.
class Collections : public TempContent {};

// Converts to UTF-8 so the results can be compared with plain string literals. Entries that were
// in the array before the call are converted as well.
std::vector<std::string> Names(const StringArray& items) {
    std::vector<std::string> names;
    for (const String& item : items) names.push_back(Utf8(item));
    return names;
}

TEST_F(Collections, FolderListingsAppendNamesWithoutTheLastExtension) {
    // Two files share this stem, yet the manual is expected once. The name keeps its inner dot
    // because the last extension alone is cut: Admin.Guide.chapters gives Admin.Guide.
    Write("Manuals/Admin.Guide.chapters", "Intro\n");
    Write("Manuals/Admin.Guide.mht", "");
    Write("Manuals/Other.html", "");
    Write("E-Books/a.pdf", "");
    // The extension matches without regard to case, so b is listed like a and c.
    Write("E-Books/b.PDF", "");
    Write("E-Books/c.pdf", "");
    Write("E-Books/notes.txt", "");
    // A folder is not a book, even when its name ends in .pdf.
    MakeFolder("E-Books/folder.pdf");
    Write("Quick Guides/Card.pdf", "");
    Write("Videos/Intro Clip.url", "[InternetShortcut]\nURL=http://example.invalid/\n");
    // A shortcut is listed by its file name, so one without an address still appears.
    Write("Videos/Keyless.url", "[InternetShortcut]\n");
    // Written before Other.url but expected after it: the names come back sorted, not in the order
    // of creation.
    Write("Shortcuts/Tools/Site.url", "");
    Write("Shortcuts/Tools/Other.url", "");
    Write("Shortcuts/Tools/readme.txt", "");
    // A file directly in Shortcuts is not a category, while the empty folder made next is one.
    Write("Shortcuts/readme.txt", "");
    MakeFolder("Shortcuts/Empty");
    // A folder inside a category shows up neither as a bookmark nor as a category of its own.
    MakeFolder("Shortcuts/Tools/Nested");

    using Getter = int (*)(CPowerShellHelpManager&, StringArray&);
    // The getters are lambdas without captures, which convert to a plain function pointer. That
    // lets the bookmark getter, which also needs a category, fit the same table.
    struct Case {
        const char* what;
        Getter get;
        std::vector<std::string> names;
    } cases[] = {
        {"manuals",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetManuals(a); },
         {"Admin.Guide"}},
        {"ebooks",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetEBooks(a); },
         {"a", "b", "c"}},
        {"quickguides",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetQuickGuides(a); },
         {"Card"}},
        {"videos",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetVideos(a); },
         {"Intro Clip", "Keyless"}},
        {"categories",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetBookmarkCategories(a); },
         {"Empty", "Tools"}},
        {"bookmarks Tools",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetBooksmarks(u"Tools", a); },
         {"Other", "Site"}},
        {"bookmarks missing",
         [](CPowerShellHelpManager& m, StringArray& a) { return m.GetBooksmarks(u"Missing", a); },
         {}},
    };
    for (const Case& c : cases) {
        // The collections append to what the array holds and return its size.
        StringArray items{u"kept 1", u"kept 2"};
        const int count = c.get(*m_Manager, items);
        // The count covers the two entries already there: three e-books give 5, and a missing
        // category gives 2.
        EXPECT_EQ(count, static_cast<int>(2 + c.names.size())) << c.what;
        // Has to stop the test on failure, because the lines below read the first element and step
        // two past the start.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[0], u"kept 1");
        const std::vector<std::string> names = Names(items);
        EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()), c.names) << c.what;
    }
}

// Nothing is written below the root here, so the folders do not exist; each listing leaves the one
// entry alone and returns 1.
TEST_F(Collections, MissingFoldersAppendNothing) {
    StringArray items{u"x"};
    EXPECT_EQ(m_Manager->GetManuals(items), 1);
    EXPECT_EQ(m_Manager->GetEBooks(items), 1);
    EXPECT_EQ(m_Manager->GetQuickGuides(items), 1);
    EXPECT_EQ(m_Manager->GetVideos(items), 1);
    EXPECT_EQ(m_Manager->GetBookmarkCategories(items), 1);
    EXPECT_EQ(m_Manager->GetBooksmarks(u"Tools", items), 1);
    EXPECT_EQ(m_Manager->GetVBScriptItems(items), 1);
    // Must stay the last call: it empties the array even when the chapter file is missing, and the
    // calls above count on the entry being there.
    EXPECT_EQ(m_Manager->GetChapters(u"None", items), 0);
    EXPECT_TRUE(items.empty());
}

TEST_F(Collections, ChapterListsInEveryEncoding) {
    // A line of 5000 characters has to come back whole, neither cut nor split.
    const std::string longLine(5000, 'L');
    // Empty lines are dropped, but a line holding a single blank is kept as an entry.
    const std::vector<std::string> expected = {"Intro", " ", "Part1\\Setup.mht", longLine,
                                               "Caf\xC3\xA9"};
    struct Case {
        const char* name;
        // The four inputs mix the line ends CR LF, LF and CR with files that end with and without
        // one. All must give the same list, so a last line without a line end counts and extra
        // ones at the end add nothing.
        std::string bytes;
    } cases[] = {
        {"ansi-crlf", "Intro\r\n\r\n \r\nPart1\\Setup.mht\r\n" + longLine + "\r\nCaf\xE9\r\n"},
        {"utf8-lf", "\xEF\xBB\xBFIntro\n\n \nPart1\\Setup.mht\n" + longLine + "\nCaf\xC3\xA9"},
        {"utf16le-cr", Utf16LeWithMark(u"Intro\r\r \rPart1\\Setup.mht\r" + String(5000, u'L') +
                                       u"\rCaf\u00E9\r\r")},
        {"utf16be", std::string("\xFE\xFF", 2) +
                        [] {
                            std::string b;
                            for (char16_t c : String(u"Intro\n \nPart1\\Setup.mht\n") +
                                                  String(5000, u'L') + u"\n\nCaf\u00E9\n") {
                                // High byte first, as the mark FE FF announces: U+00E9 is written
                                // as 00 E9.
                                b.push_back(static_cast<char>(c >> 8));
                                b.push_back(static_cast<char>(c & 0xFF));
                            }
                            return b;
                        }()},
    };
    for (const Case& c : cases) {
        Write(std::string("Manuals/") + c.name + ".chapters", c.bytes);
        // The old entry must be gone afterwards, which the comparison of the full list checks.
        StringArray items{u"dropped"};
        EXPECT_EQ(m_Manager->GetChapters(text::Utf8ToUtf16(c.name), items),
                  static_cast<int>(expected.size()))
            << c.name;
        EXPECT_EQ(Names(items), expected) << c.name;
    }
}

TEST_F(Collections, VBScriptItemsAreTheTitlesOfIndexLines) {
    Write("VBScript/PSHelp.idx",
          "Abs Function@@#@@Abs@@#@@html\\abs.htm\r\n"
          "no separator here\r\n"
          "\r\n"
          "@@#@@empty title@@#@@x.htm\n"
          "Array Function@@#@@Array@@#@@E:\\pages\\array.htm");
    StringArray items;
    // Of five lines, the empty one and the one without a separator are skipped. A line that starts
    // with the separator still counts, with an empty title, which makes three.
    EXPECT_EQ(m_Manager->GetVBScriptItems(items), 3);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Abs Function", "", "Array Function"}));
}

}  // namespace
}  // namespace pshelp
