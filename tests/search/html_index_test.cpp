// Tests of the VBScript index: reading PSHelp.idx, finding topics by whole words, and
// starting the index tool (missing, ending, or never ending within the bound).
#include "search/html_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "library/collections.h"
#include "support/bytes.h"
#include "support/environment.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_helper.h"

namespace pshelp {
namespace {

using test_support::ReadBytes;
using test_support::TempFolderTest;
using test_support::Utf16BeWithMark;
using test_support::Utf16LeWithMark;
using test_support::Utf8;
using test_support::Wide;
using test_support::WriteBytes;

using HtmlIndexTest = TempFolderTest;

// Seven lines go in and four entries come out: the empty line and the lines with fewer than two
// separators are dropped, while the last line, two separators with nothing around them, is kept as
// three empty fields. Splitting stops at the second separator, so a third one stays in the file
// name. Spaces around fields survive, a path with a drive is kept as it stands, and other paths
// are joined to the folder, which turns an empty one into the folder plus a backslash.
TEST_F(HtmlIndexTest, ReadIndex_FieldsFilesAndSkippedLines) {
    m_Temp.Write("VBScript/PSHelp.idx",
                 "Abs Function@@#@@Abs@@#@@html\\abs.htm\r\n"
                 "\r\n"
                 "no separator at all\n"
                 "only one@@#@@separator\n"
                 "Drive@@#@@d@@#@@E:\\pages\\x.htm\n"
                 " Blank @@#@@ kw @@#@@sub/y.htm @@#@@ more\n"
                 "@@#@@@@#@@\n");
    CHTMLIndex index;
    const String folder = m_Temp.Wide("VBScript");
    ASSERT_TRUE(index.ReadIndex(folder));
    EXPECT_EQ(index.Titles(), (StringArray{u"Abs Function", u"Drive", u" Blank ", u""}));
    EXPECT_EQ(index.Keywords(), (StringArray{u"Abs", u"d", u" kw ", u""}));
    EXPECT_EQ(index.Files(), (StringArray{folder + u"\\html\\abs.htm", u"E:\\pages\\x.htm",
                                          folder + u"\\sub/y.htm @@#@@ more", folder + u"\\"}));

    CHTMLIndex missing;
    EXPECT_FALSE(missing.ReadIndex(m_Temp.Wide("nowhere")));
    EXPECT_TRUE(missing.Titles().empty());
}

TEST_F(HtmlIndexTest, ReadIndex_BytesAbove127_ReadAsTheTextStreamDecodes) {
    // One file mixes both kinds of bytes: C3 A9 is a valid UTF-8 pair, but EF followed by "v" is
    // not, so it has to come out as the single character U+00EF. Decoding the whole file in one
    // fixed way would garble one of the two titles.
    m_Temp.Write("VBScript/PSHelp.idx",
                 "caf\xC3\xA9@@#@@k@@#@@a.htm\r\nna\xEFve@@#@@k@@#@@b.htm\r\n");
    CHTMLIndex index;
    ASSERT_TRUE(index.ReadIndex(m_Temp.Wide("VBScript")));
    EXPECT_EQ(index.Titles(), (StringArray{u"caf\u00e9", u"na\u00efve"}));
}

// The index is read as the VBScript listing reads it: UTF-8 or UTF-16 after its byte order
// mark, else 8-bit text.
TEST_F(HtmlIndexTest, ReadIndex_HonoursAByteOrderMark_AsTheListingDoes) {
    const String lines =
        u"Abs Function@@#@@Abs@@#@@abs.htm\r\nCaf\u00e9@@#@@caf\u00e9@@#@@b.htm\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 without a mark", Utf8(lines)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8(lines)},
        {"UTF-16LE", Utf16LeWithMark(lines)},
        {"UTF-16BE", Utf16BeWithMark(lines)},
    };
    const String folder = m_Temp.Wide("VBScript");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Temp.Write("VBScript/PSHelp.idx", c.bytes);
        CHTMLIndex index;
        ASSERT_TRUE(index.ReadIndex(folder));
        EXPECT_EQ(index.Titles(), (StringArray{u"Abs Function", u"Caf\u00e9"}));
        EXPECT_EQ(index.Keywords(), (StringArray{u"Abs", u"caf\u00e9"}));
        EXPECT_EQ(index.Files(), (StringArray{folder + u"\\abs.htm", folder + u"\\b.htm"}));
        StringArray listed;
        // ListVBScriptItems gets the folder above VBScript, whereas ReadIndex gets the VBScript
        // folder itself. Both must yield the same titles in the same order.
        ListVBScriptItems(m_Temp.Wide(), listed);
        EXPECT_EQ(listed, index.Titles());
    }
}

