// find_test.cpp: the first-occurrence loops against plain loops at every length and offset
// around the vector blocks, the occurrence rule of the page search, and prefix tests.
#include "text/find.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/case.h"
#include "text/utf8.h"
#include "text/words.h"

namespace pshelp {
namespace text {
namespace {

std::size_t ReferenceFindText(const String& hay, const String& needle, std::size_t from) {
    if (from > hay.size()) return kNotFound;
    const std::size_t at = hay.find(needle, from);
    return at == String::npos ? kNotFound : at;
}

std::size_t ReferenceFindBytes(const std::string& hay, const std::string& needle, std::size_t from,
                               bool asciiNoCase) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    if (from > hay.size()) return kNotFound;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() &&
               (asciiNoCase ? lower(hay[i + k]) == lower(needle[k]) : hay[i + k] == needle[k]))
            ++k;
        if (k == needle.size()) return i;
    }
    return kNotFound;
}

// The unit searched for at every position of texts of every length up to a few vectors, so
// that each hit falls in the vector loop, the four-unit step and the plain tail.
TEST(Find, FindUnitAtEveryPositionAndLength) {
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            String text(size, u'a');
            if (at < size) text[at] = u'\u00e9';
            if (at + 3 < size) text[at + 3] = u'\u00e9';  // a later hit must not win
            const char16_t* begin = text.data();
            EXPECT_EQ(FindUnit(begin, begin + size, u'\u00e9') - begin,
                      static_cast<std::ptrdiff_t>(at))
                << size << " " << at;
            // Units that differ from the wanted one only in one byte are no hit.
            EXPECT_EQ(FindUnit(begin, begin + size, u'\u01e9'), begin + size);
            EXPECT_EQ(FindUnit(begin, begin + size, u'\u00e8'), begin + size);
        }
    }
}

TEST(Find, FindTextAndFindBytesMatchPlainSearch) {
    std::mt19937 random(17);
    const char16_t alphabet[] = u"abAB \n-\u00e9\u0131";
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = random() % (round % 10 == 0 ? 300 : 40);
        String hay;
        for (std::size_t i = 0; i < size; ++i) hay += alphabet[random() % 9];
        String needle;
        const std::size_t needleSize = random() % 5;
        for (std::size_t i = 0; i < needleSize; ++i) needle += alphabet[random() % 9];
        const std::size_t from = random() % (size + 2);
        ASSERT_EQ(FindText(hay.data(), hay.size(), needle.data(), needle.size(), from),
                  ReferenceFindText(hay, needle, from))
            << Utf16ToUtf8(hay) << " / " << Utf16ToUtf8(needle) << " from " << from;
        // The same over bytes, the non-ASCII units taken as one byte each.
        std::string bytes, needleBytes;
        for (char16_t c : hay) bytes += static_cast<char>(c < 0x80 ? c : 0xE9);
        for (char16_t c : needle) needleBytes += static_cast<char>(c < 0x80 ? c : 0xE9);
        for (bool noCase : {false, true}) {
            ASSERT_EQ(FindBytes(bytes.data(), bytes.size(), needleBytes.data(), needleBytes.size(),
                                from, noCase),
                      ReferenceFindBytes(bytes, needleBytes, from, noCase))
                << bytes << " / " << needleBytes << " from " << from << " nocase " << noCase;
        }
    }
}

TEST(Find, FindOccurrenceTakesTheFirstThatQualifies) {
    struct Case {
        String text, needle;
        bool matchCase, wholeWord;
        std::size_t at;
    } cases[] = {
        {u"Get-Item", u"item", false, false, 4},
        {u"Get-Item", u"item", true, false, kNotFound},
        {u"items and item", u"item", false, true, 10},  // a later whole word counts
        {u"items", u"item", false, true, kNotFound},
        {u"\u00e9t\u00e9 ETE", u"\u00c9T\u00c9", false, false, 0},
        {u"th\u0131s", u"THIS", false, false, 0},  // the dotless i upper-cases to I
        {u"abc", u"", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text) + " / " + Utf16ToUtf8(c.needle));
        EXPECT_EQ(FindOccurrence(c.text, nullptr, c.needle, c.matchCase, c.wholeWord), c.at);
        // An upper-cased copy given by the caller is used; one of another length is not.
        const String upper = ToUpper(c.text);
        EXPECT_EQ(FindOccurrence(c.text, &upper, c.needle, c.matchCase, c.wholeWord), c.at);
        const String stale = upper + u"x";
        EXPECT_EQ(FindOccurrence(c.text, &stale, c.needle, c.matchCase, c.wholeWord), c.at);
    }
}

TEST(Find, StartsWith) {
    EXPECT_TRUE(StartsWith(u"about_Aliases", u"about_"));
    EXPECT_FALSE(StartsWith(u"About_Aliases", u"about_"));
    EXPECT_FALSE(StartsWith(u"ab", u"abc"));
    EXPECT_TRUE(StartsWith(u"", u""));
    EXPECT_TRUE(StartsWith(u"x", u""));
    EXPECT_TRUE(StartsWith(String(u"a\0b", 3), String(u"a\0", 2)));
    EXPECT_TRUE(StartsWith("multipart/related", "multipart/"));
    EXPECT_FALSE(StartsWith("multi", "multipart/"));
}

}  // namespace
}  // namespace text
}  // namespace pshelp
