// utf8_test.cpp: the UTF-8 codec and its variants against plain one-code-point-at-a-time
// references: replacement of ill-formed bytes, the strict form, the lossless form with its
// line ends, the lenient reading, and texts long enough to cross the coder's blocks.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace pshelp {
namespace text {
namespace {

// ---- references ----------------------------------------------------------------------------

// The length of the well-formed sequence at bytes[i] and its code point, or 0 when none
// starts there. With keepSurrogates the three-byte forms of surrogates count as well-formed.
std::size_t ReferenceSequence(const std::string& bytes, std::size_t i, bool keepSurrogates,
                              char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF) return 0;
    if (!keepSurrogates && code >= 0xD800 && code <= 0xDFFF) return 0;
    return length;
}

void AppendReferenceUnits(String& out, char32_t code) {
    char16_t units[2];
    out.append(units, WriteCodePointAsUtf16(code, units));
}

// Decodes one code point at a time; each byte that starts no sequence becomes U+FFFD.
// `valid` is cleared at the first such byte.
String ReferenceDecode(const std::string& bytes, bool keepSurrogates, bool& valid) {
    String out;
    valid = true;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code;
        const std::size_t length = ReferenceSequence(bytes, i, keepSurrogates, code);
        if (length == 0) {
            valid = false;
            out += kReplacementCharacter;
            ++i;
        } else {
            AppendReferenceUnits(out, code);
            i += length;
        }
    }
    return out;
}

// Encodes one unit or pair at a time; a lone surrogate becomes U+FFFD, or with `lossless`
// its own three bytes, and then a NUL ends the text.
std::string ReferenceEncode(const String& text, bool lossless) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (lossless && code == 0) break;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (!lossless && code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacementCharacter;
        }
        AppendCodePointAsUtf8(out, code);
    }
    return out;
}

String WithoutReplacements(String text) {
    text.erase(std::remove(text.begin(), text.end(), kReplacementCharacter), text.end());
    return text;
}

// Random bytes in pieces: ASCII runs (some longer than a vector), well-formed sequences of
// every length, encoded surrogates, overlongs, stray and cut-off bytes, CRs.
std::string RandomBytes(std::mt19937& random, std::size_t length) {
    static const char* const kPieces[] = {"abcdefghijklmnopqrstuvwxyz0123456789",
                                          "x",
                                          " ",
                                          "\r",
                                          "\n",
                                          "\r\n",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9F\x98\x80",
                                          "\xEF\xBF\xBD",
                                          "\xED\xA0\x80",
                                          "\xED\xBF\xBF",
                                          "\xC0\xAF",
                                          "\xE0\x80\xAF",
                                          "\xF4\x90\x80\x80",
                                          "\x80",
                                          "\xBF",
                                          "\xFF",
                                          "\xE2\x82",
                                          "\xF0\x9F\x98",
                                          "\xC3",
                                          "\xF8\x88\x80\x80\x80"};
    std::string bytes;
    while (bytes.size() < length) bytes += kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    return bytes;
}

// Random UTF-16 units: ASCII runs, BMP characters, pairs, lone surrogates of either half.
String RandomUnits(std::mt19937& random, std::size_t length, bool withNul) {
    String text;
    while (text.size() < length) {
        const unsigned pick = random() % 7;
        if (pick == 5) {
            text.append(1 + random() % 40, static_cast<char16_t>(u'a' + random() % 26));
            continue;
        }
        if (pick == 6) {
            text += static_cast<char16_t>(0xD800 + random() % 0x400);
            text += static_cast<char16_t>(0xDC00 + random() % 0x400);
            continue;
        }
        const unsigned value = pick == 0   ? (withNul ? 0 : 1) + random() % 0x7F
                               : pick == 1 ? 0x80 + random() % 0x780
                               : pick == 2 ? 0xD800 + random() % 0x800  // surrogates
                                           : 1 + random() % 0xFFFF;
        text += static_cast<char16_t>(value);
    }
    return text;
}

// Lengths that cross the coder's 4096-unit blocks and the 16-byte vectors.
std::size_t RandomLength(std::mt19937& random, int round) {
    return round % 4 == 0 ? random() % 10000 : random() % 40;
}

// ---- UTF-8 to UTF-16 -----------------------------------------------------------------------

