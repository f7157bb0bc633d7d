// text_file_write_test.cpp: CTextFileWrite: bytes per encoding, the byte order mark,
// surrogate pairs in UTF-8, buffering, reuse, and writers that cannot write.
#include "support/file_system.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::Bytes;
using test_support::TempFolderTest;
using test_support::Utf16Le;

using TextFileWrite = TempFolderTest;

// Every case writes to the same out.txt and compares the whole file, so bytes left from the case
// before would show. "ansi empty" runs right after a case that left six bytes and expects none.
TEST_F(TextFileWrite, Write_GivesTheEncodingsBytes) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        // Each entry is one Write call, so a case can place a boundary inside a pair or after a
        // NUL. D83D ending one call and DE00 opening the next must still give F0 9F 98 80. A NUL
        // ends only the call it stands in: after the 40000 x the "cd" is dropped, but the "e" of
        // the next call is written.
        std::vector<String> writes;
        std::string bytes;
    } cases[] = {
        {"utf16le", Utf16LittleEndian, {u"\u00E9"}, Bytes("\xFF\xFE\xE9\x00")},
        {"utf16be", Utf16BigEndian, {u"\u00E9"}, Bytes("\xFE\xFF\x00\xE9")},
        {"utf8 has no mark", Utf8, {u"\u00E9"}, "\xC3\xA9"},
        {"utf8 one to three bytes",
         Utf8,
         {u"a\u07FF\u0800\uFFFF"},
         "a\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {"utf8 surrogate pair", Utf8, {u"\U0001F600"}, "\xF0\x9F\x98\x80"},
        {"utf8 pair across writes", Utf8, {u"x\xD83D", u"\xDE00y"}, "x\xF0\x9F\x98\x80y"},
        {"utf8 lone high",
         Utf8,
         {u"\xD83D"
          u"a"},
         "\xED\xA0\xBD"
         "a"},
        {"utf8 lone low", Utf8, {u"\xDE00"}, "\xED\xB8\x80"},
        {"utf8 high at the end", Utf8, {u"a\xD83D"}, "a\xED\xA0\xBD"},
        {"utf8 two highs", Utf8, {u"\xD83D\xD83D\xDE00"}, "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {"line ends as they stand", Utf8, {u"a\r\nb\nc\r"}, "a\r\nb\nc\r"},
        {"ansi", Ansi, {u"caf\u00E9\n"}, "caf\xC3\xA9\n"},
        {"ansi empty", Ansi, {u""}, ""},
        {"text ends at a nul",
         Utf16LittleEndian,
         {String(u"ab\0cd", 5)},
         Bytes("\xFF\xFE"
               "a\0b\0")},
        {"long text ends at a nul past a buffer",
         Utf16LittleEndian,
         {String(40000, u'x') + String(1, u'\0') + u"cd", u"e"},
         "\xFF\xFE" + Utf16Le(String(40000, u'x') + u"e")},
        {"nul inside a later block",
         Utf16LittleEndian,
         {String(37, u'x') + String(1, u'\0') + String(30, u'y')},
         "\xFF\xFE" + Utf16Le(String(37, u'x'))},
        {"utf16be text ends at a nul",
         Utf16BigEndian,
         {String(u"abcdef\0gh", 9)},
         Bytes("\xFE\xFF\0a\0b\0c\0d\0e\0f")},
        {"mark only", Utf16LittleEndian, {}, "\xFF\xFE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String path = m_Temp.Wide("out.txt");
        {
            CTextFileWrite writer(path, c.encoding);
            ASSERT_TRUE(writer.IsOpen());
            EXPECT_EQ(writer.GetEncoding(), c.encoding);
            // "mark only" makes no call here and still expects FF FE, so the mark does not depend
            // on any text being written.
            for (const String& text : c.writes) writer.Write(text);
        }  // the destructor flushes and closes
        // The file may be read only once the writer is gone. In "utf8 high at the end" the last
        // unit could still be the first half of a pair, so its bytes ED A0 BD are settled only at
        // the close.
        EXPECT_EQ(m_Temp.Read("out.txt"), c.bytes);
    }
}

TEST_F(TextFileWrite, Open_WritesUtf16LeAndTheObjectIsReused) {
    CTextFileWrite writer;
    String big;
    // The letters repeat every 26 units, which no power of two is a multiple of, so a lost or
    // repeated block of such a size shifts the letters after it.
    for (int i = 0; i < 100000; ++i) big += static_cast<char16_t>(u'A' + i % 26);
    // The old file has 300000 bytes and the new one needs 200002 (the mark and 100000 units of two
    // bytes), so a missing truncation would leave a tail of x.
    const String existing = m_Temp.Write("b.txt", std::string(300000, 'x'));
    ASSERT_TRUE(writer.Open(m_Temp.Wide("a.txt")));
    writer.Write(u"first");
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    ASSERT_TRUE(writer.Open(existing));  // truncates the longer file
    writer.Write(big.c_str());
    // A null pointer adds nothing, as the exact comparison of b.txt below shows. The cast gives
    // the argument the pointer type.
    writer.Write(static_cast<const char16_t*>(nullptr));
    writer.Close();
    // Closing a closed writer has no effect and does not count as a failed write.
    writer.Close();
    EXPECT_EQ(m_Temp.Read("a.txt"), "\xFF\xFE" + Utf16Le(u"first"));
    EXPECT_EQ(m_Temp.Read("b.txt"), "\xFF\xFE" + Utf16Le(big));
    EXPECT_FALSE(writer.WriteFailed());
}

TEST_F(TextFileWrite, FileThatCannotBeCreated_AcceptsWritesWithoutEffect) {
    const String path = m_Temp.Wide("no/such/folder/out.txt");
    // The constructor returns nothing, so IsOpen is how a caller learns that the file was not
    // created; Open also tells it by its result.
    CTextFileWrite constructed(path, Utf8);
    EXPECT_FALSE(constructed.IsOpen());
    constructed.Write(u"lost");
    constructed.Close();
    CTextFileWrite writer;
    EXPECT_FALSE(writer.Open(path));
    EXPECT_FALSE(writer.IsOpen());
    writer.Write(u"lost");
    writer.Close();
    // The missing parent folders must not be created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path("no")));
}

// UTF-32 is an encoding the reader reports; nothing is written in it.
TEST_F(TextFileWrite, Utf32Encodings_CreateNoFile) {
    for (const TextEncoding encoding : {Utf32LittleEndian, Utf32BigEndian}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        {
            // The inner block runs the destructor before the checks for files, so a file made as
            // late as the close would be found too.
            CTextFileWrite constructed(m_Temp.Wide("a.txt"), encoding);
            EXPECT_FALSE(constructed.IsOpen());
            constructed.Write(u"lost");
        }
        CTextFileWrite replacement;
        // The refusal holds for each way of opening tried here, the constructor and
        // OpenReplacement, and a Write and Close after it still leave nothing on disk.
        EXPECT_FALSE(replacement.OpenReplacement(m_Temp.Wide("b.txt"), encoding, false));
        replacement.Write(u"lost");
        replacement.Close();
        EXPECT_FALSE(std::filesystem::exists(m_Temp.Path("a.txt")));
        EXPECT_FALSE(std::filesystem::exists(m_Temp.Path("b.txt")));
    }
}

TEST_F(TextFileWrite, FailingWrite_IsReported) {
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CTextFileWrite writer;
    ASSERT_TRUE(writer.Open(u"/dev/full"));
    // /dev/full opens normally but fails each write for lack of space. Buffered text may reach it
    // only at the flush, so WriteFailed is asked after Close.
    writer.Write(String(100000, u'x'));
    writer.Close();
    EXPECT_TRUE(writer.WriteFailed());
}

TEST_F(TextFileWrite, WrittenTextReadsBack) {
    // The characters take one, two, three and four bytes in UTF-8, and the last is a surrogate
    // pair in UTF-16.
    const String text = u"line \u00E9\u20AC\U0001F600\r\nsecond\r\n";
    const TextEncoding encodings[] = {Utf16LittleEndian, Utf16BigEndian, Utf8, Ansi};
    for (TextEncoding encoding : encodings) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const String path = m_Temp.Wide("round.txt");
        {
            CTextFileWrite writer(path, encoding);
            writer.Write(text);
        }
        // The reader gets only the path. The UTF-8 and Ansi files carry no mark, so it has to read
        // them correctly from their bytes alone.
        CTextFileRead reader(path);
        String read;
        ASSERT_TRUE(reader.ReadAll(read, u"\r\n"));
        EXPECT_EQ(read, text);
    }
}

}  // namespace
}  // namespace pshelp
