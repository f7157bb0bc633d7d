// script_text_test.cpp: the whole-file loaders LoadScriptText and LoadWholeText and their
// helpers LooksLikeUtf8 and FindForcedCodePage.
#include <algorithm>

#include "text/utf8.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::Bytes;
using test_support::TempFolderTest;
using test_support::Utf16Be;
using test_support::Utf16Le;
using test_support::Utf32BeWithMark;
using test_support::Utf32LeWithMark;

// The rejected sequences sit just outside the limits of the accepted ones. E0 9F 80 would decode
// to U+07C0, which fits in two bytes, and F0 8F BF BF to U+FFFF, which fits in three; F4 8F BF BF
// is U+10FFFF, the last code point, and F4 90 80 80 is one past it. In C3 E2 82 AC only the C3 is
// skipped, so the sequence starting at the second byte is still found.
TEST(LooksLikeUtf8, FindsTheFirstWellFormedLongSequence) {
    struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", false},
        {"plain ascii", false},
        {"caf\xC3\xA9", false},  // two-byte sequences do not count
        {"\xE2\x82\xAC", true},
        {"\xE0\xA0\x80", true},
        {"\xE0\x9F\x80", false},  // overlong
        {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false},  // a surrogate
        {"\xEE\x80\x80", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xC3\xE2\x82\xAC", true},  // a broken lead is stepped over alone
        {"\xE2\x82", false},         // cut off
        {"x\xE9 then \xE2\x82\xAC", true},
        {Bytes("a\0\xE2\x82\xAC"), false},  // the text ends at the zero byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksLikeUtf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.bytes;
    }
}

// Zero stands for "no code page forced". The search goes marker, then the next equals sign, then
// the next digit, and may cross line ends and other text on the way: "later: value = cp 1250;" on
// the line after the marker gives 1250. A number too large for 32 bits gives the largest value
// instead of wrapping round to one that might name a real code page.
TEST(FindForcedCodePage, ReadsTheNumberAfterMarkerAndEquals) {
    struct Case {
        std::string bytes;
        std::uint32_t codePage;
    } cases[] = {
        {"", 0},
        {"no marker here = 866", 0},
        {"# %ForceCodePage%=866\r\nbody", 866},
        {"%ForceCodePage% = \"1251\"", 1251},
        {"%ForceCodePage%\r\nlater: value = cp 1250;", 1250},
        {"%ForceCodePage% 866", 0},   // no equals sign after the marker
        {"=5 %ForceCodePage% x", 0},  // the equals sign before it does not count
        {"%forcecodepage%=866", 0},   // exact case
        {"%ForceCodePage%=", 0},      // no digits
        {"%ForceCodePage%=8a66", 8},  // the first run of digits
        {Bytes("x\0%ForceCodePage%=866"), 0},
        {"%ForceCodePage%=99999999999999999999", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindForcedCodePage(c.bytes.data(), c.bytes.size()), c.codePage) << c.bytes;
    }
}

// Each helper writes the bytes to a file in the fixture's temporary folder, opens a new reader on
// it and runs one loader, so no reader state carries over from one case to the next.
class Loaders : public TempFolderTest {
  protected:
    struct Result {
        bool loaded;
        String text;
        TextEncoding encoding;
    };
    // `script` picks LoadScriptText, which turns line ends into LF; otherwise LoadWholeText runs,
    // which keeps them. The file name matters to the script loader, as it can change the code page
    // used for unmarked bytes.
    Result Load(bool script, const std::string& name, const std::string& bytes) {
        CTextFileRead reader(m_Temp.Write(name, bytes));
        EXPECT_TRUE(reader.IsOpen());
        // The text starts with a marker value so that a loader which reports success without
        // setting it shows up in the comparison, even when the expected text is empty.
        Result result{false, u"untouched", Ansi};
        result.loaded =
            script ? reader.LoadScriptText(result.text) : reader.LoadWholeText(result.text);
        result.encoding = reader.GetEncoding();
        String line;
        // A loader takes the whole file, so reading a line afterwards must fail instead of giving
        // the text a second time.
        EXPECT_FALSE(reader.ReadLine(line)) << "the reader is at its end after loading";
        return result;
    }

