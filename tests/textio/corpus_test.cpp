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
        if (bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0) {
            // UTF-32: read as UTF-16 with a mark, whose first unit is zero.
            CTextFileRead reader(path);
            String text = u"x";
            EXPECT_TRUE(reader.LoadWholeText(text));
            EXPECT_EQ(text, u"");
            EXPECT_EQ(reader.GetEncoding(), Utf16LittleEndian);
            continue;
        }
        const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        const String expected = text::Utf8ToUtf16(bytes.substr(mark ? 3 : 0));
        ++files;

        CTextFileRead whole(path);
        String text;
        ASSERT_TRUE(whole.LoadWholeText(text));
        EXPECT_TRUE(text == expected);

        CTextFileRead script(path);
        ASSERT_TRUE(script.LoadScriptText(text));
        EXPECT_TRUE(text == Join(SplitLines(expected), u"\n"));
        if (mark) {
            EXPECT_EQ(script.GetEncoding(), Utf8);
        }

        CTextFileRead lines(path);
        ASSERT_TRUE(lines.ReadAll(text, u"\r\n"));
        EXPECT_TRUE(text == Join(SplitLines(expected), u"\r\n"));
    }
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace pshelp