TEST(Utf8, DecodingReplacesIllFormedBytesBySubpartOrByByte) {
    struct Case {
        std::string utf8;
        String subpart, eachByte;
    } cases[] = {
        {"", u"", u""},
        {"plain ASCII text longer than eight bytes", u"plain ASCII text longer than eight bytes",
         u"plain ASCII text longer than eight bytes"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00e9\u20ac", u"\u00e9\u20ac"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600"},  // beyond U+FFFF: a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFDb", u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},                  // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE2\x82", u"\uFFFD", u"\uFFFD\uFFFD"},                        // cut off
        {"\xE2\x82x", u"\uFFFDx", u"\uFFFD\uFFFDx"},
        {"\xF0\x9F\x98x", u"\uFFFDx", u"\uFFFD\uFFFD\uFFFDx"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // > 10FFFF
        {std::string("a\0b", 3), String(u"a\0b", 3), String(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.subpart);
        EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Errors::kReplaceEachByte), c.eachByte);
        String strict = u"stale";
        const bool valid = c.subpart.find(kReplacementCharacter) == String::npos;
        EXPECT_EQ(ValidUtf8ToUtf16(c.utf8, strict), valid);
        EXPECT_EQ(strict, valid ? c.subpart : String());
        EXPECT_EQ(IsValidUtf8(c.utf8.data(), c.utf8.size()), valid);
    }
}

// Every decoding form against the reference on random bytes: the byte-wise forms equal it,
// the strict form refuses exactly what it replaces, and replacing maximal subparts differs
// from replacing bytes only in how many U+FFFD stand for one ill-formed stretch.
TEST(Utf8, EveryDecodingFormMatchesTheReference) {
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = RandomBytes(random, RandomLength(random, round));
        SCOPED_TRACE(round);
        bool valid, losslessValid;
        const String reference = ReferenceDecode(bytes, false, valid);
        const String lossless = ReferenceDecode(bytes, true, losslessValid);
        EXPECT_EQ(Utf8ToUtf16(bytes, Utf8Errors::kReplaceEachByte), reference);
        EXPECT_EQ(LosslessUtf8ToUtf16(bytes.data(), bytes.size()), lossless);
        const String subpart = Utf8ToUtf16(bytes);
        EXPECT_LE(subpart.size(), reference.size());
        EXPECT_EQ(WithoutReplacements(subpart), WithoutReplacements(reference));
        EXPECT_EQ(IsValidUtf8(bytes.data(), bytes.size()), valid);
        String appended = u"kept";
        EXPECT_EQ(AppendValidUtf8AsUtf16(bytes.data(), bytes.size(), appended), valid);
        EXPECT_EQ(appended, valid ? u"kept" + reference : String(u"kept"));
        // Appending keeps what `out` held.
        String more = u"head";
        AppendUtf8AsUtf16(bytes.data(), bytes.size(), more);
        EXPECT_EQ(more, u"head" + subpart);
    }
}

// ---- UTF-16 to UTF-8 -----------------------------------------------------------------------

TEST(Utf8, EncodingReplacesLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
    EXPECT_EQ(Utf16ToUtf8(String(u"a\0b", 3)), std::string("a\0b", 3));
    std::mt19937 random(3);
    for (int round = 0; round < 400; ++round) {
        const String text = RandomUnits(random, RandomLength(random, round), true);
        SCOPED_TRACE(round);
        EXPECT_EQ(Utf16ToUtf8(text), ReferenceEncode(text, false));
    }
}

// The encoder works in blocks of 4096 units: a pair across a block's end stays one
// character, and a lone high surrogate there stays lone.
TEST(Utf8, EncodingKeepsPairsWholeAcrossBlocks) {
    for (std::size_t at = 4080; at < 4112; ++at) {
        const char16_t high = 0xD83D, low = 0xDE00;
        for (const String& tail :
             {String{high, low}, String{high, high, low}, String{high, u'a'}, String{low, high}}) {
            String text(at, u'a');
            text += tail;
            text.append(20, u'b');
            EXPECT_EQ(Utf16ToUtf8(text), ReferenceEncode(text, false)) << at;
            EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)).size(), text.size()) << at;
        }
    }
}