    // What LoadScriptTextOrUtf8 gives, its block of UTF-8 bytes as a string.
    struct Utf8Result {
        // The defaults are values that a successful load has to change, apart from `block` and
        // `utf8`, which stay as they are when the text comes back as UTF-16.
        bool loaded = false;
        String text = u"untouched";
        bool block = false;  // the bytes came in a block (else `text` holds the text)
        std::string utf8;
        TextEncoding encoding = Ansi;
    };
    // Runs LoadScriptTextOrUtf8, which gives its result in one of two ways: as UTF-8 bytes in
    // `block` with their count in `size`, or as UTF-16 in `text` with `block` null and `size`
    // zero.
    Utf8Result LoadOrUtf8(const std::string& name, const std::string& bytes,
                          CTextFileRead::Utf8LineEnds lineEnds = CTextFileRead::Utf8LineEnds::Lf) {
        CTextFileRead reader(m_Temp.Write(name, bytes));
        EXPECT_TRUE(reader.IsOpen());
        Utf8Result result;
        // The block starts non-null and the size at 99, so a loader that leaves either one alone
        // when it returns UTF-16 is caught by the checks below.
        std::unique_ptr<char[]> block(new char[1]);  // replaced or dropped by the load
        std::size_t size = 99;
        result.loaded = reader.LoadScriptTextOrUtf8(result.text, block, size, lineEnds);
        result.block = block != nullptr;
        // This also means that an empty text comes without a block: a file holding only the UTF-8
        // mark gives a null block and size 0.
        EXPECT_EQ(size != 0, result.block) << "a block is handed over with its size, or neither";
        // The size is passed explicitly, so nothing here relies on a terminating zero after the
        // bytes.
        if (block) result.utf8.assign(block.get(), size);
        result.encoding = reader.GetEncoding();
        String line;
        EXPECT_FALSE(reader.ReadLine(line)) << "the reader is at its end after loading";
        return result;
    }
};

