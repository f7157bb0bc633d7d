// Tests of the plain-text file search: the matching rules, the order and form of the
// result paths, the index rules, and that the byte shortcuts find exactly the files the
// reader's text gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/platform.h"
#include "pshelp/SearchFiles.h"
#include "pshelp/errors.h"
#include "support/bytes.h"
#include "support/file_system.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/words.h"
#include "textio/file_info_array.h"
#include "textio/text_file.h"

namespace pshelp {
namespace {

using test_support::TempFolder;
using test_support::Utf16BeWithMark;
using test_support::Utf16Le;
using test_support::Utf16LeWithMark;
using test_support::Utf32BeWithMark;
using test_support::Utf32LeWithMark;
using test_support::Utf8;
using test_support::WithNativeSeparators;

// Exposes the protected stristr.
class SearchFilesProbe : public CSearchFiles {
  public:
    using CSearchFiles::stristr;
};

// File names (relative, with '/') of every result, in result order.
std::vector<std::string> Results(CSearchFiles& search, int count, const TempFolder& tree) {
    // Entries are fetched by index from 0 up to the count that Search returned, so the names keep
    // the order of the results and a test can compare them as a list or as a set.
    std::vector<std::string> names;
    const std::string root = test_support::Utf8Path(tree.Path());
    for (int i = 0; i < count; ++i) {
        std::string path = Utf8(search.GetSearchResultEntry(i));
        // The root is cut off only where the path starts with it. A result with another beginning
        // stays whole, so it fails the comparison instead of passing as a relative name.
        if (path.compare(0, root.size(), root) == 0) path = path.substr(root.size());
        std::replace(path.begin(), path.end(), '\\', '/');
        while (!path.empty() && path[0] == '/') path.erase(0, 1);
        names.push_back(path);
    }
    return names;
}

// The rows run over one small tree, and the pattern *.txt must keep other.dat out although its
// text holds "log". A whole-word search judges only the first occurrence: underscore.txt holds a
// free-standing "log" at its end, but the "log" of "log_x" comes first and is no whole word, so
// the file is missing from the second row. The hyphen in "write-log" does end a word, so
// hyphen.txt is found there.
TEST(SearchFiles, MatchingRules) {
    TempFolder tree;
    tree.Write("catalog.txt", "the catalog of things");
    tree.Write("hyphen.txt", "please write-log done");
    tree.Write("underscore.txt", "log_x first, then log alone");
    tree.Write("start.txt", "log at the start");
    tree.Write("end.txt", "at the end: log");
    tree.Write("cafes.txt",
               "caf\xC3\xA9s and \xC3\x89"
               "caf\xC3\xA9");
    tree.Write("cafe.txt", "un caf\xC3\xA9.");
    tree.Write("upper.txt", "LOG IN CAPITALS");
    tree.Write("other.dat", "log in a file the pattern leaves out");
    struct Case {
        const char16_t* text;
        int matchCase;
        int wholeWord;
        std::set<std::string> files;
    } cases[] = {
        {u"Log",
         0,
         0,
         {"catalog.txt", "hyphen.txt", "underscore.txt", "start.txt", "end.txt", "upper.txt"}},
        {u"log", 0, 1, {"hyphen.txt", "start.txt", "end.txt", "upper.txt"}},
        {u"Log", 1, 0, {}},
        {u"LOG", 1, 1, {"upper.txt"}},
        {u"caf\u00E9", 1, 1, {"cafe.txt"}},
        {u"CAF\u00C9", 0, 0, {"cafes.txt", "cafe.txt"}},
        {u"l", 1, 0, {"catalog.txt", "hyphen.txt", "underscore.txt", "start.txt", "end.txt"}},
        {u"a text much longer than any of the files in this folder, so it cannot occur", 0, 0, {}},
    };
    for (const Case& c : cases) {
        CSearchFiles search;
        const int count = search.Search(c.text, tree.Wide(), u"*.txt", c.matchCase, c.wholeWord);
        const std::vector<std::string> found = Results(search, count, tree);
        // Compared as sets, since only the choice of files matters here; the order has its own
        // test.
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.files)
            << Utf8(c.text) << " case " << c.matchCase << " word " << c.wholeWord;
    }
}

// With matchCase the empty text is found at position 0 of each file, even an empty one. The
// whole-word rule then looks at what follows: "word first" begins with a letter and drops out,
// while " blank first" and the empty files stay. Without matchCase an empty text finds nothing, in
// line with stristr, which returns null for an empty needle.
TEST(SearchFiles, EmptyTextMatchesEveryFileOnlyWithMatchCase) {
    TempFolder tree;
    tree.Write("empty.txt", "");
    tree.Write("word.txt", "word first");
    tree.Write("blank.txt", " blank first");
    tree.Write("sub/dangling.txt", "");
    if (test_support::HasSymbolicLinks()) {  // else it stays an empty file, found alike
        // The placeholder has to go first, because create_symlink fails when the path already
        // exists. The link's target is never made, so the search must treat a file it cannot open
        // as one with empty text.
        std::filesystem::remove(tree.Path("sub/dangling.txt"));
        std::filesystem::create_symlink(tree.Path("nowhere"), tree.Path("sub/dangling.txt"));
    }
    struct Case {
        int matchCase;
        int wholeWord;
        std::set<std::string> files;
    } cases[] = {
        {1, 0, {"empty.txt", "word.txt", "blank.txt", "sub/dangling.txt"}},
        {1, 1, {"empty.txt", "blank.txt", "sub/dangling.txt"}},
        {0, 0, {}},
        {0, 1, {}},
    };
    for (const Case& c : cases) {
        CSearchFiles search;
        const int count = search.Search(u"", tree.Wide(), u"*.txt", c.matchCase, c.wholeWord);
        const std::vector<std::string> found = Results(search, count, tree);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.files)
            << "case " << c.matchCase << " word " << c.wholeWord;
    }
}

