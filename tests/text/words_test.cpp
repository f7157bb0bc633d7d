// words_test.cpp: word characters and the whole-word test.
#include "text/words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pshelp/types.h"
#include "text/char_class.h"
#include "text/utf8.h"

namespace pshelp {
namespace text {
namespace {

// Checks which UTF-16 code units count as word characters, then whether a match stands alone as a
// word. Two tests pin down IsWordCharacter, by samples and over the full 16-bit range; the third
// covers IsWholeWordAt, which depends on the characters around the match.
TEST(WordCharacters, TheFortyTwoLettersAndTheRest) {
    EXPECT_EQ(std::char_traits<char16_t>::length(kExtraWordLetters), 42u);
    for (const char16_t* p = kExtraWordLetters; *p; ++p) EXPECT_TRUE(IsWordCharacter(*p));
    for (char16_t c : String(u"aZ09_\u0416\u4E2D")) EXPECT_TRUE(IsWordCharacter(c)) << int(c);
    // The length 10 is needed because the text holds a zero: without it the String would end after
    // seven characters.
    for (char16_t c : String(u" -.,\t\r\n\0\u00A0\u2013", 10))
        EXPECT_FALSE(IsWordCharacter(c)) << int(c);
}

TEST(WordCharacters, EveryCodeUnitAsTheRuleSays) {
    const String extra(kExtraWordLetters);
    // A 16-bit counter would wrap from 0xFFFF to 0 and never end the loop.
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        const char16_t unit = static_cast<char16_t>(c);
        const bool word = unit == u'_' || IsAlphaNumeric(unit) || extra.find(unit) != String::npos;
        ASSERT_EQ(IsWordCharacter(unit), word) << c;
    }
}

// An end of the text counts as a boundary, so "is" passes at 0 with nothing around it.
TEST(WordCharacters, WholeWordAtLooksAtBothNeighbours) {
    struct Case {
        const char16_t* text;
        std::size_t pos, length;
        bool whole;
    } cases[] = {
        {u"is", 0, 2, true},        {u"this is", 5, 2, true},
        {u"this", 2, 2, false},     {u"isle", 0, 2, false},
        {u"a-is-b", 2, 2, true},    {u"_is", 1, 2, false},
        {u"\u00e9is", 1, 2, false}, {u"\u00a0is\u00a0", 1, 2, true},
        {u"9is", 1, 2, false},      {u"is.", 0, 2, true},
        {u"", 0, 0, true},
    };
    for (const Case& c : cases) {
        const String text(c.text);
        EXPECT_EQ(IsWholeWordAt(text.data(), text.size(), c.pos, c.length), c.whole)
            << c.pos << " in " << Utf16ToUtf8(text);
    }
}

}  // namespace
}  // namespace text
}  // namespace pshelp
