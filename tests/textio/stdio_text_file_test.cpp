// stdio_text_file_test.cpp: CStdioTextFile, the text-mode stream of the item list files.
#include "textio/stdio_text_file.h"

#include "pshelp/errors.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::TempFolderTest;

using StdioTextFile = TempFolderTest;

// Each case reads until ReadString returns false. Only an LF ends a line, and it takes at most one
// CR with it, so "a\r\r\n" gives "a\r" and a CR without an LF stays in the text. Nothing follows a
// final LF: "a\n" is one line and an empty file has none.
TEST_F(StdioTextFile, ReadString_SplitsAtLfAndDropsTheCrBeforeIt) {
    // The CR lands at offset 65535 and the LF at 65536, so a block of 65536 bytes ends between the
    // two.
    const std::string longLine(65535, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<String> lines;
    } cases[] = {
        {"crlf and lf", "a\r\nb\nc", {u"a", u"b", u"c"}},
        {"final lf gives no empty line", "a\n", {u"a"}},
        {"empty file", "", {}},
        {"empty lines", "\n\r\n", {u"", u""}},
        {"lone cr stays", "a\rb\n", {u"a\rb"}},
        {"cr cr lf", "a\r\r\n", {u"a\r"}},
        {"utf-8 bytes", "caf\xC3\xA9\n", {u"caf\u00E9"}},
        {"windows-1252 bytes", "caf\xE9", {u"caf\u00E9"}},
        {"crlf across blocks",
         longLine + "\r\ny",
         {String(longLine.begin(), longLine.end()), u"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStdioTextFile file;
        ASSERT_TRUE(file.Open(m_Temp.Write("list.txt", c.bytes), CStdioTextFile::Mode::Read));
        std::vector<String> lines;
        String line;
        while (file.ReadString(line)) lines.push_back(line);
        EXPECT_TRUE(lines == c.lines);
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_FALSE(file.WriteString(u"not for writing"));
    }
}

#ifndef _WIN32
// Both text readers opened with a bound stop at it; a file that grew past it while read is
// told apart from one that ends there (Windows lets no writer in while they read).
TEST_F(StdioTextFile, OpenRegular_FileGrownPastTheBound_IsAReadFailure) {
    const String path = m_Temp.Write("list.txt", "a\r\nb\r\n");
    CStdioTextFile list;
    // The bound equals the six bytes in the file, which the open still accepts.
    ASSERT_TRUE(list.OpenRegular(path, 6));
    m_Temp.Write("list.txt", "a\r\nb\r\nc\r\n");
    String line;
    // The file now has nine bytes against a bound of 6. The loop has to end by the exception,
    // since a plain false would look like a normal end of file.
    EXPECT_THROW(
        {
            while (list.ReadString(line)) {
            }
        },
        FileError);
    // The text reader takes its first block at the open: the file grows after that.
    const std::string block(100000, 'x');
    const String big = m_Temp.Write("big.txt", block);
    CTextFileRead text;
    String all;
    ASSERT_TRUE(text.OpenRegular(big, block.size()));
    EXPECT_TRUE(text.ReadAll(all));
    EXPECT_EQ(all.size(), block.size());
    EXPECT_FALSE(text.PastBound());
    ASSERT_TRUE(text.OpenRegular(big, block.size()));
    m_Temp.Write("big.txt", block + "more");
    // Growth does not throw here: ReadAll returns the 100000 characters within the bound, and
    // PastBound alone tells of the four bytes after them.
    EXPECT_TRUE(text.ReadAll(all));
    EXPECT_EQ(all.size(), block.size());
    EXPECT_TRUE(text.PastBound());
    // The file at this path still has nine bytes, so a bound of 8 is refused at the open.
    EXPECT_FALSE(list.OpenRegular(path, 8));
}
#endif

TEST_F(StdioTextFile, WriteString_WritesLfAsCrLfInTheAnsiCodePage) {
    const String path = m_Temp.Wide("out.txt");
    {
        // The inner block destroys the stream, and so closes the file, before its bytes are
        // compared below.
        CStdioTextFile file;
        ASSERT_TRUE(file.Open(path, CStdioTextFile::Mode::Write));
        EXPECT_TRUE(file.WriteString(u"Get-Item\n"));
        EXPECT_TRUE(file.WriteString(u"caf\u00E9\r\n"));
        EXPECT_TRUE(file.WriteString(u""));
        // The string holds all 10 units, but writing stops at the zero, so just "end" reaches the
        // file.
        EXPECT_TRUE(file.WriteString(String(u"end\0hidden", 10)));
        String line;
        EXPECT_FALSE(file.ReadString(line));
    }
    // Every LF gets a CR, even after one that is already there: "\r\n" becomes "\r\r\n".
    EXPECT_EQ(m_Temp.Read("out.txt"), "Get-Item\r\ncaf\xC3\xA9\r\r\nend");
    CStdioTextFile file;
    ASSERT_TRUE(file.Open(path, CStdioTextFile::Mode::Read));
    String line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"Get-Item");
    ASSERT_TRUE(file.ReadString(line));
    // Reading takes back one CR only, so text written with "\r\n" does not come back as a clean
    // line.
    EXPECT_EQ(line, u"caf\u00E9\r");
}

TEST_F(StdioTextFile, FileThatCannotBeOpened_ReadsAndWritesNothing) {
    CStdioTextFile file;
    EXPECT_FALSE(file.Open(m_Temp.Wide("missing.txt"), CStdioTextFile::Mode::Read));
    EXPECT_FALSE(file.Open(m_Temp.Wide("no/folder/x.txt"), CStdioTextFile::Mode::Write));
    EXPECT_FALSE(file.IsOpen());
    // A failed read must leave the caller's string alone, hence the value to compare with.
    String line = u"kept";
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, u"kept");
    EXPECT_FALSE(file.WriteString(u"x"));
    file.Close();
}

}  // namespace
}  // namespace pshelp
