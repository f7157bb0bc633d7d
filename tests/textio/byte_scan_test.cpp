// byte_scan_test.cpp: the block scans behind the UTF-8 loader: the well-formedness check,
// where whole sequences end, and line ends made LF in place, each with the bytes that matter
// at every position of a block.
#include "textio/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::Bytes;

// Exercises three byte-level scans on raw UTF-8: a well-formedness check, a search for the end of
// the last whole sequence, and an in-place rewrite of line ends. Most tests slide a short pattern
// along a run of 'a' bytes, from offset 0 to 40, so that it falls at many alignments and across
// block edges. The patterns are tried both with text after them and right at the end, where a scan
// has no further bytes to look at. The rewrite returns the new end offset, and what lies between
// that and the old end is not compared.
const unsigned char* Begin(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(ByteScan, IsZeroFreeUtf8_SameAnswerAtEveryPositionOfABlock) {
    std::string cyrillic, cjk;
    for (int i = 0; i < 20; ++i) cyrillic += "\xD0\x9F";
    for (int i = 0; i < 12; ++i) cjk += "\xE6\x97\xA5";
    // The zero-byte rows are built with Bytes, since a std::string made from a plain literal would
    // stop at the zero. The flag longSequence is true where the text holds a sequence of three or
    // more bytes; two-byte runs leave it false.
    struct Case {
        const char* name;
        std::string bytes;
        bool wellFormed;
        bool longSequence;
    } cases[] = {
        {"two bytes", "\xC3\xA9", true, false},
        {"three bytes", "\xE2\x82\xAC", true, true},
        {"four bytes", "\xF0\x9F\x98\x80", true, true},
        {"lowest after E0", "\xE0\xA0\x80", true, true},
        {"highest after ED", "\xED\x9F\xBF", true, true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, true},
        {"run of two-byte sequences", cyrillic, true, false},
        {"run of three-byte sequences", cjk, true, true},
        {"mixed run", cyrillic + "x" + cjk + "\xF0\x90\x80\x80", true, true},
        {"overlong three bytes", "\xE0\x9F\x80", false, false},
        {"surrogate", "\xED\xA0\x80", false, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, false},
        {"C0", "\xC0\xAF", false, false},
        {"C1", "\xC1\xBF", false, false},
        {"F5", "\xF5\x80\x80\x80", false, false},
        {"FF", "\xFF", false, false},
        {"stray continuation", "\x80", false, false},
        {"lead without continuation", "\xC3", false, false},
        {"three-byte sequence cut short", "\xE2\x82", false, false},
        {"one continuation too many", "\xC3\xA9\xA9", false, false},
        {"sequence inside a sequence", "\xE2\xC3\xA9\xAC", false, false},
        {"zero byte", Bytes("\0"), false, false},
        {"zero byte after a sequence", Bytes("\xC3\xA9\0"), false, false},
    };
    for (const Case& c : cases) {
        for (std::size_t at = 0; at <= 40; ++at) {
            // Followed by ASCII, and at the end of the text.
            for (const std::string& after : {std::string(33, 'b'), std::string()}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at) +
                             (after.empty() ? " (end)" : ""));
                const std::string text = std::string(at, 'a') + c.bytes + after;
                // Start from the opposite of the expected value, so that a call which never writes
                // the flag fails the check below.
                bool longSequence = !c.longSequence;
                const bool wellFormed =
                    textio::IsZeroFreeUtf8(Begin(text), Begin(text) + text.size(), longSequence);
                EXPECT_EQ(wellFormed, c.wellFormed);
                // For ill-formed text the flag has no promised value, so it is compared just for
                // well-formed rows.
                if (c.wellFormed) {
                    EXPECT_EQ(longSequence, c.longSequence);
                }
            }
        }
    }
    // An empty range given as two null pointers is well-formed, and the flag must still be
    // written: it goes in as true and comes out false.
    bool longSequence = true;
    EXPECT_TRUE(textio::IsZeroFreeUtf8(nullptr, nullptr, longSequence));
    EXPECT_FALSE(longSequence);
}

// A sequence cut off at the end is left out, so that it can be completed by later bytes. For "a"
// followed by F0 9F 98 the answer is 1: the lead byte F0 calls for four bytes and three are there.
TEST(ByteScan, EndOfWholeSequences_StopsBeforeASequenceCutOff) {
    struct Case {
        std::string bytes;
        std::size_t end;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"ab\xC3", 2},
        {"ab\xC3\xA9", 4},
        {"\xE2\x82", 0},
        {"a\xE2\x82\xAC", 4},
        {"a\xF0\x9F\x98", 1},
        {"a\xF0\x9F\x98\x80", 5},
        {"a\x80\x80\x80\x80", 5},  // ill-formed: left whole for the check to refuse
        {"\x80\x80", 2},
    };
    for (const Case& c : cases) {
        const unsigned char* begin = Begin(c.bytes);
        EXPECT_EQ(textio::EndOfWholeSequences(begin, begin + c.bytes.size()) - begin,
                  static_cast<std::ptrdiff_t>(c.end))
            << c.bytes;
    }
}