// Text and reported encoding are checked separately because they can differ: "caf" with C3 A9 is
// decoded as UTF-8 to U+00E9 but still reported as Ansi, since a two-byte sequence is not enough
// to call the file UTF-8. A run of CRs with an optional LF after it counts as one line end, so
// "d\r\r\ne" gives "d\ne", while an LF before a CR is a line end of its own and "a\n\rb" gives
// two.
TEST_F(Loaders, LoadScriptText_DetectsEncodingAndCodePage) {
    // Used for UTF-16 without a mark. In these characters every second byte is zero, so if the
    // order were not recognised the bytes would be read as a text that ends at the first zero:
    // after "H" in little-endian order, and before it in big-endian order.
    const String hello = u"Hello, world: a line of text\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        String text;
        TextEncoding encoding;
    } cases[] = {
        {"utf-8 without mark", "a.xml", "Price \xE2\x82\xAC 5\r\n", u"Price \u20AC 5\n", Utf8},
        {"two-byte utf-8 only: ANSI", "a.xml", "caf\xC3\xA9", u"caf\u00E9", Ansi},
        {"forced 1252", "a.xml", "%ForceCodePage%=1252\r\ncaf\xC3\xA9",
         u"%ForceCodePage%=1252\ncaf\u00C3\u00A9", Ansi},
        {"forced 866", "a.ps1", "rem %ForceCodePage%=866\r\n\x8F\xE0\xA8",
         u"rem %ForceCodePage%=866\n\u041F\u0440\u0438", Ansi},
        {"forced code page unusable", "a.xml", "%ForceCodePage%=12345\n\xC3\xA9",
         u"%ForceCodePage%=12345\n\u00E9", Utf8},
        {"cmd file: OEM", "run.CMD", "\x82", u"\u00E9", Ansi},
        {"bat anywhere in the path: OEM", "x.bat.txt", "\x82", u"\u00E9", Ansi},
        {"other file: ANSI", "run.txt", "\x82", u"\u201A", Ansi},
        {"ansi invalid utf-8", "a.txt",
         "a\xFF"
         "b",
         u"a\u00FF"
         "b",
         Ansi},
        {"utf8 mark", "a.txt", "\xEF\xBB\xBFx\xF0\x9F\x98\x80\r\n", u"x\U0001F600\n", Utf8},
        {"utf8 mark invalid bytes", "a.txt",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b",
         u"a\uFFFD"
         "b",
         Utf8},
        {"utf16be mark", "a.txt", "\xFE\xFF" + Utf16Be(u"ab\r\ncd"), u"ab\ncd", Utf16BigEndian},
        {"utf16le mark", "a.txt", "\xFF\xFE" + Utf16Le(u"ab\rcd"), u"ab\ncd", Utf16LittleEndian},
        {"utf16be without mark", "a.txt", Utf16Be(hello), u"Hello, world: a line of text\n",
         Utf16BigEndian},
        {"utf16le without mark", "a.txt", Utf16Le(hello), u"Hello, world: a line of text\n",
         Utf16LittleEndian},
        {"utf16 odd length", "a.txt", "\xFF\xFE" + Utf16Le(u"a") + "b", u"ab", Utf16LittleEndian},
        {"utf16 lone mark", "a.txt", "\xFF\xFE", u"", Utf16LittleEndian},
        {"line ends", "a.txt", "a\r\nb\rc\nd\r\r\ne\r\rf\r", u"a\nb\nc\nd\ne\nf\n", Ansi},
        {"lf cr", "a.txt", "a\n\rb", u"a\n\nb", Ansi},
        {"ends at nul", "a.txt", Bytes("ab\0cd"), u"ab", Ansi},
        {"utf16 ends at nul", "a.txt", "\xFF\xFE" + Utf16Le(String(u"ab\0cd", 5)), u"ab",
         Utf16LittleEndian},
        // Runs longer and shorter than a vector between the line ends, a CR last.
        {"utf16 line ends", "a.txt",
         "\xFF\xFE" + Utf16Le(u"\r\r\nsome longer line\r\nb\rc\nd\r\r\ne\r\r\u20ACf" +
                              String(40, u'g') + u"\r\n\r"),
         u"\nsome longer line\nb\nc\nd\ne\n\u20ACf" + String(40, u'g') + u"\n\n",
         Utf16LittleEndian},
        {"utf16 nul after a long run", "a.txt",
         "\xFF\xFE" + Utf16Le(String(21, u'x') + String(u"\0y", 2)), String(21, u'x'),
         Utf16LittleEndian},
        {"utf32le mark", "a.txt", Utf32LeWithMark(U"ab\r\nc\U0001F600\r"), u"ab\nc\U0001F600\n",
         Utf32LittleEndian},
        {"utf32be mark", "a.xml", Utf32BeWithMark(U"<a>\u00E9</a>"), u"<a>\u00E9</a>",
         Utf32BigEndian},
        {"utf32 units that are no character", "a.txt",
         Utf32LeWithMark(std::u32string{U'a', 0xDC00, 0x110000, U'b'}), u"a\uFFFD\uFFFDb",
         Utf32LittleEndian},
        {"utf32 ends at nul", "a.txt", Utf32LeWithMark(std::u32string(U"ab\0cd", 5)), u"ab",
         Utf32LittleEndian},
        {"utf32 unit cut off", "a.txt", Utf32BeWithMark(U"ab") + Bytes("\0\0\0"), u"ab",
         Utf32BigEndian},
        {"utf32 lone mark", "a.txt", Utf32LeWithMark(U""), u"", Utf32LittleEndian},
        // Nothing to convert: the bytes are taken as UTF-8.
        {"empty file", "a.txt", "", u"", Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Load(true, c.file, c.bytes);
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.encoding, c.encoding);
    }
}