// The subfolders of a folder are searched before its own files, at each level, so the deepest hit
// comes first: sub/deeper/c.txt, sub/b.txt, a.txt.
TEST(SearchFiles, SubFoldersComeFirstAndPathsKeepTheFolderAsGiven) {
    TempFolder tree;
    tree.Write("a.txt", "hit");
    tree.Write("sub/b.txt", "hit");
    tree.Write("sub/deeper/c.txt", "hit");
    CSearchFiles search;
    ASSERT_EQ(search.Search(u"hit", tree.Wide(), u"*", 1, 0), 3);
    EXPECT_EQ(Results(search, 3, tree),
              (std::vector<std::string>{"sub/deeper/c.txt", "sub/b.txt", "a.txt"}));
    // A result is the folder as the caller gave it, a separator and the name. The expected text is
    // written with '/' and goes through WithNativeSeparators to match the platform's form.
    EXPECT_EQ(search.GetSearchResultEntry(2), WithNativeSeparators(tree.Wide() + u"/a.txt"));
    // A folder given with its trailing separator gets a second one.
    ASSERT_EQ(search.Search(u"hit", tree.Wide() + u"\\", u"a.txt", 1, 0), 1);
    EXPECT_EQ(search.GetSearchResultEntry(0), WithNativeSeparators(tree.Wide() + u"//a.txt"));
}

// An index at or past the count gives an empty string, while a negative one throws InvalidArgument
// and leaves the results as they were.
TEST(SearchFiles, ResultIndexRules) {
    TempFolder tree;
    tree.Write("a.txt", "hit");
    CSearchFiles search;
    ASSERT_EQ(search.Search(u"hit", tree.Wide(), u"*", 0, 0), 1);
    EXPECT_NE(search.GetSearchResultEntry(0), u"");
    EXPECT_EQ(search.GetSearchResultEntry(1), u"");
    EXPECT_THROW(search.GetSearchResultEntry(-1), InvalidArgument);
    EXPECT_EQ(search.GetSearchResultEntry(0).empty(), false);  // unchanged by the bad index
    // A missing folder is no error: the search returns 0. The new search also drops the earlier
    // results, so index 0, valid a moment ago, now gives an empty string.
    EXPECT_EQ(search.Search(u"hit", tree.Wide() + u"/missing", u"*", 0, 0), 0);
    EXPECT_EQ(search.GetSearchResultEntry(0), u"");
}

