// wildcard_test.cpp: matching names against '*' and '?' masks without regard to case.
#include "text/wildcard.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace pshelp {
namespace text {
namespace {

// Runs a table of names and masks through MatchesMask and compares the answers with the expected
// ones. A star may stand for nothing, as in ".map" against "*.map", while a question mark needs
// exactly one character, so "a?c" refuses "ac". The mask has to cover the whole name, and an empty
// mask does not match "x".
TEST(Wildcard, MatchesMask) {
    struct Case {
        String name, mask;
        bool match;
    } cases[] = {
        {u"about_Aliases.help.txt", u"about*.txt", true},
        {u"ABOUT_x.TXT", u"about*.txt", true},
        {u"about.txt.bak", u"about*.txt", false},
        {u"a.map", u"*.map", true},
        {u".map", u"*.map", true},
        {u"map", u"*.map", false},
        {u"anything", u"*", true},
        {u".", u"*", true},
        {u"", u"*", true},
        {u"abc", u"a?c", true},
        {u"ac", u"a?c", false},
        {u"abc", u"???", true},
        {u"abcd", u"???", false},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9", true},
        {u"aXbXc", u"a*b*c", true},
        {u"aXbXd", u"a*b*c", false},
        {u"mississippi", u"*sip*", true},
        {u"readme", u"readme.*", true},  // a trailing ".*" also matches no extension
        {u"readme", u"*.*", true},
        {u"readme.md", u"*.*", true},
        {u"x", u"", false},
    };
    // EXPECT_EQ lets the loop go on after a failure, so the message has to say which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match)
            << Utf16ToUtf8(c.name) << " ~ " << Utf16ToUtf8(c.mask);
}

}  // namespace
}  // namespace text
}  // namespace pshelp
