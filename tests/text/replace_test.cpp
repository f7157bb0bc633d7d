// replace_test.cpp: replacing every occurrence in one left-to-right pass.
#include "text/replace.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace pshelp {
namespace text {
namespace {

TEST(Replace, EveryOccurrenceOnceLeftToRight) {
    struct Case {
        std::string text, from, to, result;
    } cases[] = {
        {"a&nbsp;b&nbsp;", "&nbsp;", "", "ab"},
        {"aaa", "aa", "b", "ba"},   // left to right, no overlap
        {"aa", "a", "aa", "aaaa"},  // a replacement is not searched again
        {"abc", "", "x", "abc"},    // an empty text to replace changes nothing
        {"abc", "d", "x", "abc"},
        {"", "a", "b", ""},
        {"<BR><BR>", "<BR>", " ", "  "},
    };
    for (const Case& c : cases) {
        std::string narrow = c.text;
        ReplaceAll(narrow, c.from, c.to);
        EXPECT_EQ(narrow, c.result) << c.text;
        String wide = Utf8ToUtf16(c.text);
        ReplaceAll(wide, Utf8ToUtf16(c.from), Utf8ToUtf16(c.to));
        EXPECT_EQ(wide, Utf8ToUtf16(c.result)) << c.text;
    }
}

}  // namespace
}  // namespace text
}  // namespace pshelp
