#include "search/lookup/edit_distance.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/utf8.h"

namespace pshelp {
namespace {

TEST(EditDistance, KnownDistances) {
    const std::u16string long64(64, u'A'), long65(65, u'A');
    struct Case {
        std::u16string pattern, text;
        std::size_t limit, expected;
    } cases[] = {
        {u"", u"", 2, 0},
        {u"", u"AB", 2, 2},
        {u"AB", u"", 2, 2},
        {u"CHILDITEM", u"CHILDITEM", 2, 0},
        {u"CHILDITM", u"CHILDITEM", 2, 1},  // an insertion
        {u"PROCCESS", u"PROCESS", 2, 1},    // a deletion
        {u"INVOKE", u"INVOKA", 2, 1},       // a substitution
        {u"WHERE", u"WHREE", 2, 2},         // a transposition is two edits
        {u"PIPLINE", u"PIPELINES", 2, 2},
        {u"KITTEN", u"SITTING", 5, 3},
        {u"KITTEN", u"SITTING", 2, 3},     // more than the limit: limit + 1
        {u"AB", u"ABCDEFG", 2, 3},         // lengths alone tell
        {u"\u00C9T\u00C9", u"ETE", 2, 2},  // units past ASCII
        {u"\u5B57\u5B57X", u"\u5B57X", 2, 1},
        {long64, long64 + u"B", 2, 1},  // the longest pattern in one word
        {long65, long65 + u"B", 2, 1},  // cell by cell
        {long65, std::u16string(60, u'A'), 3, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistanceFrom(c.pattern).To(c.text, c.limit), c.expected)
            << text::Utf16ToUtf8(c.pattern) << " / " << text::Utf16ToUtf8(c.text);
        EXPECT_EQ(EditDistanceByCells(c.pattern, c.text, c.limit), c.expected)
            << text::Utf16ToUtf8(c.pattern) << " / " << text::Utf16ToUtf8(c.text);
    }
}

// Both ways give the same distance for any two words up to and past 64 units.
TEST(EditDistance, BitsAgreeWithCells) {
    std::mt19937 random(12345);
    const char16_t alphabet[] = {u'A', u'B', u'C', u'\u00C9', u'\u5B57'};
    auto word = [&](std::size_t most) {
        std::u16string w(random() % (most + 1), u'A');
        for (char16_t& c : w) c = alphabet[random() % 5];
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::u16string a = word(i % 10 == 0 ? 70 : 12), b = word(i % 10 == 0 ? 70 : 12);
        const std::size_t limit = random() % 6;
        const EditDistanceFrom from(a);
        ASSERT_EQ(from.To(b, limit), EditDistanceByCells(a, b, limit))
            << text::Utf16ToUtf8(a) << " / " << text::Utf16ToUtf8(b) << " limit " << limit;
    }
}

}  // namespace
}  // namespace pshelp