// A block may be returned only if decoding it gives exactly what LoadScriptText gives. That rules
// out bytes that would need U+FFFD, a zero byte that ends the text early, a batch file and a
// forced code page that is in effect. A sequence of three or more bytes outweighs the forced code
// page: "%ForceCodePage%=1252" followed by E2 82 AC is still UTF-8, but followed only by C3 A9 it
// is not.
TEST_F(Loaders, LoadScriptTextOrUtf8_GivesUtf8OnlyWhenItIsTheSameText) {
    // With 70000 bytes on either side of the middle line end, both runs are longer than 64 KiB,
    // and the CRs at the very start and end are handled in different blocks.
    const std::string block(70000, 'a');  // longer than a read block
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"utf8 mark", "a.xml", "\xEF\xBB\xBF<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", true},
        {"utf8 mark, line ends", "a.xml",
         "\xEF\xBB\xBF"
         "a\r\nb\rc\nd\r\r\ne\r\rf\r",
         true},
        {"line ends around a long run", "a.xml", "\r" + block + "\r\r\n" + block + "\r", true},
        {"unmarked, long sequence", "a.xml", "x\r\n\xE2\x82\xAC", true},
        {"unmarked two-byte only", "a.xml", "caf\xC3\xA9\r\n", true},
        {"unmarked ascii", "a.xml", "<a>plain</a>", true},
        {"unmarked ascii, batch file", "a.cmd", "plain", false},
        {"forced code page", "a.xml", "%ForceCodePage%=1252\ncaf\xC3\xA9", false},
        {"forced code page, long sequence", "a.xml", "%ForceCodePage%=1252\n\xE2\x82\xAC", true},
        {"utf8 mark, invalid byte", "a.xml",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b",
         false},
        {"utf8 mark, cut off sequence", "a.xml",
         "\xEF\xBB\xBF"
         "a\xE2\x82",
         false},
        {"utf8 mark, surrogate", "a.xml",
         "\xEF\xBB\xBF"
         "a\xED\xA0\x80",
         false},
        {"utf8 mark, overlong", "a.xml",
         "\xEF\xBB\xBF"
         "a\xC0\xAF",
         false},
        {"unmarked invalid", "a.xml",
         "a\xFF"
         "b",
         false},
        {"zero byte", "a.xml",
         Bytes("\xEF\xBB\xBF"
               "ab\0cd"),
         false},
        {"utf16le mark", "a.xml", "\xFF\xFE" + Utf16Le(u"<a/>"), false},
        {"utf32le mark", "a.xml", Utf32LeWithMark(U"<a>\u00E9</a>"), false},
        {"unmarked utf16", "a.xml", Utf16Le(u"Hello, world: a line of text"), false},
        {"empty", "a.xml", "", false},
        {"utf8 mark only", "a.xml", "\xEF\xBB\xBF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LoadScriptText on the same bytes serves as the reference, so the table only has to say
        // which form is expected, not the text itself.
        const Result expected = Load(true, c.file, c.bytes);
        const Utf8Result lf = LoadOrUtf8(c.file, c.bytes);
        ASSERT_TRUE(lf.loaded);
        EXPECT_EQ(lf.block, c.utf8);
        if (c.utf8) {
            // The two outputs exclude each other: with a block, `text` must have been emptied, not
            // left at "untouched".
            EXPECT_TRUE(lf.text.empty());
            EXPECT_TRUE(text::Utf8ToUtf16(lf.utf8) == expected.text);
        } else {
            EXPECT_TRUE(lf.text == expected.text);
        }
        EXPECT_EQ(lf.encoding, expected.encoding);
        // The same choice with the file's own line ends kept in the UTF-8 bytes.
        const Utf8Result raw = LoadOrUtf8(c.file, c.bytes, CTextFileRead::Utf8LineEnds::AsInFile);
        ASSERT_TRUE(raw.loaded);
        EXPECT_EQ(raw.block, c.utf8);
        // A UTF-8 mark is not part of the text, so the block is expected to start three bytes into
        // a marked file and at the first byte of an unmarked one.
        const std::size_t mark = c.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        EXPECT_EQ(raw.utf8, c.utf8 ? c.bytes.substr(mark) : std::string());
        if (c.utf8) {
            EXPECT_TRUE(raw.text.empty());
        } else {
            EXPECT_TRUE(raw.text == expected.text);
        }
        EXPECT_EQ(raw.encoding, expected.encoding);
    }
    // On a reader with no file the call fails but still resets all three outputs: the text is
    // emptied, the block dropped and the size set to 0. LoadScriptText and LoadWholeText differ
    // here, as they leave the caller's text alone when they fail.
    CTextFileRead closed;
    String text = u"untouched";
    std::unique_ptr<char[]> bytes(new char[1]);
    std::size_t size = 99;
    EXPECT_FALSE(closed.LoadScriptTextOrUtf8(text, bytes, size));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(bytes == nullptr);
    EXPECT_EQ(size, 0u);
}

