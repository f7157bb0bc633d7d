// text_file_read_test.cpp: CTextFileRead line reading: marks, line ends, the pushed-back
// line end, UTF-8 and UTF-32 decoding, ReadAll, bad input and block boundaries.
#include <fstream>
#include <random>

#include "text/utf8.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::Bytes;
using test_support::Join;
using test_support::SplitLines;
using test_support::TempFolderTest;
using test_support::Utf16Be;
using test_support::Utf16Le;
using test_support::Utf32BeWithMark;
using test_support::Utf32LeWithMark;

// Lines writes the bytes to in.txt, opens them with a new reader and collects lines until ReadLine
// returns false. The file stays in the folder afterwards, so a test can open in.txt again and read
// the same bytes another way.
class TextFileRead : public TempFolderTest {
  protected:
    std::vector<String> Lines(const std::string& bytes, TextEncoding* encoding = nullptr) {
        CTextFileRead reader(m_Temp.Write("in.txt", bytes));
        EXPECT_TRUE(reader.IsOpen());
        // The encoding is asked for before the first ReadLine, so it has to be settled by the
        // open.
        if (encoding) *encoding = reader.GetEncoding();
        std::vector<String> lines;
        String line;
        while (reader.ReadLine(line)) lines.push_back(line);
        // The end must be lasting: one more read after the first false has to fail too.
        EXPECT_FALSE(reader.ReadLine(line)) << "a read after the end";
        return lines;
    }
};

