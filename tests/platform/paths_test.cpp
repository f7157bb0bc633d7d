// paths_test.cpp: splitting and joining paths with either separator.
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

// Runs the path functions over tables of strings; the tests create no files, so the paths named
// need not exist. Splitting is checked for file name, folder and title of the same path, joining
// and the native form against text adapted to the platform's separator, so that one table serves
// every build. The cases are independent of each other, and a failure names its path in UTF-8.
TEST(Paths, SplittingTreatsBothSeparatorsAlike) {
    struct Case {
        // The title loses only the last extension, so "about_Aliases.help.txt" keeps ".help". A
        // leading dot counts as an extension too, which leaves ".profile" without a title, while
        // the dot in "dir.d/noext" belongs to the folder and cuts nothing.
        String path, fileName, folder, title;
    } cases[] = {
        {u"C:\\Help\\about_Aliases.help.txt", u"about_Aliases.help.txt", u"C:\\Help",
         u"about_Aliases.help"},
        {u"/data/Manuals/Guide.mht", u"Guide.mht", u"/data/Manuals", u"Guide"},
        {u"Guide\\Part1/Intro", u"Intro", u"Guide\\Part1", u"Intro"},
        {u"name", u"name", u"", u"name"},
        {u"folder/", u"", u"folder", u""},
        {u"dir.d/noext", u"noext", u"dir.d", u"noext"},
        {u".profile", u".profile", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::Utf16ToUtf8(c.path));
        EXPECT_EQ(PathFileName(c.path), c.fileName);
        EXPECT_EQ(PathFolder(c.path), c.folder);
        EXPECT_EQ(PathTitle(c.path), c.title);
    }
}

TEST(Paths, JoinUsesNativeSeparatorWithoutDoubling) {
    // '%' in `joined` stands for the native separator.
    struct Case {
        // An empty first part adds no separator, but an empty second part still does: "/a" and ""
        // give "/a%".
        String a, b, joined;
    } cases[] = {
        {u"/a", u"b", u"/a%b"},   {u"/a/", u"b", u"/a/b"}, {u"C:\\a\\", u"b", u"C:\\a\\b"},
        {u"/a/", u"/b", u"/a/b"}, {u"", u"b", u"b"},       {u"/a", u"", u"/a%"},
    };
    for (const Case& c : cases) {
        String joined = c.joined;
        std::replace(joined.begin(), joined.end(), u'%', kPathSeparator);
        EXPECT_EQ(JoinPath(c.a, c.b), joined) << text::Utf16ToUtf8(c.a);
    }
}

TEST(Paths, AbsoluteAndNative) {
    struct Case {
        String path;
        // A letter and a colon are enough, so "c:x" counts without any separator; the digit in
        // "1:\x" does not.
        bool absolute;
    } cases[] = {
        {u"C:\\x", true}, {u"c:x", true},    {u"\\share", true}, {u"/usr", true},
        {u"x/y", false},  {u"1:\\x", false}, {u"", false},       {u":", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << text::Utf16ToUtf8(c.path);
    EXPECT_EQ(NativePath(u"Guide\\Part1/Intro.html"),
              test_support::WithNativeSeparators(u"Guide/Part1/Intro.html"));
#ifdef _WIN32
    EXPECT_EQ(kPathSeparator, u'\\');
#else
    EXPECT_EQ(kPathSeparator, u'/');
#endif
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