// Compared with LoadScriptText, this loader ignores a forced code page and reports any unmarked
// single-byte or UTF-8 file as Ansi, even one with three-byte sequences and even an empty one.
// Unmarked bytes are read as UTF-8 only if all of them are valid: one E9 at the end turns an
// earlier C3 A9 from U+00E9 into the two characters U+00C3 U+00A9.
TEST_F(Loaders, LoadWholeText_KeepsLineEnds) {
    const std::string block(100000, 'a');
    // Copying bytes to units one by one is a correct conversion only because the block is pure
    // ASCII.
    const String wideBlock(block.begin(), block.end());
    const std::string large((5 << 20) + 3, 'b');  // large files are stored differently
    const String wideLarge(large.begin(), large.end());
    struct Case {
        const char* name;
        std::string bytes;
        String text;
        TextEncoding encoding;
    } cases[] = {
        {"ansi", "x\r\ny\rz\n", u"x\r\ny\rz\n", Ansi},
        {"ansi utf-8 bytes", "caf\xC3\xA9", u"caf\u00E9", Ansi},
        {"ansi windows-1252", "caf\xE9", u"caf\u00E9", Ansi},
        // The code page's choice depends on every byte: valid early, invalid late.
        {"ansi utf-8 then invalid", block + "\xC3\xA9 " + block + "\xE9",
         wideBlock + u"\u00C3\u00A9 " + wideBlock + u"\u00E9", Ansi},
        {"ansi utf-8 after a long ascii run", block + "\xE2\x82\xAC", wideBlock + u"\u20AC", Ansi},
        {"no forced code page", "%ForceCodePage%=866\n\x8F", u"%ForceCodePage%=866\n\u008F", Ansi},
        {"utf8 mark", "\xEF\xBB\xBF\xE2\x82\xAC\r\n", u"\u20AC\r\n", Utf8},
        {"utf16le mark", "\xFF\xFE" + Utf16Le(u"a\r\nb"), u"a\r\nb", Utf16LittleEndian},
        {"utf16be mark", "\xFE\xFF" + Utf16Be(u"a\r\nb\u20AC"), u"a\r\nb\u20AC", Utf16BigEndian},
        {"utf16be without mark", Utf16Be(u"Some ordinary text.\r\n"), u"Some ordinary text.\r\n",
         Utf16BigEndian},
        {"utf32le mark", Utf32LeWithMark(U"a\r\nb\U0001F600\n"), u"a\r\nb\U0001F600\n",
         Utf32LittleEndian},
        {"utf32be mark", Utf32BeWithMark(std::u32string{U'a', 0xD800, U'\r', 0x7FFFFFFF}),
         u"a\uFFFD\r\uFFFD", Utf32BigEndian},
        {"utf32 ends at nul", Utf32LeWithMark(std::u32string(U"ab\0cd", 5)), u"ab",
         Utf32LittleEndian},
        {"large utf32", Utf32LeWithMark(std::u32string(large.begin(), large.end())), wideLarge,
         Utf32LittleEndian},
        {"ends at nul", Bytes("ab\0cd"), u"ab", Ansi},
        {"long text ends at nul", block + std::string(1, '\0') + "b", wideBlock, Ansi},
        {"large text ends at nul", large + std::string(1, '\0') + "b", wideLarge, Ansi},
        {"large text then utf-8", large + "\xE2\x82\xAC", wideLarge + u"\u20AC", Ansi},
        {"large utf8 with mark", "\xEF\xBB\xBF" + large, wideLarge, Utf8},
        {"empty file", "", u"", Ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Load(false, "whole.txt", c.bytes);
        EXPECT_TRUE(result.loaded);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which can be over
        // five million characters long.
        EXPECT_TRUE(result.text == c.text);
        EXPECT_EQ(result.encoding, c.encoding);
    }
}

// The two block-minus sizes matter for marked files: block - 3 plus the three-byte mark fills
// exactly 65536 bytes, and block - 4 ends one byte short of that. The largest size, 3 * block + 7,
// needs several full blocks and a short last one.
TEST_F(Loaders, LoadScriptText_FilesAroundTheBlockSize) {
    // Each size lands the end of the text before, on and after a 64 KiB block boundary, with
    // and without a mark before it.
    const std::size_t block = 64 * 1024;
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        for (std::size_t size :
             {std::size_t{1}, block - 4, block - 3, block - 1, block, block + 1, 3 * block + 7}) {
            std::string body(size, 'a');
            // Every 97th byte becomes a capital letter, 'A' at 0 and 'T' at 97 (97 % 26 = 19). As
            // 65536 is not a multiple of 97, the capitals sit at different places in each block,
            // so a block that is lost, repeated or out of order changes the text.
            for (std::size_t i = 0; i < size; i += 97) body[i] = static_cast<char>('A' + i % 26);
            // The trace shows the file's total length, mark included.
            SCOPED_TRACE(mark.size() + size);
            const Result result = Load(true, "b.txt", mark + body);
            EXPECT_TRUE(result.loaded);
            EXPECT_EQ(result.text, String(body.begin(), body.end()));
        }
    }
}