TEST(Utf8, CodePointsOneAtATime) {
    std::string out;
    for (char32_t c : {U'A', U'\u00e9', U'\u20ac', U'\U0001F600'}) AppendCodePointAsUtf8(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(CountCodePoints(out), 4u);
    EXPECT_EQ(CountCodePoints(""), 0u);
    char16_t units[2];
    EXPECT_EQ(WriteCodePointAsUtf16(U'\u20ac', units), 1u);
    EXPECT_EQ(units[0], u'\u20ac');
    EXPECT_EQ(WriteCodePointAsUtf16(U'\U0001F600', units), 2u);
    EXPECT_EQ(String(units, 2), u"\U0001F600");
}

// ---- the lossless form ---------------------------------------------------------------------

TEST(Utf8Lossless, RoundTripsAnyCodeUnitsUpToNul) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Some texts are long enough to cross the decoder's blocks, with ASCII runs and
        // surrogate pairs that may straddle a block's end.
        const String text = RandomUnits(random, RandomLength(random, round), false);
        std::string bytes;
        AppendLosslessUtf8(text.data(), text.size(), bytes);
        EXPECT_EQ(bytes, ReferenceEncode(text, true));
        EXPECT_EQ(LosslessUtf8ToUtf16(bytes.data(), bytes.size()), text);
        // The byte form ends at a NUL, wherever it stands.
        const std::size_t cut = text.size() / 2;
        String withNul = text;
        withNul.insert(withNul.begin() + static_cast<std::ptrdiff_t>(cut), u'\0');
        bytes.clear();
        AppendLosslessUtf8(withNul.data(), withNul.size(), bytes);
        EXPECT_EQ(LosslessUtf8ToUtf16(bytes.data(), bytes.size()), text.substr(0, cut));
        std::string written(withNul.size() * kMaxLosslessBytesPerUnit, '\0');
        written.resize(WriteLosslessUtf8(withNul.data(), withNul.size(), &written[0]));
        EXPECT_EQ(written, bytes);
    }
}

// Line ends turned while decoding give what decoding and then turning them gives.
TEST(Utf8Lossless, LineEndsTurnedWhileDecoding) {
    const auto turned = [](const String& text) {
        String out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r') {
                out += text[i];
            } else if (i + 1 == text.size() || (text[i + 1] != u'\n' && text[i + 1] != u'\r')) {
                out += u'\n';
            }
        }
        return out;
    };
    struct Case {
        std::string bytes;
        String text;
    } cases[] = {
        {"a\r\nb", u"a\nb"},
        {"a\rb", u"a\nb"},
        {"a\r\r\nb", u"a\nb"},
        {"a\r\rb", u"a\nb"},
        {"a\r", u"a\n"},
        {"\r\r", u"\n"},
        {"\xc3\xa9\r\xc3\xa9", u"\u00e9\n\u00e9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LosslessUtf8ToUtf16(c.bytes.data(), c.bytes.size(), true), c.text) << c.bytes;
        EXPECT_EQ(LosslessUtf8ToUtf16(c.bytes.data(), c.bytes.size()),
                  Utf8ToUtf16(c.bytes));  // kept without the flag
    }
    // CRs at every place in and around the sixteen-byte runs and the decoder's blocks.
    std::mt19937 random(11);
    const char* pieces[] = {"\r", "\n", "\r\n", "abcdefghijklmno", "x", "\xc3\xa9"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int count = static_cast<int>(round % 10 == 0 ? random() % 3000 : random() % 400);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % 6];
        const String plain = LosslessUtf8ToUtf16(bytes.data(), bytes.size());
        EXPECT_EQ(LosslessUtf8ToUtf16(bytes.data(), bytes.size(), true), turned(plain));
        String appended = u"x";
        AppendLosslessUtf8AsUtf16(bytes.data(), bytes.size(), appended, true);
        EXPECT_EQ(appended, u"x" + turned(plain));
    }
}

TEST(Utf8Lossless, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        String text;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},
        {"\xc3", u"\uFFFD"},  // cut short at the end
        {"\xe2\x82", u"\uFFFD\uFFFD"},
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xed\xa0\x80", String(1, char16_t(0xD800))},  // a lone surrogate's own form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LosslessUtf8ToUtf16(c.bytes.data(), c.bytes.size()), c.text);
    }
}

// ---- lenient reading -----------------------------------------------------------------------

TEST(Utf8Lenient, TakesContinuationBytesUnchecked) {
    struct Case {
        std::string bytes;  // the lead and what follows
        char32_t code;
        std::size_t taken;  // bytes read, the lead included
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xC3\x41", 0xC1, 2},  // not a continuation byte: its low bits are taken all the same
        {"\xC0\xAF", 0x2F, 2},  // overlong: decoded
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xED\xA0\x80", 0xD800, 3},  // a surrogate's form: decoded
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x90\x80\x80", 0xFFFD, 4},  // above U+10FFFF
        {"\x80", 0xFFFD, 1},              // a stray continuation byte
        {"\xF8\x88\x80\x80\x80", 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        std::size_t at = 1;
        const auto next = [&] {
            return at < c.bytes.size() ? static_cast<unsigned char>(c.bytes[at++]) : 0;
        };
        EXPECT_EQ(ReadLenientUtf8(static_cast<unsigned char>(c.bytes[0]), next), c.code) << c.bytes;
        EXPECT_EQ(at, c.taken) << c.bytes;
    }
}

}  // namespace
}  // namespace text
}  // namespace pshelp
