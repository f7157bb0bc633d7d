// case_test.cpp: case mapping, letter/digit and blank classes, case-insensitive comparison.
#include "text/case.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "text/char_class.h"
#include "text/utf8.h"

namespace pshelp {
namespace text {
namespace {

TEST(Case, SimpleCaseMappingPerCodeUnit) {
    struct Case {
        char16_t c, upper, lower;
    } cases[] = {
        {u'a', u'A', u'a'},
        {u'Z', u'Z', u'z'},
        {u'1', u'1', u'1'},
        {u'-', u'-', u'-'},
        {u'\u00E9', u'\u00C9', u'\u00E9'},                       // é
        {u'\u00FF', u'\u0178', u'\u00FF'},                       // ÿ leaves Latin-1
        {u'\u00DF', u'\u00DF', u'\u00DF'},                       // ß: no simple upper case
        {u'\u03C3', u'\u03A3', u'\u03C3'},                       // σ
        {u'\u03C2', u'\u03A3', u'\u03C2'},                       // final ς
        {u'\u0416', u'\u0416', u'\u0436'},                       // Ж
        {u'\u0130', u'\u0130', u'i'},                            // İ
        {char16_t(0xD801), char16_t(0xD801), char16_t(0xD801)},  // surrogates stand for themselves
        {char16_t(0xDC28), char16_t(0xDC28), char16_t(0xDC28)},
        {u'\uFFFF', u'\uFFFF', u'\uFFFF'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(ToUpper(c.c), c.upper);
        EXPECT_EQ(ToLower(c.c), c.lower);
    }
    EXPECT_EQ(ToUpper(u"Get-ChildItem \u00e9\u03c3"), u"GET-CHILDITEM \u00c9\u03a3");
    EXPECT_EQ(ToLower(u"Get-ChildItem \u00c9\u03a3"), u"get-childitem \u00e9\u03c3");
}

// The text forms map through the table for every unit, ASCII included; the unit forms take
// ASCII inline. Both must give the same answer for all 65536 units.
TEST(Case, TextFormsAgreeWithTheUnitFormsForEveryCodeUnit) {
    String all(0x10000, u'\0');
    for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char16_t>(c);
    const String upper = ToUpper(all);
    const String lower = ToLower(all);
    String inPlace = all;
    ToUpperInPlace(&inPlace[0], inPlace.size());
    ASSERT_EQ(upper.size(), all.size());
    ASSERT_EQ(lower.size(), all.size());
    for (std::size_t c = 0; c < all.size(); ++c) {
        const char16_t unit = static_cast<char16_t>(c);
        ASSERT_EQ(upper[c], ToUpper(unit)) << c;
        ASSERT_EQ(lower[c], ToLower(unit)) << c;
        ASSERT_EQ(inPlace[c], upper[c]) << c;
    }
}

// SameNoCase folds ASCII inline: it must agree with comparing ToUpper, and the units that
// fold into ASCII from above 0x80 are what HasNonAsciiFoldSource reports.
TEST(Case, SameNoCaseAndNonAsciiFoldSources) {
    const char16_t probes[] = {u'a',      u'A',      u'i',      u'I',      u's',      u'S',
                               u'k',      u'K',      u'@',      u'`',      u'[',      u'{',
                               u'_',      u'0',      u'\u00e9', u'\u00c9', u'\u0131', u'\u017f',
                               u'\u212a', u'\u03c3', u'\u03c2', u'\u03a3'};
    for (char16_t a : probes)
        for (char16_t b : probes)
            EXPECT_EQ(SameNoCase(a, b), ToUpper(a) == ToUpper(b)) << int(a) << " " << int(b);
    bool source[128] = {};
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        const char16_t up = ToUpper(static_cast<char16_t>(c));
        if (up < 0x80) source[up] = true;
    }
    for (char16_t c = 0; c < 0x80; ++c) EXPECT_EQ(HasNonAsciiFoldSource(c), source[c]) << int(c);
    EXPECT_TRUE(HasNonAsciiFoldSource(u'I'));  // dotless i
    EXPECT_TRUE(HasNonAsciiFoldSource(u'S'));  // long s
    EXPECT_FALSE(HasNonAsciiFoldSource(u'A'));
    EXPECT_FALSE(HasNonAsciiFoldSource(u'\u00c9'));
}

TEST(CharClass, AlphaNumericIsLetterOrDecimalDigit) {
    struct Case {
        char16_t c;
        bool alnum;
    } cases[] = {
        {u'a', true},       {u'Z', true},
        {u'0', true},       {u'_', false},
        {u' ', false},      {u'-', false},
        {u'\u00E9', true},  {u'\u00B2', false},  // ²: No
        {u'\u0661', true},                       // Arabic-Indic one: Nd
        {u'\u02B0', true},                       // modifier letter: Lm
        {u'\u4E00', true},                       // Lo
        {u'\u2160', false},                      // Roman numeral: Nl
        {u'\u00A0', false}, {char16_t(0xD800), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAlphaNumeric(c.c), c.alnum) << static_cast<int>(c.c);
}

TEST(CharClass, EachBlankSetHoldsItsOwnCharacters) {
    struct Case {
        char16_t c;
        bool xml, profile, html;
    } cases[] = {
        {u' ', true, true, true},         {u'\t', true, true, true},   {u'\r', true, false, true},
        {u'\n', true, false, true},       {u'\v', false, true, false}, {u'\f', false, true, true},
        {u'\u00a0', false, false, false}, {u'x', false, false, false}, {u'\0', false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsXmlBlank(c.c), c.xml) << int(c.c);
        EXPECT_EQ(IsProfileBlank(c.c), c.profile) << int(c.c);
        EXPECT_EQ(IsHtmlBlank(c.c), c.html) << int(c.c);
    }
}

TEST(Case, CompareNoCase) {
    struct Case {
        String a, b;
        int sign;
    } cases[] = {
        {u"abc", u"ABC", 0},
        {u"abc", u"abd", -1},
        {u"ab", u"abc", -1},
        {u"b", u"A", 1},
        {u"", u"", 0},
        {u"\u00e9", u"\u00c9", 0},
        // By upper case: '_' (0x5F) sorts after the letters.
        {u"a_", u"AZ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.a) + " / " + Utf16ToUtf8(c.b));
        const int r = CompareNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0);
    }
}

}  // namespace
}  // namespace text
}  // namespace pshelp