// Both line-end modes run for each combination, and LoadScriptText again supplies the expected
// text.
TEST_F(Loaders, LoadScriptTextOrUtf8_BytesAroundTheBlockBoundary) {
    // The UTF-8 bytes are checked and their line ends made LF a 64 KiB block at a time: a
    // line end, a sequence or a byte that is not UTF-8 across or next to the boundary gives
    // what LoadScriptText gives.
    const std::size_t block = 64 * 1024;
    // Together these cover line ends that can be split between blocks, sequences of two, three and
    // four bytes, a sequence directly before a line end, and two inserts for which no UTF-8 block
    // may be returned: an invalid byte and a zero byte.
    const std::string inserts[] = {"\r\n",
                                   "\r\r\n",
                                   "\r",
                                   "\r\r",
                                   "\xC3\xA9",
                                   "\xE2\x82\xAC",
                                   "\xF0\x9F\x98\x80",
                                   "\xE2\x82\xAC\r\n",
                                   "\xFF",
                                   Bytes("\0")};
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        for (const std::string& insert : inserts) {
            // `at` is the file offset of the insert's first byte, mark included. The range moves
            // even a four-byte sequence from wholly before the boundary to wholly after it. At
            // block - 1, for example, the CR of "\r\n" is the last byte of the first block and the
            // LF the first byte of the next.
            for (std::size_t at = block - 5; at <= block + 1; ++at) {
                // Zero means no second insert. The other value, 131071, is the last byte before
                // the second boundary, so a longer insert there is split as well.
                for (std::size_t second : {std::size_t{0}, 2 * block - 1}) {
                    // The run of 'a' is shortened by the mark's length, so that the insert lands
                    // on the same file offset with and without a mark.
                    std::string bytes = mark + std::string(at - mark.size(), 'a') + insert;
                    bytes += std::string(2 * block, 'b');
                    // This overwrites as many 'b' bytes as the insert is long, so the file's
                    // length stays the same. The 2 * block bytes appended above ensure that the
                    // replaced range lies inside the string.
                    if (second) bytes.replace(second, insert.size(), insert);
                    SCOPED_TRACE(std::to_string(mark.size()) + " " + std::to_string(at) + " " +
                                 std::to_string(insert[0] & 0xFF) + " " + std::to_string(second));
                    const Result expected = Load(true, "c.xml", bytes);
                    const Utf8Result lf = LoadOrUtf8("c.xml", bytes);
                    ASSERT_TRUE(lf.loaded);
                    // The comparison follows the form actually returned, so the text is checked
                    // even if the choice of form was wrong; the check after it tests that choice.
                    if (lf.block) {
                        EXPECT_TRUE(text::Utf8ToUtf16(lf.utf8) == expected.text);
                    } else {
                        EXPECT_TRUE(lf.text == expected.text);
                    }
                    EXPECT_EQ(lf.block, insert != "\xFF" && insert[0] != '\0');
                    EXPECT_EQ(lf.encoding, expected.encoding);
                    const Utf8Result raw =
                        LoadOrUtf8("c.xml", bytes, CTextFileRead::Utf8LineEnds::AsInFile);
                    ASSERT_TRUE(raw.loaded);
                    // With the line ends kept, the block must be the file's own bytes after the
                    // mark. The expectation depends on the first result, so both modes must also
                    // agree on whether there is a block.
                    EXPECT_EQ(raw.utf8, lf.block ? bytes.substr(mark.size()) : std::string());
                }
            }
        }
    }
}

