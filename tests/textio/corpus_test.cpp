// corpus_test.cpp: the loaders and ReadAll on real help files (UTF-8 with and without a
// mark, CR LF and LF line ends, long lines, one UTF-32 file).
#include "support/paths.h"
#include "text/utf8.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::Join;
using test_support::SplitLines;

// The text of UTF-32LE bytes whose characters all lie below U+10000.
String Utf32LeText(const std::string& bytes) {
    String text;
    // A tail of one to three bytes is dropped, since the loop needs four whole bytes for a unit.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        // A unit at or above U+10000 has a bit set in its third or fourth byte. The check fails
        // without stopping the loop, so every such place in the file is reported.
        EXPECT_EQ(byte(2) | byte(3), 0) << "a character beyond U+FFFF at " << i;
        // The low byte comes first: AC 20 00 00 gives 0xAC | 0x20 << 8, which is U+20AC.
        text += static_cast<char16_t>(byte(0) | byte(1) << 8);
    }
    return text;
}

TEST(TextCorpus, EveryFileReadsAsItsUtf8Text) {
    const std::filesystem::path corpus = PSHELP_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".xml" && ext != ".txt")) continue;
        SCOPED_TRACE(entry.path().string());
        const String path = test_support::WidePath(entry.path());
        std::string bytes;
        ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
        // The length 4 is passed because the mark holds two zero bytes, at which a plain literal
        // would end. FF FE alone would also match UTF-16LE.
        const bool utf32 = bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0;
        const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        const String expected =
            utf32 ? Utf32LeText(bytes.substr(4)) : text::Utf8ToUtf16(bytes.substr(mark ? 3 : 0));
        ++files;

        CTextFileRead whole(path);
        String text;
        ASSERT_TRUE(whole.LoadWholeText(text));
        EXPECT_TRUE(text == expected);

        // The variable `text` still holds the previous load's result here, so this also shows that
        // a load replaces what was there.
        CTextFileRead script(path);
        ASSERT_TRUE(script.LoadScriptText(text));
        EXPECT_TRUE(text == Join(SplitLines(expected), u"\n"));
        // The encoding is checked only where a mark settles it; without one it depends on what the
        // file contains.
        if (mark) {
            EXPECT_EQ(script.GetEncoding(), Utf8);
        }
        if (utf32) {
            EXPECT_EQ(script.GetEncoding(), Utf32LittleEndian);
        }

        CTextFileRead lines(path);
        ASSERT_TRUE(lines.ReadAll(text, u"\r\n"));
        EXPECT_TRUE(text == Join(SplitLines(expected), u"\r\n"));
    }
    // A corpus folder that exists but holds few matching files fails here, where the loop alone
    // would pass without testing anything.
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace pshelp