TEST(SearchFiles, BadTreesFinishWithoutCrash) {
    TempFolder tree;
    tree.Write("loop/real.txt", "needle");
    if (test_support::HasSymbolicLinks()) {
        // Both links make a cycle: loop/again leads back into loop, and loop/up to the root of the
        // tree. A search that followed them without limit would not come to an end.
        std::filesystem::create_directory_symlink(tree.Path("loop"), tree.Path("loop/again"));
        std::filesystem::create_directory_symlink(tree.Path(), tree.Path("loop/up"));
    }
    std::string binary;
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values, 16 times in 4096 steps.
    // Zero bytes and invalid UTF-8 therefore stand before the needle, and it must still be found.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 7));
    tree.Write("binary.bin", binary + "needle" + binary);
    tree.Write("folder.txt/inside.txt", "no hit here");
    CSearchFiles search;
    const int count = search.Search(u"needle", tree.Wide(), u"*", 1, 0);
    const std::vector<std::string> found = Results(search, count, tree);
    // Only the presence of the two files is checked, not the count, so the test leaves open
    // whether a file reached again through a link is listed more than once.
    EXPECT_NE(std::find(found.begin(), found.end(), "loop/real.txt"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "binary.bin"), found.end());
}

// The expected list comes from CFileInfoArray instead of being written out, so the test holds on
// file systems that ignore case, where b.txt and B.txt are one file, and on those without links or
// pipes. Paths are compared as vectors, so the order must agree too.
TEST(SearchFiles, VisitsExactlyTheFilesTheDirectoryListingGives) {
    TempFolder tree;
    for (const char* name : {"b.txt", "B.txt", "a.TXT", ".a", ".hidden.txt", "x", "sub/c.txt",
                             "sub/deep/d.txt", "Sub2/e.txt", "sub/.b/f.txt"}) {
        tree.Write(name, "content");
    }
    if (test_support::HasSymbolicLinks()) {
        std::filesystem::create_symlink(tree.Path("b.txt"), tree.Path("link.txt"));
        std::filesystem::create_symlink(tree.Path("gone"), tree.Path("dangling.txt"));
        std::filesystem::create_directory_symlink(tree.Path("sub"), tree.Path("sublink"));
    }
    // Opening a named pipe for reading normally waits for a writer, and none ever comes here, so a
    // search that opened it like a plain file would hang.
    if (test_support::HasSpecialFiles()) {  // must not block the search
        ASSERT_TRUE(test_support::MakeNamedPipe(tree.Path("pipe.txt")));
    }
    for (const char16_t* pattern : {u"*", u"*.txt", u"?.txt", u"*.none", u"sub\\*.txt"}) {
        CFileInfoArray listing;
        listing.AddDir(tree.Wide() + u"\\", pattern, true, 0, false);
        std::vector<std::string> expected;
        for (int i = 0; i < listing.GetSize(); ++i) {
            expected.push_back(Utf8(platform::NativePath(listing[i].GetFilePath())));
        }
        // An empty text with matchCase matches every file the search visits.
        CSearchFiles search;
        const int count = search.Search(u"", tree.Wide(), pattern, 1, 0);
        std::vector<std::string> visited;
        for (int i = 0; i < count; ++i) visited.push_back(Utf8(search.GetSearchResultEntry(i)));
        EXPECT_EQ(visited, expected) << Utf8(pattern);
    }
}

// The offset is counted in UTF-16 units. "aaab" with "AAB" gives 1: the try at 0 fails on its
// third letter, and the scan must resume at 1, not behind the letters already matched.
TEST(SearchFiles, Stristr) {
    struct Case {
        const char16_t* haystack;
        const char16_t* needle;
        int at;  // -1: null
    } cases[] = {
        {u"the Catalog", u"LOG", 8}, {u"abc", u"", -1},   {u"", u"a", -1},
        {u"aaab", u"AAB", 1},        {u"ab", u"abc", -1}, {u"x\u00E9", u"\u00C9", 1},
        {u"LOG", u"log", 0},         {u"lo", u"log", -1},
    };
    SearchFilesProbe probe;
    for (const Case& c : cases) {
        String hay = c.haystack;
        // stristr gets no length, so the text is given an explicit zero unit to end at.
        hay.push_back(u'\0');
        char16_t* found = probe.stristr(hay.data(), c.needle);
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - hay.data()), c.at)
            << Utf8(c.haystack) << " / " << Utf8(c.needle);
    }
}