TEST_F(HtmlIndexTest, FindItems_WholeWordInKeywordElseTitle) {
    // Row 4 is the subtle one: "abs" is a whole word of its title, yet the query "abs" must not
    // return it, because its keyword holds the text inside "Absolute". Row 5 is found through its
    // title since its keyword lacks the text altogether. Row 6 shows that an underscore ends a
    // word, and row 7 that an accented letter does not.
    m_Temp.Write("VBScript/PSHelp.idx",
                 "Abs Function@@#@@Abs@@#@@1.htm\n"
                 "t2@@#@@abs, absolute@@#@@2.htm\n"
                 "t3@@#@@Absolute@@#@@3.htm\n"
                 "Abs Function@@#@@Absolute@@#@@4.htm\n"
                 "Title abs@@#@@other@@#@@5.htm\n"
                 "t6@@#@@_abs_@@#@@6.htm\n"
                 "t7@@#@@\u00e9abs@@#@@7.htm\n"
                 "t8@@#@@@@#@@8.htm\n"
                 "t9@@#@@-x@@#@@9.htm\n");
    CHTMLIndex index;
    ASSERT_TRUE(index.ReadIndex(m_Temp.Wide("VBScript")));
    struct Case {
        const char16_t* name;
        StringArray titles;
    } cases[] = {
        {u"abs", {u"Abs Function", u"t2", u"Title abs", u"t6"}},
        {u"ABS", {u"Abs Function", u"t2", u"Title abs", u"t6"}},
        {u"abs function", {u"Abs Function", u"Abs Function"}},  // through the titles
        {u"absolute", {u"t2", u"t3", u"Abs Function"}},
        {u"", {u"t6", u"t8", u"t9"}},  // keyword empty or starting with a non-alphanumeric
        {u"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        // The stale entries prove that FindItems replaces what the caller's arrays held, also for
        // "nothing", where both must end up empty.
        StringArray titles{u"stale"};
        StringArray files{u"stale"};
        EXPECT_EQ(index.FindItems(c.name, titles, files), static_cast<int>(c.titles.size()));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(files.size(), titles.size());
    }
}

// The tool's bound is tested with a copy of this program in a folder of its own, so that
// "the folder of the host executable" holds a tool of the test's choosing.
const char kChildMode[] = "PSHELP_ENGINE_TOOL_CHILD";

// Disabled in normal runs; the ToolBound tests run it in the copy.
TEST(HtmlIndexToolChild, DISABLED_RebuildIndex) {
    std::string mode, folder;
    if (!test_support::GetEnvironment(kChildMode, mode))
        GTEST_SKIP() << "runs only as the child of ToolBound tests";
    ASSERT_TRUE(test_support::GetEnvironment("PSHELP_ENGINE_TOOL_FOLDER", folder));
    // One second keeps the "hangs" mode short; the 10 second check below leaves room for a slow
    // machine yet stays far under the helper's 60 second sleep.
    CHTMLIndex::SetToolTimeoutSeconds(1);
    CHTMLIndex index;
    const auto start = std::chrono::steady_clock::now();
    const bool started = index.RebuildIndex(Wide(folder));
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The result tells whether the tool was launched, not whether it finished: "hangs" expects
    // true although the tool is stopped at the bound.
    EXPECT_EQ(started, mode != "missing" && mode != "nofolder");
    EXPECT_LT(seconds, 10.0);
    EXPECT_TRUE(index.Titles().empty());
    // The marker lies beside the folder, not in it, so it can be written in "nofolder" mode too. A
    // failed EXPECT above does not prevent it, but a skip or a failed ASSERT does.
    WriteBytes(test_support::Utf8ToPath(folder + ".ran"), "ran");
}

class ToolBoundTest : public TempFolderTest {
  protected:
    // Runs the copied program's child test; with `tool`, the helper program stands in for
    // the index tool beside it, set up by the helper's variables in `helper`.
    int RunChild(const std::string& mode, bool tool,
                 const std::map<std::string, std::string>& helper = {}) {
        namespace fs = std::filesystem;
        if (mode != "nofolder") fs::create_directories(m_Temp.Path("folder"));
        const fs::path bin = m_Temp.Path("bin");
        fs::create_directories(bin);
        const fs::path copy = bin / test_support::ProgramFileName("test_copy");
        fs::copy_file(test_support::ThisProgramPath(), copy, fs::copy_options::overwrite_existing);
        if (tool) {
            fs::copy_file(test_support::FsPath(test_support::TestHelperPath()),
                          bin / test_support::ProgramFileName("tallowgate"),
                          fs::copy_options::overwrite_existing);
        }
        test_support::ProgramCall call;
        call.program = test_support::Utf8Path(copy);
        call.args = {"--gtest_also_run_disabled_tests", "--gtest_filter=HtmlIndexToolChild.*"};
        call.set = helper;
        call.set[kChildMode] = mode;
        call.set["PSHELP_ENGINE_TOOL_FOLDER"] = test_support::Utf8Path(m_Temp.Path("folder"));
        // Well above the child's own 10 second check, so a slow child can still report its failure
        // itself.
        call.timeoutSeconds = 60;
        const test_support::ProgramResult run = test_support::RunProgram(call);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // GoogleTest also exits with 0 when the test was skipped or the filter matched nothing, so
        // the status alone proves little. Without the marker the result is -1, which fails the
        // callers' comparison with 0.
        return std::filesystem::exists(m_Temp.Path("folder.ran")) ? run.status : -1;
    }
};

TEST_F(ToolBoundTest, MissingTool_NotStarted) { EXPECT_EQ(RunChild("missing", false), 0); }

// A folder that does not exist could only make the tool fail: it is not started.
TEST_F(ToolBoundTest, MissingFolder_ToolNotStarted) {
    // The helper writes this file when it runs, as the last test relies on, so its absence shows
    // that no tool was launched.
    const std::filesystem::path record = m_Temp.Path("started");
    EXPECT_EQ(
        RunChild("nofolder", true, {{"PSHELP_TEST_HELPER_RECORD", test_support::Utf8Path(record)}}),
        0);
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ToolBoundTest, ToolThatNeverEnds_StoppedAtTheBound) {
    EXPECT_EQ(RunChild("hangs", true, {{"PSHELP_TEST_HELPER_SLEEP", "60"}}), 0);
}

TEST_F(ToolBoundTest, ToolGetsTheFolderAsItsOnlyArgument) {
    const std::filesystem::path record = m_Temp.Path("args");
    EXPECT_EQ(
        RunChild("records", true, {{"PSHELP_TEST_HELPER_RECORD", test_support::Utf8Path(record)}}),
        0);
    // The record starts with the argument count and puts a bar after each argument, so a folder
    // path split in two would show as a count of 2.
    EXPECT_EQ(ReadBytes(record), "1|" + test_support::Utf8Path(m_Temp.Path("folder")) + "|");
}

}  // namespace
}  // namespace pshelp