// CR LF is one line end, and any other CR or LF is one by itself: "a\r\r\nb" gives "a", "" and
// "b", while "\n\r" counts twice. Line ends separate lines here, so a final one is followed by an
// empty line and even an empty file has one line, unlike with CStdioTextFile.
TEST_F(TextFileRead, ReadLine_SplitsAsTheEncodingAndLineEndsSay) {
    const std::string le = "\xFF\xFE";
    const std::string be = "\xFE\xFF";
    const std::string u8 = "\xEF\xBB\xBF";
    // Bad UTF-8 after a mark gives one U+FFFD per sequence: a stray 80 or an F8 uses up one byte
    // and the "A" after it survives, while F0 80 80 80 (value 0) and F4 90 80 80 (0x110000) use up
    // four. Continuation bytes are masked, not checked: E2 41 41 gives 0x2000 + 0x40 + 0x01 =
    // U+2041. A sequence or unit cut off by the end of the file is dropped without a replacement.
    struct Case {
        const char* name;
        std::string bytes;
        // Without a complete mark the encoding is Ansi, whatever the bytes are. The longest mark
        // wins: FF FE 00 00 is the UTF-32 mark, so in the case with a zero unit the "a" after it
        // is just half a unit and is dropped.
        TextEncoding encoding;
        // Ansi text that is valid UTF-8 is expected to decode as UTF-8, and other bytes as
        // Windows-1252: C3 A9 and a lone E9 both give U+00E9, and 80 gives the euro sign.
        std::vector<String> lines;
    } cases[] = {
        {"utf16le crlf", le + Utf16Le(u"a\r\nb"), Utf16LittleEndian, {u"a", u"b"}},
        {"utf16le final crlf", le + Utf16Le(u"a\r\nb\r\n"), Utf16LittleEndian, {u"a", u"b", u""}},
        {"utf16be", be + Utf16Be(u"a\r\nb\u00E9"), Utf16BigEndian, {u"a", u"b\u00E9"}},
        {"empty file", "", Ansi, {u""}},
        {"utf16le mark only", le, Utf16LittleEndian, {u""}},
        {"utf16be mark only", be, Utf16BigEndian, {u""}},
        {"utf8 mark only", u8, Utf8, {u""}},
        {"two of three utf8 mark bytes", "\xEF\xBB\x41", Ansi, {u"\u00EF\u00BBA"}},
        {"first byte of a mark", "\xFE", Ansi, {u"\u00FE"}},
        {"lf ends", "x\ny\n", Ansi, {u"x", u"y", u""}},
        {"lone cr", "a\rb", Ansi, {u"a", u"b"}},
        {"cr cr lf", "a\r\r\nb", Ansi, {u"a", u"", u"b"}},
        {"lf cr is two line ends", "a\n\rb", Ansi, {u"a", u"", u"b"}},
        {"leading lf", "\nabc", Ansi, {u"", u"abc"}},
        {"leading crlf", "\r\nabc", Ansi, {u"", u"abc"}},
        {"final cr", "a\r", Ansi, {u"a", u""}},
        {"no final line end", "ab", Ansi, {u"ab"}},
        {"ansi utf-8 bytes", "caf\xC3\xA9\r\nx", Ansi, {u"caf\u00E9", u"x"}},
        {"ansi windows-1252", "caf\xE9\r\n\x80", Ansi, {u"caf\u00E9", u"\u20AC"}},
        {"ansi zero byte stays", Bytes("a\0b\nc"), Ansi, {String(u"a\0b", 3), u"c"}},
        {"utf8 two and three bytes", u8 + "\xC3\xA9\xE2\x82\xAC\n", Utf8, {u"\u00E9\u20AC", u""}},
        {"utf8 four bytes",
         u8 + "a\xF0\x9F\x98\x80"
              "b",
         Utf8,
         {u"a\U0001F600b"}},
        {"utf8 stray continuation",
         u8 + "\x80"
              "A",
         Utf8,
         {u"\uFFFDA"}},
        {"utf8 five leading ones",
         u8 + "\xF8"
              "A",
         Utf8,
         {u"\uFFFDA"}},
        {"utf8 continuation unchecked", u8 + "\xE2\x41\x41", Utf8, {u"\u2041"}},
        {"utf8 overlong four bytes",
         u8 + "\xF0\x80\x80\x80"
              "A",
         Utf8,
         {u"\uFFFDA"}},
        {"utf8 beyond U+10FFFF",
         u8 + "\xF4\x90\x80\x80"
              "A",
         Utf8,
         {u"\uFFFDA"}},
        {"utf8 cut off at the end", u8 + "A\xE2\x82", Utf8, {u"A"}},
        {"utf16 odd length", le + Utf16Le(u"a") + "b", Utf16LittleEndian, {u"a"}},
        {"utf16 odd length after crlf",
         le + Utf16Le(u"a\r\n") + "b",
         Utf16LittleEndian,
         {u"a", u""}},
        // The UTF-32 marks come before the UTF-16 one they begin with.
        {"utf32le crlf", Utf32LeWithMark(U"a\r\nb\u00E9"), Utf32LittleEndian, {u"a", u"b\u00E9"}},
        {"utf32be lf cr", Utf32BeWithMark(U"a\n\rb\n"), Utf32BigEndian, {u"a", u"", u"b", u""}},
        {"utf32 beyond U+FFFF",
         Utf32LeWithMark(U"x\U0001F600y"),
         Utf32LittleEndian,
         {u"x\U0001F600y"}},
        {"utf32 units that are no character",
         Utf32BeWithMark(std::u32string{U'a', 0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF, U'b'}),
         Utf32BigEndian,
         {u"a\uFFFD\uFFFD\uFFFD\uFFFDb"}},
        {"utf32 highest character",
         Utf32LeWithMark(U"\U0010FFFF"),
         Utf32LittleEndian,
         {u"\U0010FFFF"}},
        {"utf32le mark only", Utf32LeWithMark(U""), Utf32LittleEndian, {u""}},
        {"utf32be mark only", Utf32BeWithMark(U""), Utf32BigEndian, {u""}},
        {"utf32 unit cut off at the end",
         Utf32LeWithMark(U"ab") + Bytes("c\0"),
         Utf32LittleEndian,
         {u"ab"}},
        {"utf16le mark, one zero byte", le + Bytes("\0"), Utf16LittleEndian, {u""}},
        {"utf16le mark and a zero unit are the utf32le mark",
         le + Utf16Le(String(u"\0a", 2)),
         Utf32LittleEndian,
         {u""}},
        {"three bytes of the utf32be mark", Bytes("\0\0\xFE"), Ansi, {String(u"\0\0\u00FE", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEncoding encoding = Ansi;
        EXPECT_EQ(Lines(c.bytes, &encoding), c.lines);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST_F(TextFileRead, ReadLine_LongLinesComeWhole) {
    const std::string ascii(3000, 'q');
    // In the last case the one byte above 7F comes after all of these, so a decision made from the
    // start of the file alone would get it wrong.
    const std::string big(10 * 1024 * 1024, 'z');
    String wideBig(big.begin(), big.end());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<String> lines;
    } cases[] = {
        {"3000 ansi", ascii + "\r\nend", {String(ascii.begin(), ascii.end()), u"end"}},
        {"10 MB ansi", big, {wideBig}},
        {"10 MB utf16", "\xFF\xFE" + Utf16Le(wideBig) + Utf16Le(u"\nx"), {wideBig, u"x"}},
        {"10 MB ansi with one non-ASCII byte", big + "\xE9", {wideBig + u"\u00E9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared inside EXPECT_TRUE, so that a failure does not print lines of 10 MB.
        EXPECT_TRUE(Lines(c.bytes) == c.lines);
    }
}

// Random text: lines of 0 to 200 characters, a few of them not ASCII, ended mostly by
// CR LF and sometimes by a lone CR or LF.
String RandomLines(std::size_t size, unsigned seed) {
    // The standard fixes the output of mt19937, so a seed gives the same text on every run and a
    // failure can be repeated.
    std::mt19937 random(seed);
    const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz -";
    String text;
    // The last line is never cut, so the text may run up to 201 characters over the size: 200
    // characters and CR LF added at size - 1.
    while (text.size() < size) {
        const std::size_t length = random() % 201;
        const bool special = random() % 30 == 0;
        // 28 is the number of letters without the terminating zero; a change to the array must
        // change it as well.
        for (std::size_t i = 0; i < length; ++i) text += letters[random() % 28];
        if (special && length) text[random() % length] = random() % 2 ? u'\u00E9' : u'\u20AC';
        // Of the values 0 to 99, 0 to 89 give CR LF, 90 to 94 LF and 95 to 99 CR. A CR followed by
        // an empty line ended by LF forms a CR LF, which does no harm because the expected lines
        // are split from the finished text.
        const unsigned end = random() % 100;
        text += end < 90 ? u"\r\n" : end < 95 ? u"\n" : u"\r";
    }
    return text;
}

// Lines cut at every block boundary, read in every encoding, against a plain split of the
// same text: random characters with all kinds of line ends, and long runs of CR LF lines
// (a file large enough for the reader's large-file stores).
TEST_F(TextFileRead, ReadLine_BlockBoundariesChangeNothing) {
    std::mt19937 random(7);
    // Each character here fits in one UTF-16 unit. The utf32le case below widens the text unit by
    // unit, which would turn a surrogate pair into two invalid units.
    const char16_t alphabet[] = {u'a', u'b', u' ', u'\r', u'\n', u'\u00E9', u'\u20AC', u'Z'};
    String mixed;
    while (mixed.size() < 300000) mixed += alphabet[random() % 8];
    // RandomLines ends with a line end, so its texts finish in an empty line; "tail" adds one that
    // finishes without. The last text has at least 5242880 characters.
    const String texts[] = {mixed, RandomLines(300000, 1), RandomLines(300000, 2) + u"tail",
                            RandomLines(5u << 20, 3)};
    for (const String& text : texts) {
        // One split serves all encodings, since the same text must give the same lines however it
        // is stored.
        const std::vector<String> expected = SplitLines(text);
        const std::string utf8 = text::Utf16ToUtf8(text);
        struct Case {
            const char* name;
            std::string bytes;
        } cases[] = {
            {"ansi (valid utf-8)", utf8},
            {"utf8", "\xEF\xBB\xBF" + utf8},
            {"utf16le", "\xFF\xFE" + Utf16Le(text)},
            {"utf16be", "\xFE\xFF" + Utf16Be(text)},
            {"utf32le", Utf32LeWithMark(std::u32string(text.begin(), text.end()))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<String> lines = Lines(c.bytes);
            // The count has to match first, because the loop below uses the same index in both
            // vectors.
            ASSERT_EQ(lines.size(), expected.size());
            for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << i;
            for (const String separator : {u"|", u"\r\n"}) {
                // Lines left this case's bytes in in.txt. ReadAll uses up its reader, so each
                // separator needs a new one.
                CTextFileRead reader(m_Temp.Wide("in.txt"));
                String all;
                ASSERT_TRUE(reader.ReadAll(all, separator));
                EXPECT_TRUE(all == Join(expected, separator));
            }
            CTextFileRead reader(m_Temp.Wide("in.txt"));
            String whole;
            ASSERT_TRUE(reader.LoadWholeText(whole));
            // LoadWholeText keeps the line ends as they are in the file, so the result is compared
            // with the text itself and not with joined lines.
            EXPECT_TRUE(whole == text);
        }
    }
}

// ReadAll puts the separator between lines, not after each: "x\ny\n" is "x", "y" and "", which
// join to "x\r\ny\r\n". With no line left it still returns true and gives an empty text.
TEST_F(TextFileRead, ReadAll_JoinsTheRemainingLines) {
    struct Case {
        const char* name;
        std::string bytes;
        int linesReadFirst;
        String separator;
        String text;
    } cases[] = {
        {"lf becomes crlf", "x\ny\n", 0, u"\r\n", u"x\r\ny\r\n"},
        {"mixed line ends", "a\rb\r\nc\nd", 0, u"\r\n", u"a\r\nb\r\nc\r\nd"},
        {"utf16", "\xFF\xFE" + Utf16Le(u"p\nq"), 0, u"\r\n", u"p\r\nq"},
        {"utf32 pairs", Utf32BeWithMark(U"\U0001F600\n\U0001F601"), 0, u"\r\n",
         u"\U0001F600\r\n\U0001F601"},
        {"empty file", "", 0, u"\r\n", u""},
        {"after one line", "a\nb\nc", 1, u"\r\n", u"b\r\nc"},
        {"after the last line", "a", 1, u"\r\n", u""},
        {"other separator", "a\nb", 0, u", ", u"a, b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextFileRead reader(m_Temp.Write("all.txt", c.bytes));
        String line;
        for (int i = 0; i < c.linesReadFirst; ++i) ASSERT_TRUE(reader.ReadLine(line));
        // The old content is longer than any result, so text that was appended to or only partly
        // overwritten would show.
        String text = u"old text that is longer than the result";
        EXPECT_TRUE(reader.ReadAll(text, c.separator));
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(reader.ReadLine(line));
    }
}

TEST_F(TextFileRead, FileThatCannotBeOpened_ReadsNothing) {
    m_Temp.Write("folder/inside.txt", "x");
    // Writing inside.txt made the folder, whose path exists but is no file to read.
    std::vector<String> paths = {m_Temp.Wide("missing.txt"), m_Temp.Wide("folder")};
    // A file without read permission, where permissions apply to this user.
    const String locked = m_Temp.Write("locked.txt", "x");
    std::filesystem::permissions(m_Temp.Path("locked.txt"), std::filesystem::perms::none);
    // A user whom permissions do not stop can still open the file; it is then left out, as the
    // reader would open it too.
    if (!std::ifstream(m_Temp.Path("locked.txt"))) paths.push_back(locked);
    for (const String& path : paths) {
        CTextFileRead constructed(path);
        EXPECT_FALSE(constructed.IsOpen());
        String line = u"kept", text = u"kept";
        EXPECT_FALSE(constructed.ReadLine(line));
        EXPECT_FALSE(constructed.ReadAll(text, u"\r\n"));
        EXPECT_EQ(line, u"kept");
        EXPECT_EQ(text, u"kept");

        // Open has to fail as the constructor does, and Close must be harmless after that, even
        // twice.
        CTextFileRead reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_FALSE(reader.ReadLine(line));
        reader.Close();
        reader.Close();
    }
    CTextFileRead never;
    String line;
    EXPECT_FALSE(never.ReadLine(line));
}

TEST_F(TextFileRead, Open_AgainAfterCloseStartsFresh) {
    const String first = m_Temp.Write("one.txt", "\xFF\xFE" + Utf16Le(u"u\r\nv"));
    // The leading LF would be lost if the reader still held a CR from the first file and took the
    // two for one line end.
    const String second = m_Temp.Write("two.txt", "\nw");
    CTextFileRead reader(first);
    String line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, u"u");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // "v" is still unread at this point, but a closed reader must not hand it out.
    EXPECT_FALSE(reader.ReadLine(line));
    // The second file starts with a line end: the first-line flag is set again.
    ASSERT_TRUE(reader.Open(second));
    EXPECT_EQ(reader.GetEncoding(), Ansi);
    EXPECT_EQ(reader.GetFileName(), second);
    std::vector<String> lines;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<String>{u"", u"w"}));
    // Opening without closing first closes the previous file.
    ASSERT_TRUE(reader.Open(first));
    ASSERT_TRUE(reader.ReadLine(line));
    // Opening the first file again starts at its beginning, not at the "v" where reading stopped.
    EXPECT_EQ(line, u"u");
}

TEST_F(TextFileRead, FileRemovedAfterOpening_StillReads) {
    const String path = m_Temp.Write("gone.txt", "a\nb");
    {
        CTextFileRead reader(path);
        // This overload of remove throws if the system refuses, so the test also fails if the open
        // reader blocks the removal.
        std::filesystem::remove(m_Temp.Path("gone.txt"));
        String text;
        EXPECT_TRUE(reader.ReadAll(text, u"\r\n"));
        EXPECT_EQ(text, u"a\r\nb");
    }
    // Windows keeps the name of a file removed while open until its last reader closes it.
    CTextFileRead after(path);
    EXPECT_FALSE(after.IsOpen());
}

}  // namespace
}  // namespace pshelp