TEST_F(Loaders, Loaders_ReadTheWholeFileAfterLinesWereRead) {
    const String path = m_Temp.Write("part.txt", "one\r\ntwo\r\n");
    for (bool script : {true, false}) {
        CTextFileRead reader(path);
        String line, text;
        // Reading a line moves the reader past "one". The expected texts below still begin with
        // it, so a loader has to go back to the start of the file and not continue from the
        // current position.
        ASSERT_TRUE(reader.ReadLine(line));
        ASSERT_TRUE(script ? reader.LoadScriptText(text) : reader.LoadWholeText(text));
        EXPECT_EQ(text, script ? u"one\ntwo\n" : u"one\r\ntwo\r\n");
    }
    // Lines read past the first block: the loaders still start at the top of the file.
    std::string lines;
    while (lines.size() < 150000) lines += "line " + std::to_string(lines.size()) + "\r\n";
    CTextFileRead reader(m_Temp.Write("lines.txt", lines));
    String line, whole;
    while (reader.ReadLine(line) && line != u"line 140000") {
    }
    ASSERT_TRUE(reader.LoadScriptText(whole));
    EXPECT_EQ(whole.size(), lines.size() - std::count(lines.begin(), lines.end(), '\r'));
    CTextFileRead closed;
    String text = u"kept";
    // With no file open both loaders return false and leave the string as it was, so a caller
    // keeps its earlier text after a failed load.
    EXPECT_FALSE(closed.LoadScriptText(text));
    EXPECT_FALSE(closed.LoadWholeText(text));
    EXPECT_EQ(text, u"kept");
}

}  // namespace
}  // namespace pshelp