// The answer of the rule on the reader's text, to hold the shortcuts against.
bool ReferenceMatch(const std::filesystem::path& path, const String& needle, bool matchCase,
                    bool wholeWord) {
    CTextFileRead reader(test_support::WidePath(path));
    String text;
    // A file that cannot be read counts as empty text, so whatever a failed read left behind is
    // dropped.
    if (!reader.ReadAll(text, u"\r\n")) text.clear();
    std::size_t at = String::npos;
    if (matchCase) {
        at = text.find(needle);
    } else if (!needle.empty()) {
        // A plain scan from each start, ended by the first hit. Adding the needle's size to i,
        // rather than subtracting it from the text's size, keeps the unsigned bound right when the
        // needle is longer than the text.
        for (std::size_t i = 0; i + needle.size() <= text.size() && at == String::npos; ++i) {
            std::size_t k = 0;
            while (k < needle.size() && text::ToUpper(text[i + k]) == text::ToUpper(needle[k])) ++k;
            if (k == needle.size()) at = i;
        }
    }
    // Only the first occurrence is tested for whole words, as in the search itself. In "word_is
    // not whole, but is is" the first "is" follows an underscore, so the answer is false despite
    // the two later ones.
    if (at == String::npos) return false;
    return !wholeWord || text::IsWholeWordAt(text.data(), text.size(), at, needle.size());
}

TEST(SearchFiles, ShortcutsFindWhatTheReaderTextGives) {
    TempFolder tree;
    // Each entry becomes one file, with encodings, line ends and damaged sequences mixed on
    // purpose. The entry with zero bytes passes its length, as the string would otherwise end at
    // the first zero.
    const std::string bytes[] = {
        "plain ascii is here\r\nsecond line",
        "Unix\nlines\nis\n",
        "old\rmac\rlines is",
        "th\xC4\xB1s dotless i in UTF-8",            // \u0131 folds to I
        "Latin-1 caf\xE9 is\xE9 here",               // not UTF-8: Windows-1252
        "mixed caf\xC3\xA9 line\nbad \xE9 line is",  // one line UTF-8, one not
        "\xEF\xBB\xBF"
        "BOM UTF-8 caf\xC3\xA9 is",
        "\xEF\xBB\xBF"
        "overlong \xC1\x89s and \xF0\x9F\x98\x80 is",
        std::string("nul \0 inside is \0 bytes", 24),
        Utf16LeWithMark(u"UTF-16 little is caf\u00E9\r\nline"),
        Utf16BeWithMark(u"UTF-16 big is\ncaf\u00E9"),
        Utf16LeWithMark(u"odd length is") + "x",
        Utf16Le(u"no mark is"),
        Utf32LeWithMark(U"UTF-32 little is caf\u00E9\r\nline"),
        Utf32BeWithMark(U"UTF-32 big is\n\U0001F600"),
        "word_is not whole, but is is",
        "\xE9is\xE9 neighbours above 127",
        "",
    };
    // The index goes into the file name, so a failure message such as "f15.txt" leads straight to
    // the entry.
    for (std::size_t i = 0; i < sizeof(bytes) / sizeof(bytes[0]); ++i) {
        tree.Write("f" + std::to_string(i) + ".txt", bytes[i]);
    }
    const String needles[] = {
        u"is",   u"IS",       u"s",       u"caf\u00E9", u"CAF\u00C9", u"line\r\nsecond",
        u"\r\n", u"lines is", u"\u0131s", u"inside",    u"\u00E9is",  u"UTF-16"};
    // Twelve needles with four flag pairs make 48 searches, each checked against all 18 files.
    // Comparing both answers file by file catches a file wrongly skipped as well as one wrongly
    // found.
    for (const String& needle : needles) {
        for (int matchCase = 0; matchCase < 2; ++matchCase) {
            for (int wholeWord = 0; wholeWord < 2; ++wholeWord) {
                CSearchFiles search;
                const int count =
                    search.Search(needle, tree.Wide(), u"*.txt", matchCase, wholeWord);
                std::set<std::string> found;
                for (const std::string& name : Results(search, count, tree)) found.insert(name);
                for (std::size_t i = 0; i < sizeof(bytes) / sizeof(bytes[0]); ++i) {
                    const std::string name = "f" + std::to_string(i) + ".txt";
                    EXPECT_EQ(found.count(name) == 1,
                              ReferenceMatch(tree.Path() / name, needle, matchCase, wholeWord))
                        << name << " needle " << Utf8(needle) << " case " << matchCase << " word "
                        << wholeWord;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pshelp
