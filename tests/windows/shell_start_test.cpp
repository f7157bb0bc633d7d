// Tests of the index tool's start on Windows: the verb, the quoting of its one argument,
// which paths are started, and the bounded wait for a real process.
// clang-format off
#include "platform/win32/windows_api.h"
#include <shellapi.h>
// clang-format on

#include "platform/win32/shell_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/win32/system_version.h"
#include "search/html_index.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using platform::RunAndWait;
using platform::win32::IsStartableProgram;
using platform::win32::QuotedArgument;
using platform::win32::ToolStartVerb;
using test_support::TempFolderTest;
using test_support::Utf8;

TEST(ShellStart, Verb_RunasFromMajorVersionSix) {
    EXPECT_EQ(ToolStartVerb(5), nullptr);
    EXPECT_STREQ(ToolStartVerb(6), L"runas");
    EXPECT_STREQ(ToolStartVerb(10), L"runas");
    RTL_OSVERSIONINFOW version;
    ASSERT_TRUE(platform::win32::SystemVersion(version));
    EXPECT_GE(version.dwMajorVersion, 5u);
}

// Each argument comes back whole from the program's start-up parsing (CommandLineToArgvW).
TEST(ShellStart, QuotedArgument_ComesBackUnchanged) {
    struct Case {
        const char16_t* argument;
        const char16_t* quoted;
    } cases[] = {
        {u"D:\\Ref\\VBScript", u"\"D:\\Ref\\VBScript\""},
        {u"D:\\Ref\\", u"\"D:\\Ref\\\\\""},  // the trailing backslash doubled
        {u"C:\\a b\\c", u"\"C:\\a b\\c\""},
        {u"a\"b", u"\"a\\\"b\""},
        {u"a\\\"b", u"\"a\\\\\\\"b\""},
        {u"", u"\"\""},
        {u"C:\\dossier \u00fc\u20ac\u5b57", u"\"C:\\dossier \u00fc\u20ac\u5b57\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.argument));
        const String quoted = QuotedArgument(c.argument);
        EXPECT_EQ(quoted, c.quoted);
        const String line = u"tool.exe " + quoted;
        int count = 0;
        wchar_t** parsed =
            ::CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
        ASSERT_NE(parsed, nullptr);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(String(reinterpret_cast<const char16_t*>(parsed[1])), c.argument);
        ::LocalFree(parsed);
    }
}

using ShellStartTest = TempFolderTest;

TEST_F(ShellStartTest, OnlyAnExistingExeIsStarted) {
    m_Temp.Write("tool.EXE", "MZ");
    m_Temp.Write("tool.bat", "@echo off");
    m_Temp.Write("tool.exe.txt", "text");
    m_Temp.MakeFolder("folder.exe");
    struct Case {
        const char* name;
        bool startable;
    } cases[] = {
        {"tool.EXE", true},    {"tool.bat", false},    {"tool.exe.txt", false},
        {"folder.exe", false}, {"missing.exe", false}, {".exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStartableProgram(m_Temp.Wide(c.name)), c.startable);
    }
    EXPECT_FALSE(RunAndWait(m_Temp.Wide("missing.exe"), u"x", 5));
    EXPECT_FALSE(RunAndWait(m_Temp.Wide("folder.exe"), u"x", 5));
    EXPECT_FALSE(RunAndWait(m_Temp.Wide("tool.bat"), u"x", 5));
}

// The stand-in tool, copied under a name outside the ANSI code page into a folder of the
// test's own.
class ToolStartTest : public TempFolderTest {
  protected:
    void SetUp() override {
        const std::filesystem::path source =
            std::filesystem::path(PSHELP_BIN_DIR) / "tool_stand_in.exe";
        m_Tool = m_Temp.Path("") / std::filesystem::path(u"werkzeug \u00fc\u5b57.exe");
        std::filesystem::copy_file(source, m_Tool);
        ASSERT_TRUE(std::filesystem::exists(m_Tool));
    }
    String Tool() const { return m_Tool.u16string(); }

    std::filesystem::path m_Tool;
};

TEST_F(ToolStartTest, Started_WaitedForWithItsOneArgumentWhole) {
    const String folder = m_Temp.Wide("dossier \u00fc\u20ac\\");
    ASSERT_TRUE(RunAndWait(Tool(), folder, 60));
    EXPECT_EQ(m_Temp.Read("arguments.txt"), Utf8(folder) + "\n");
}

TEST_F(ToolStartTest, NeverEnding_EndedAtTheBound) {
    m_Temp.Write("never-end", "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunAndWait(Tool(), u"x", 1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(m_Temp.Read("arguments.txt"), "x\n");
    // The process is gone: its program file can be removed.
    std::error_code error;
    EXPECT_TRUE(std::filesystem::remove(m_Tool, error)) << error.message();
}

// The real index tool beside this program writes the index of the folder it is given.
TEST_F(ToolStartTest, RebuildIndex_TheToolBesideTheProgramWritesTheIndex) {
    m_Temp.Write("VBScript/abs.htm", "<html><head><title>Abs Function</title></head></html>");
    CHTMLIndex index;
    const String folder = m_Temp.Wide("VBScript");
    ASSERT_TRUE(index.RebuildIndex(folder));
    ASSERT_TRUE(index.ReadIndex(folder));
    EXPECT_EQ(index.Titles(), StringArray{u"Abs Function"});
}

}  // namespace
}  // namespace pshelp
