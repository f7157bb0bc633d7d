// unicode_test.cpp: case mapping, letter/digit tests, case-insensitive comparison and the
// UTF-8 codec.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace {

// Checks the character functions against tables of expected results, with no files involved. Case
// mapping and the letter test work on single UTF-16 code units, so surrogates are tried one by
// one; the comparison is built on upper case, and the codec must turn broken input into
// replacement characters instead of failing. Failures print code units as numbers, since a lone
// surrogate has no text form.
TEST(Unicode, SimpleCaseMappingPerCodeUnit) {
    struct Case {
        // One unit always gives one unit, and the two directions need not undo each other: final ς
        // goes up to Σ, whose lower case is σ, and İ goes down to a plain i.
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

TEST(Unicode, AlphaNumericIsLetterOrDecimalDigit) {
    struct Case {
        char16_t c;
        // Being a number is not enough: of the numeric characters only decimal digits count, so ²
        // and the Roman numeral fail. The underscore fails too, unlike in the word class of
        // regular expressions.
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

TEST(Unicode, CompareNoCase) {
    struct Case {
        String a, b;
        // In the last case '_' (0x5F) meets 'Z' (0x5A) and sorts after it; compared in lower case
        // it would meet 'z' (0x7A) and sort before.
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
        // Reduces the result to -1, 0 or 1, as only its sign is fixed.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(Unicode, Utf8RoundTripAndReplacement) {
    struct Case {
        std::string utf8;
        // The number of replacements follows how far a sequence was valid. E2 82 is a correct
        // start cut short and gives one; A0 may not follow ED, so each of the three bytes in ED A0
        // 80 gives its own. The last case passes its length, as a plain literal would end at the
        // null character.
        String utf16;
    } cases[] = {
        {"", u""},
        {"plain ASCII text longer than eight bytes", u"plain ASCII text longer than eight bytes"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00e9\u20ac"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // beyond U+FFFF: a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xE2\x82", u"\uFFFD"},                  // cut off at the end
        {"\xE2\x82x", u"\uFFFDx"},
        {std::string("a\0b", 3), String(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
    EXPECT_EQ(Utf16ToUtf8(u"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
