// code_pages_test.cpp: 8-bit code pages to and from UTF-16, and the unmarked UTF-16 test.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

// Each row decodes raw bytes with one code page. The first two rows fix the ANSI rule: bytes that
// form valid UTF-8 are read as UTF-8, and otherwise the text is read as Windows-1252. So C3 A9 and
// a lone E9 both give U+00E9.
TEST(CodePages, MultiByteToWide) {
    struct Case {
        const char* what;
        std::uint32_t codePage;
        // A std::string with an explicit length lets the UTF-16 and NUL rows carry zero bytes; a
        // plain literal would end at the first one.
        std::string bytes;
        String text;
    } cases[] = {
        {"ANSI, valid UTF-8", kCodePageAnsi, "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00e9 \u20ac"},
        {"ANSI, Windows-1252", kCodePageAnsi, "caf\xE9 \x80", u"caf\u00e9 \u20ac"},
        {"ANSI, 1252 holes", kCodePageAnsi, "\x81\x8D\x8F\x90\x9D\x9F",
         u"\u0081\u008d\u008f\u0090\u009d\u0178"},
        {"1252 quotes", 1252, "\x93hi\x94", u"\u201chi\u201d"},
        {"OEM is 437", kCodePageOem, "\x80\xB0\xE1", u"\u00c7\u2591\u00df"},
        {"866", 866, "\x8F\xE0\xA8", u"\u041f\u0440\u0438"},
        {"KOI8-R", 20866, "\xF0\xD2\xC9", u"\u041f\u0440\u0438"},
        {"ISO-8859-5", 28595, "\xBF\xE0\xD8", u"\u041f\u0440\u0438"},
        {"UTF-8 with invalid byte", kCodePageUtf8, "a\xFFz", u"a\uFFFDz"},
        {"UTF-16LE", 1200, std::string("A\0\xAC\x20", 4), u"A\u20ac"},
        {"UTF-16BE", 1201, std::string("\0A\x20\xAC", 4), u"A\u20ac"},
        {"Shift-JIS", 932, "\x82\xA0", u"\u3042"},
        {"Shift-JIS, lead byte cut off", 932, "a\x82", u"a\uFFFD"},
        {"UTF-7", 65000, "Hi +AOk-", u"Hi \u00e9"},
        {"EUC-KR", 51949, "\xC7\xD1", u"\ud55c"},
        {"NUL bytes kept", 1252, std::string("a\0b", 3), String(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The leftover text shows that a conversion replaces the output and does not append to it.
        String out = u"stale";
        EXPECT_TRUE(MultiByteToWide(c.codePage, c.bytes.data(), c.bytes.size(), out));
        EXPECT_EQ(out, c.text);
    }
}

// An unknown code page must also clear the output, so a caller that ignores the result does not go
// on with old text. Empty input counts as failure when reading bytes, whereas the "empty" row of
// the next test expects success when writing them.
TEST(CodePages, UnusableCodePageOrEmptyInputGivesFalse) {
    String out = u"stale";
    EXPECT_FALSE(MultiByteToWide(12345, "abc", 3, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(MultiByteToWide(kCodePageAnsi, "", 0, out));
    std::string bytes = "stale";
    EXPECT_FALSE(WideToMultiByte(12345, u"abc", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(CodePages, WideToMultiByte) {
    struct Case {
        const char* what;
        std::uint32_t codePage;
        String text;
        std::string bytes;
    } cases[] = {
        {"ANSI writes UTF-8", kCodePageAnsi, u"\u00e9\u20ac\U0001F600",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"1252", 1252, u"\u00e9\u20ac\u0081", "\xE9\x80\x81"},
        {"1252 default character", 1252, u"\u0416\U0001F600!",
         "?"
         "?!"},
        {"437", kCodePageOem, u"\u00c7\u2591", "\x80\xB0"},
        {"866 default character", 866, u"\u041f\u00e9", "\x8F?"},
        {"UTF-16LE", 1200, u"A\u20ac", std::string("A\0\xAC\x20", 4)},
        {"empty", 866, u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "stale";
        EXPECT_TRUE(WideToMultiByte(c.codePage, c.text, out));
        EXPECT_EQ(out, c.bytes);
    }
}

// NUL is left out, so the input is 255 bytes. Equal lengths show that one byte gives one UTF-16
// unit, and the search for U+FFFD shows that no byte was given up as undecodable, which would make
// the way back ambiguous.
TEST(CodePages, EveryByteOfAnEightBitCodePageRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    for (std::uint32_t codePage : {1252u, 1u, 866u, 20866u, 28591u}) {
        SCOPED_TRACE(codePage);
        String text;
        ASSERT_TRUE(MultiByteToWide(codePage, all.data(), all.size(), text));
        EXPECT_EQ(text.size(), all.size());
        EXPECT_EQ(text.find(u'\uFFFD'), String::npos);
        std::string back;
        ASSERT_TRUE(WideToMultiByte(codePage, text, back));
        EXPECT_EQ(back, all);
    }
}

// Long texts run through the block-wise fast paths: every kind of character must come out
// the same at every position, including across block boundaries.
TEST(CodePages, LongTextsConvertLikeShortOnes) {
    // The pieces take one, two, three and four bytes per character in UTF-8. The run of 37 is an
    // odd length, so it shifts what follows against any even block size.
    const String pieces[] = {u"a",          u"Get-Help ", u"\u00e9",       u"\u20ac",
                             u"\U0001F600", u"\r\n",      String(37, u'x')};
    String text;
    // The fixed seed builds the same text in every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // Whole pieces are appended, so no surrogate pair is cut; the text ends at 50036 units at
    // most.
    while (text.size() < 50000) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits choose the piece, since the low bits of such a generator repeat after
        // short periods.
        text += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
    }
    const std::string utf8 = text::Utf16ToUtf8(text);
    String back;
    ASSERT_TRUE(MultiByteToWide(kCodePageAnsi, utf8.data(), utf8.size(), back));
    EXPECT_EQ(back, text);
    std::string again;
    ASSERT_TRUE(WideToMultiByte(kCodePageUtf8, back, again));
    EXPECT_EQ(again, utf8);

    // The same text in 1252 (without the emoji, which 1252 lacks), byte by byte and whole.
    std::string cp1252;
    // The literal holds 31 bytes, so its terminator is not reached. As 31 is odd, its characters
    // move through the positions of a 16-byte block from one repeat to the next. The space after
    // \xE9 also ends the escape, which would otherwise take in the following "cdef" as hex digits.
    for (std::size_t i = 0; i < 50000; ++i)
        cp1252 += "ab\x80\xE9 cdefghijklmnopqrstuvwxyz\r\n"[i % 31];
    String whole, byByte, one;
    ASSERT_TRUE(MultiByteToWide(1252, cp1252.data(), cp1252.size(), whole));
    for (char c : cp1252) {
        ASSERT_TRUE(MultiByteToWide(1252, &c, 1, one));
        byByte += one;
    }
    EXPECT_EQ(whole, byByte);
    // One invalid byte far into otherwise valid UTF-8 makes the ANSI reading 1252 throughout.
    std::string mixed = utf8 + "\xE9";
    ASSERT_TRUE(MultiByteToWide(kCodePageAnsi, mixed.data(), mixed.size(), back));
    // Equal sizes prove that the valid part was read as 1252 too: a euro sign then gives three
    // units, where UTF-8 would give one.
    EXPECT_EQ(back.size(), mixed.size());
    EXPECT_EQ(back.back(), u'\u00e9');
}

// Zero bytes must favour one side of the byte pairs: ASCII has them at odd offsets in little
// endian and at even offsets in big endian. In the scattered row they stand at 1, 2, 4, 6 and 7,
// so neither side stands out.
TEST(CodePages, LooksLikeUtf16) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"LE ASCII text", std::string("H\0e\0l\0l\0o\0", 10), true},
        {"BE ASCII text", std::string("\0H\0e\0l\0l\0o", 10), true},
        {"LE with a few non-Latin units", std::string("a\0b\0\x10\x04\x11\x04", 8), true},
        {"odd length", std::string("H\0e\0l\0l\0o", 9), false},
        {"8-bit text", "Hello, world", false},
        {"8-bit text with mark-like bytes", "\xFF\xFEHello!", false},
        {"one byte", "H", false},
        {"empty", "", false},
        {"all zero", std::string(8, '\0'), false},
        {"zeros scattered on both sides", std::string("a\0\0b\0c\0\0", 8), false},
        {"UTF-8 text", "\xC3\xA9t\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUtf16(c.bytes.data(), c.bytes.size()), c.utf16) << c.what;
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
