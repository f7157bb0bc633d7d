// win32_files_test.cpp: file cases that exist only on Windows: another program holding a
// file that is being replaced, paths past the 260-character limit, names the ANSI code page
// cannot spell, and short 8.3 names against a mask.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/quick_access.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace platform {
namespace {

using test_support::TempFolder;

bool WriteVersion(const String& path, const std::string& bytes) {
    File file;
    return file.Open(path, File::Mode::WriteReplace) && file.Write(bytes.data(), bytes.size()) &&
           file.Commit(false);
}

std::string Contents(const String& path) {
    std::string bytes;
    return ReadFileBytes(path, bytes) ? bytes : "<unreadable>";
}

// Another program's handle on the file, sharing reading only (as many viewers open files).
HANDLE HoldWithoutDeleteSharing(const String& path) {
    return ::CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsFiles, ReplaceWaitsBrieflyForAnotherProgramToLetGo) {
    TempFolder dir;
    const String path = JoinPath(dir.Wide(), u"index.dat");
    ASSERT_TRUE(WriteVersion(path, "old"));
    const HANDLE held = HoldWithoutDeleteSharing(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ::CloseHandle(held);
    });
    EXPECT_TRUE(WriteVersion(path, "new"));
    release.join();
    EXPECT_EQ(Contents(path), "new");
}

TEST(WindowsFiles, ReplaceFailsWholeWhileAnotherProgramKeepsTheFile) {
    TempFolder dir;
    const String path = JoinPath(dir.Wide(), u"index.dat");
    const String next = JoinPath(dir.Wide(), u"next.dat");
    ASSERT_TRUE(WriteVersion(path, "old"));
    ASSERT_TRUE(WriteVersion(next, "next"));
    const HANDLE held = HoldWithoutDeleteSharing(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SetLastFileFailure(FileFailure::None);
    EXPECT_FALSE(WriteVersion(path, "new"));
    EXPECT_NE(LastFileFailure(), FileFailure::None);
    EXPECT_FALSE(ReplaceFileWith(next, path));
    ::CloseHandle(held);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Contents(next), "next");
    // No temporary file is left behind, nor the old file under another name.
    EXPECT_EQ(ListDirectory(dir.Wide(), u"*").size(), 4u);
}

TEST(WindowsFiles, ReadersOfThisLibraryDoNotStopAReplace) {
    TempFolder dir;
    const String path = JoinPath(dir.Wide(), u"index.dat");
    const String profile = JoinPath(dir.Wide(), u"store.ini");
    ASSERT_TRUE(WriteVersion(path, "old"));
    ASSERT_TRUE(WriteProfileValue(u"Store", u"Version", u"1", profile));
    File reader, profileReader;
    ASSERT_TRUE(reader.Open(path, File::Mode::ReadShareRead));
    ASSERT_TRUE(profileReader.Open(profile, File::Mode::ReadShareRead));
    EXPECT_TRUE(WriteVersion(path, "new"));
    EXPECT_TRUE(WriteProfileValue(u"Store", u"Version", u"2", profile));
    char buffer[8] = {};
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "old");
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(ReadProfileString(u"Store", u"Version", u"", profile), u"2");
}

// Every service works on paths that the 260-character limit would refuse, and on names the
// ANSI code page has no characters for.
TEST(WindowsFiles, LongPathsAndNamesOutsideTheAnsiCodePage) {
    TempFolder dir;
    String deep = dir.Wide();
    while (deep.size() < 300) {
        deep = JoinPath(deep, u"a-folder-name-of-some-length");
        ASSERT_TRUE(MakeDirectory(deep));
    }
    const struct Case {
        const char* what;
        String folder;
        String name;
    } cases[] = {
        {"long path", deep, u"page.html"},
        {"name outside the ANSI code page", dir.Wide(), u"\u4e2d\u6587-\u0416-\U0001F600.html"},
        {"both", deep, u"\u0393\u03bb\u03ce\u03c3\u03c3\u03b1-\u3042.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String path = JoinPath(c.folder, c.name);
        ASSERT_TRUE(WriteVersion(path, "first"));
        ASSERT_TRUE(WriteVersion(path, "second"));
        EXPECT_TRUE(FileExists(path));
        EXPECT_TRUE(IsRegularFile(path));
        EXPECT_EQ(Contents(path), "second");
        std::string buffer;
        std::size_t size = 0;
        EXPECT_TRUE(ReadFileInto(path, buffer, size));
        EXPECT_EQ(buffer.substr(0, size), "second");
        FileStamp stamp;
        EXPECT_TRUE(GetFileStamp(path, stamp));
        EXPECT_EQ(stamp.size, 6u);
        const std::vector<DirectoryEntry> listed = ListDirectory(c.folder, u"*.html");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, c.name);
        const String profile = JoinPath(c.folder, PathTitle(c.name) + u".ini");
        EXPECT_TRUE(WriteProfileValue(u"Page", u"Title", c.name, profile));
        EXPECT_EQ(ReadProfileString(u"Page", u"Title", u"", profile), c.name);
        const String moved = JoinPath(c.folder, u"moved-" + c.name);
        EXPECT_TRUE(ReplaceFileWith(path, moved));
        EXPECT_TRUE(DeleteFileAt(moved));
        EXPECT_TRUE(DeleteFileAt(profile));
        EXPECT_FALSE(FileExists(moved));
    }
}

// The system's own matching also tries the short names, where "*.htm" matches the "PAGE~1.HTM"
// of "page.html"; listings match the long name only.
TEST(WindowsFiles, MasksMatchLongNamesOnly) {
    TempFolder dir;
    ASSERT_TRUE(WriteVersion(JoinPath(dir.Wide(), u"page.html"), "x"));
    EXPECT_TRUE(ListDirectory(dir.Wide(), u"*.htm").empty());
    EXPECT_EQ(ListDirectory(dir.Wide(), u"*.html").size(), 1u);
}

}  // namespace
}  // namespace platform
}  // namespace pshelp

#endif