// A run of CRs, with one LF after it if there is one, becomes a single LF; a CR after an LF starts
// a new line end. So CR CR CR LF CR gives two LFs: the first four bytes make one, the last CR the
// other.
TEST(ByteScan, NormaliseLineEndBytes_AtEveryPositionOfABlock) {
    struct Case {
        std::string lineEnds;
        std::string lf;
    } cases[] = {
        {"\r\n", "\n"},       {"\r", "\n"},       {"\r\r", "\n"},
        {"\r\r\n", "\n"},     {"\n\r", "\n\n"},   {"\r\r\r\n\r", "\n\n"},
        {"\r\n\r\n", "\n\n"}, {"\rx\r", "\nx\n"}, {std::string(20, '\r'), "\n"},
    };
    for (const Case& c : cases) {
        for (std::size_t at = 0; at <= 40; ++at) {
            for (const std::string& after :
                 {std::string("tail of the text, a block or so"), std::string()}) {
                SCOPED_TRACE(std::to_string(c.lineEnds.size()) + " bytes at " + std::to_string(at) +
                             (after.empty() ? " (end)" : ""));
                const std::string before(at, 'a');
                std::string text = before + c.lineEnds + after;
                auto* bytes = reinterpret_cast<unsigned char*>(&text[0]);
                // The whole text is the range here and is written back from offset 0. With two 'a'
                // bytes before CR CR LF and nothing after, the text shrinks from 5 bytes to 3.
                const std::size_t size =
                    textio::NormaliseLineEndBytes(bytes, 0, text.size(), text.size(), 0);
                EXPECT_EQ(text.substr(0, size), before + c.lf + after);
            }
        }
    }
    // Many line ends to a block, some blocks with several.
    std::string text, lf;
    // Lines are 0 to 8 bytes long, and those with i divisible by 3 end in a lone CR. An empty line
    // has i divisible by 9, so the line before it ends in CR LF; no two CRs meet and merge, and
    // the 200 lines keep 200 LFs.
    for (int i = 0; i < 200; ++i) {
        const std::string line(i % 9, static_cast<char>('a' + i % 26));
        text += line + (i % 3 ? "\r\n" : "\r");
        lf += line + "\n";
    }
    auto* bytes = reinterpret_cast<unsigned char*>(&text[0]);
    // The argument is evaluated before substr runs, so the copy is taken from the text already
    // rewritten.
    EXPECT_EQ(text.substr(0, textio::NormaliseLineEndBytes(bytes, 0, text.size(), text.size(), 0)),
              lf);
}

TEST(ByteScan, NormaliseLineEndBytes_PartOfTheText) {
    // A range moved down behind text already done; the byte after the range decides about a
    // CR at its end but is left alone.
    struct Case {
        std::string bytes;
        // The range [begin, end) is written from out, which is not above begin in these rows. In
        // the first row "ab" CR LF moves from 2 to 1, which gives "xab" LF and a returned end of
        // 4.
        std::size_t begin, end, out;
        std::string done;  // bytes[0, returned end)
    } cases[] = {
        {"xyab\r\ncd", 2, 6, 1, "xab\n"},
        {"xyab\r\ncd", 2, 5, 2, "xyab"},   // the CR before the LF after the range is dropped
        {"xyab\r\rcd", 2, 5, 2, "xyab"},   // also before a CR
        {"xyab\rzcd", 2, 5, 2, "xyab\n"},  // a lone CR becomes LF
        {"ab\r", 0, 3, 0, "ab\n"},         // nothing after the text
        {"", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.bytes;
        auto* bytes = reinterpret_cast<unsigned char*>(&text[0]);
        const std::size_t end =
            textio::NormaliseLineEndBytes(bytes, c.begin, c.end, text.size(), c.out);
        EXPECT_EQ(text.substr(0, end), c.done) << c.bytes;
        // Compare from the old end of the range, not from the returned one: the bytes between the
        // two are left over from the move.
        EXPECT_EQ(text.substr(c.end), c.bytes.substr(c.end)) << "bytes after the range changed";
    }
}

}  // namespace
}  // namespace pshelp
