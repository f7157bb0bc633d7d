// Tests of the four C functions, through the built shared library loaded as a host loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pshelp/types.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/file_system.h"
#include "support/library.h"
#include "support/paths.h"

namespace {

using pshelp::String;
using pshelp::test_support::LoadedLibrary;
using pshelp::test_support::PrivateDataHome;
using pshelp::test_support::Utf16LeWithMark;
using pshelp::test_support::WriteBytes;

// Sysfs reports a page-sized length for this entry, while a read returns only a short line of
// text.
const char kShortReadFile[] = "/sys/devices/system/cpu/online";
// Compared whole with the library's answer, so the two must agree letter for letter.
const String kExceptionText = u"An exception occured while retrieving help content";

// The library, loaded once for all tests (as a host keeps it loaded), with a content root
// in a temporary folder.
class ExportsTest : public ::testing::Test {
  protected:
    // Builds the whole store before the library is loaded, so each manager a test creates finds
    // the same content.
    static void SetUpTestSuite() {
        s_Home = std::make_unique<PrivateDataHome>();
        const std::filesystem::path content = s_Home->Path("Quendra/Folioscope/Content");
        const std::filesystem::path store = content / "PowerShell";
        WriteBytes(store / "about_a.help.html", Utf16LeWithMark(u"page a"));
        WriteBytes(store / "about_b.help.html", Utf16LeWithMark(u"page b"));
        // The markers frame the page of one command: a lookup of Get-Foo gives "foo\n", the lines
        // between them without the markers themselves.
        WriteBytes(store / "Core.html",
                   Utf16LeWithMark(u"<!-- ITEM:Get-Foo -->\nfoo\n<!-- END ITEM:Get-Foo -->\n"));
        WriteBytes(store / "Core.index", "Get-Foo\r\n");
        // The two sections mirror each other: Core.html maps to 1, and 1 maps back to Core.html.
        WriteBytes(store / "PowerShellIndex.idx",
                   "[FILEMAP]\r\nCore.html=1\r\n[IDMAP]\r\n1=Core.html\r\n");
        // Reads of this index stop short of its length, which raises a file error.
        s_CanThrow = pshelp::test_support::HasSpecialFiles() &&
                     pshelp::test_support::HasSymbolicLinks() &&
                     std::filesystem::exists(kShortReadFile);
        // The link is made only where it can work. Lookups of commands and about topics still
        // answer with it in place, so the other tests can share this content root.
        if (s_CanThrow) {
            std::filesystem::create_directories(content / "VBScript");
            std::filesystem::create_symlink(kShortReadFile, content / "VBScript/PSHelp.idx");
        }
        s_Library =
            std::make_unique<LoadedLibrary>(pshelp::test_support::Utf8ToPath(PSHELP_LIB_PATH));
        // On failure this returns at once, so no function is looked up in a library that did not
        // load.
        ASSERT_TRUE(s_Library->IsLoaded()) << s_Library->Error();
        s_Initialize = s_Library->Function<void (*)()>("Help_Initialize");
        s_Release = s_Library->Function<void (*)()>("Help_Release");
        s_GetAboutItems = s_Library->Function<const char16_t* (*)()>("Help_GetAboutItems");
        // The lookup goes by name alone, so nothing checks these types against the exports; a
        // changed signature must be changed here too.
        s_GetHelp = s_Library->Function<const char16_t* (*)(int, const char16_t*)>("Help_GetHelp");
    }
    static void TearDownTestSuite() {
        s_Library.reset();
        s_Home.reset();
    }
    void SetUp() override {
        ASSERT_NE(s_Initialize, nullptr);
        ASSERT_NE(s_Release, nullptr);
        ASSERT_NE(s_GetAboutItems, nullptr);
        ASSERT_NE(s_GetHelp, nullptr);
    }
    // Ends each test without a shared manager, so the next one starts uninitialized in whatever
    // order they run.
    void TearDown() override { s_Release(); }

