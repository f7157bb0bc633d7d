// case_paths_test.cpp: names that differ only in case name one file, as on Windows: every
// file operation finds a file or folder whose name exists in another case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/platform.h"
#include "support/bytes.h"
#include "support/file_system.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

using test_support::ReadBytes;
using test_support::TempFolder;

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(test_support::Utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWhole(const String& path) {
    std::string bytes;
    return ReadFileBytes(path, bytes) ? bytes : std::string("(not read)");
}

struct Lookup {
    const char* path;
    bool exists;
    bool directory;
    const char* bytes;  // what a whole-file read gives; null for no file
};

// Every lookup of the file functions on each path below `dir` gives what its row says.
template <std::size_t N>
void ExpectLookups(const TempFolder& dir, const Lookup (&cases)[N]) {
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.path);
        const String path = dir.Wide(c.path);
        EXPECT_EQ(FileExists(path), c.exists);
        EXPECT_EQ(IsDirectory(path), c.directory);
        FileStamp stamp;
        EXPECT_EQ(GetFileStamp(path, stamp), c.bytes != nullptr);
        std::vector<FileStamp> stamps;
        std::vector<bool> found;
        GetFileStamps({path}, stamps, found);
        EXPECT_EQ(found[0], c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(ReadWhole(path), c.bytes);
            File file;
            ASSERT_TRUE(file.Open(path, File::Mode::ReadShareRead));
            EXPECT_EQ(file.Length(), std::string(c.bytes).size());
        }
    }
}

TEST(CasePaths, LookupsFindTheFileInAnotherCase) {
    TempFolder dir;
    dir.Write("Notes/Get-ChildItem.Notes", "note");
    dir.Write("Notes/\xc3\x84rger.txt", "umlaut");  // non-ASCII letters compare without case
    const Lookup cases[] = {
        {"Notes/Get-ChildItem.Notes", true, false, "note"},
        {"notes/get-childitem.notes", true, false, "note"},
        {"NOTES\\GET-CHILDITEM.NOTES", true, false, "note"},
        {"notes/\xc3\xa4RGER.TXT", true, false, "umlaut"},
        {"nOtEs", true, true, nullptr},
        {"notes/absent.notes", false, false, nullptr},
        {"absent/get-childitem.notes", false, false, nullptr},
    };
    ExpectLookups(dir, cases);
    EXPECT_EQ(ListDirectory(dir.Wide("NOTES"), u"*.notes").size(), 1u);
    dir.Write("Shortcuts/Cat/b.url", "[InternetShortcut]\r\nURL=https://example.org/b\r\n");
    EXPECT_EQ(ReadProfileString(u"InternetShortcut", u"URL", u"", dir.Wide("shortcuts/cat/B.URL")),
              u"https://example.org/b");
}

// Where two names differ only in case, each names its own file.
TEST(CasePaths, ExactNameWinsOverOneInAnotherCase) {
    if (!test_support::HasCaseSensitiveNames()) GTEST_SKIP() << test_support::kNoCaseSensitiveNames;
    TempFolder dir;
    dir.Write("Pick/A.txt", "upper");
    dir.Write("Pick/a.txt", "lower");
    const Lookup cases[] = {
        {"Pick/a.txt", true, false, "lower"},  // the exact name wins
        {"Pick/A.txt", true, false, "upper"},
        {"pick/a.TXT", true, false, "upper"},  // else the first in listing order
    };
    ExpectLookups(dir, cases);
}

TEST(CasePaths, WritesGoToTheFileInAnotherCase_NewFilesKeepTheirCase) {
    TempFolder dir;
    dir.Write("Notes/Get-ChildItem.Notes", "old");
    {
        File file;
        ASSERT_TRUE(
            file.Open(dir.Wide("notes/get-childitem.notes"), File::Mode::WriteCreateExclusive));
        ASSERT_TRUE(file.Write("new", 3));
    }
    {
        File file;
        ASSERT_TRUE(file.Open(dir.Wide("NOTES/New-Item.Notes"), File::Mode::WriteCreateExclusive));
    }
    EXPECT_EQ(Names(dir.Path("Notes")),
              (std::vector<std::string>{"Get-ChildItem.Notes", "New-Item.Notes"}));
    EXPECT_EQ(ReadBytes(dir.Path("Notes/Get-ChildItem.Notes")), "new");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"Notes"}));

    // A folder in another case exists already; a replacement replaces the file of that name.
    EXPECT_FALSE(MakeDirectory(dir.Wide("NOTES")));
    dir.Write("temp", "replaced");
    EXPECT_TRUE(ReplaceFileWith(dir.Wide("TEMP"), dir.Wide("notes/GET-CHILDITEM.notes")));
    EXPECT_EQ(ReadBytes(dir.Path("Notes/Get-ChildItem.Notes")), "replaced");
    EXPECT_TRUE(WriteProfileValue(u"S", u"K", u"V", dir.Wide("notes/get-childitem.NOTES")));
    EXPECT_TRUE(DeleteFileAt(dir.Wide("notes/new-item.NOTES")));
    EXPECT_EQ(Names(dir.Path("Notes")), (std::vector<std::string>{"Get-ChildItem.Notes"}));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"Notes"}));
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