    static std::unique_ptr<PrivateDataHome> s_Home;
    static bool s_CanThrow;
    static std::unique_ptr<LoadedLibrary> s_Library;
    // These pointers lead into the loaded library and are usable only while s_Library holds it.
    static void (*s_Initialize)();
    static void (*s_Release)();
    static const char16_t* (*s_GetAboutItems)();
    static const char16_t* (*s_GetHelp)(int, const char16_t*);
};

std::unique_ptr<PrivateDataHome> ExportsTest::s_Home;
bool ExportsTest::s_CanThrow = false;
std::unique_ptr<LoadedLibrary> ExportsTest::s_Library;
void (*ExportsTest::s_Initialize)() = nullptr;
void (*ExportsTest::s_Release)() = nullptr;
const char16_t* (*ExportsTest::s_GetAboutItems)() = nullptr;
const char16_t* (*ExportsTest::s_GetHelp)(int, const char16_t*) = nullptr;

// Relies on no manager being left over from an earlier test. String copies the returned
// characters, so texts are compared, not addresses.
TEST_F(ExportsTest, WithoutSharedManager_FixedText) {
    EXPECT_EQ(String(s_GetHelp(2, u"Get-Foo")), kExceptionText);
    EXPECT_EQ(String(s_GetAboutItems()), kExceptionText);
    s_Release();  // nothing to release: harmless
}

// The listed names drop the ".help.html" ending, and the last name has its line feed too.
TEST_F(ExportsTest, AboutItems_EachFollowedByLineFeed) {
    s_Initialize();
    EXPECT_EQ(String(s_GetAboutItems()), u"about_a\nabout_b\n");
}

// Keeps the raw pointers across calls on purpose: `first` reads "foo\n", then "" once the second
// GetHelp call has answered.
TEST_F(ExportsTest, GetHelp_TextsReplacedByTheNextCallOfTheSameFunction) {
    s_Initialize();
    const char16_t* about = s_GetAboutItems();
    const char16_t* first = s_GetHelp(2, u"get-foo");
    EXPECT_EQ(String(first), u"foo\n");
    const char16_t* second = s_GetHelp(9, u"Get-Foo");  // an unknown code
    EXPECT_EQ(String(second), u"");
    EXPECT_EQ(String(first), u"");  // the same library-owned text
    // The about text survives both GetHelp calls because each function keeps a text of its own.
    EXPECT_EQ(String(about), u"about_a\nabout_b\n");
    EXPECT_EQ(String(s_GetHelp(1, u"about_b")), u"page b");
    // A null name gives empty text, not the exception text.
    EXPECT_EQ(String(s_GetHelp(2, nullptr)), u"");
}

// Code 3 finds no page file for this topic and goes on to the index, whose read fails. The error
// becomes the fixed text at the C boundary, and the manager stays usable for the next call.
TEST_F(ExportsTest, GetHelp_Exception_FixedTextThenContentAgain) {
    if (!pshelp::test_support::HasSpecialFiles())
        GTEST_SKIP() << pshelp::test_support::kNoSpecialFiles;
    if (!s_CanThrow) GTEST_SKIP() << kShortReadFile << " is absent";
    s_Initialize();
    EXPECT_EQ(String(s_GetHelp(3, u"missing topic")), kExceptionText);
    EXPECT_EQ(String(s_GetHelp(2, u"Get-Foo")), u"foo\n");
}

// Initialize calls are not counted: after two of them, a single release already brings back the
// fixed text.
TEST_F(ExportsTest, InitializeTwice_ReleaseOnce_NoSharedManagerLeft) {
    s_Initialize();
    s_Initialize();
    EXPECT_EQ(String(s_GetHelp(2, u"Get-Foo")), u"foo\n");
    s_Release();
    EXPECT_EQ(String(s_GetHelp(2, u"Get-Foo")), kExceptionText);
}

}  // namespace
