// files_test.cpp: folders, existence tests, the File class, whole-file reads and the known
// folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/platform.h"
#include "support/environment.h"
#include "support/file_system.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

using test_support::ProgramFileName;
using test_support::ScopedEnvironment;
using test_support::TempFolder;

// MakeDirectory reports whether it made the folder, so false also covers one that is there
// already. Callers that only need the folder to exist have to ask IsDirectory as well. A path that
// leads through a plain file counts as absent.
TEST(Files, MakeDirectoryAndExistence) {
    TempFolder dir;
    dir.Write("file", "x");
    EXPECT_TRUE(MakeDirectory(dir.Wide("new")));
    EXPECT_FALSE(MakeDirectory(dir.Wide("new")));             // exists already
    EXPECT_FALSE(MakeDirectory(dir.Wide("missing\\child")));  // parents are not made
    EXPECT_TRUE(MakeDirectory(dir.Wide("new\\child")));       // backslashes separate too
    struct Case {
        std::string name;
        bool exists, directory;
    } cases[] = {
        {"file", true, false},    {"new", true, true},          {"new/child", true, true},
        {"absent", false, false}, {"file/below", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(dir.Wide(c.name)), c.exists);
        EXPECT_EQ(IsDirectory(dir.Wide(c.name)), c.directory);
    }
}

// The batch call must agree with GetFileStamp for each path, whatever the mix of folders, repeats
// and unusable paths.
TEST(Files, StampsOfSeveralFilesAreThoseOfEachAlone) {
    TempFolder dir;
    dir.Write("a.html", "aaa");
    dir.Write("b.index", "b");
    ASSERT_TRUE(MakeDirectory(dir.Wide("sub")));
    dir.Write("sub/c.html", "cc");
    // A folder whose path the system takes, holding a file whose whole path it may refuse
    // (POSIX: past PATH_MAX; Windows takes it in the long form).
    // Under Wine the folder's POSIX path is longer still, and that may not pass 4096 bytes.
#ifdef _WIN32
    const std::size_t length = 3000;
#else
    const std::size_t length = 4000;
#endif
    std::string deep = "sub";
    // Each step adds 201 characters, a separator and a name of 200. On POSIX a starting path of 24
    // characters needs 20 steps: 24 + 20 * 201 = 4044, the first length not below 4000. The file
    // name adds another 201 and gives 4245, past Linux's limit of 4096.
    while (dir.Path(deep).native().size() < length) {
        deep += "/" + std::string(200, 'd');
        ASSERT_TRUE(MakeDirectory(dir.Wide(deep)));
    }
    const std::string tooLong = deep + "/" + std::string(200, 'f');
    // The helper takes the folder and the name apart, as the system may refuse the joined path.
    ASSERT_TRUE(test_support::MakeFileBelow(dir.Path(deep), std::string(200, 'f')));
    // Folders alternate, one comes back, and some paths name no regular file.
    const StringArray paths = {dir.Wide("a.html"),
                               dir.Wide("sub/c.html"),
                               dir.Wide("b.index"),
                               dir.Wide("sub\\c.html"),
                               dir.Wide("missing"),
                               dir.Wide("sub"),
                               dir.Wide("sub/"),
                               dir.Wide("missing/x.html"),
                               dir.Wide("a.html") + String(1, u'\0'),
                               String(),
                               dir.Wide("a.html"),
                               dir.Wide(tooLong)};
    std::vector<FileStamp> stamps;
    std::vector<bool> found;
    // Results come back by position. Entries 1 and 3 name the same file with different separators,
    // and 10 repeats 0. Entry 8 would turn into a.html if its NUL ended the path, and 9 is empty.
    GetFileStamps(paths, stamps, found);
    ASSERT_EQ(stamps.size(), paths.size());
    ASSERT_EQ(found.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        FileStamp alone;
        // The single lookup sets the expectation, so the overlong path may be found on one system
        // and not on another, as long as both calls agree.
        EXPECT_EQ(found[i], GetFileStamp(paths[i], alone));
        // A stamp has meaning only where the file was found; the others are not compared.
        if (found[i]) {
            EXPECT_TRUE(stamps[i] == alone);
        }
    }
    // Fixed expectations are needed besides the loop, which would also pass if both functions
    // found nothing.
    EXPECT_TRUE(found[0] && found[1] && found[2] && found[3] && found[10]);
    EXPECT_EQ(stamps[1].size, 2u);
    EXPECT_TRUE(stamps[1] == stamps[3]);
}

TEST(Files, WriteReadSeekLength) {
    TempFolder dir;
    const String path = dir.Wide("data.bin");
    std::string payload(300000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats (i = 37 gives
    // 259, stored as 3). Zeros, line ends and high bytes are therefore included, and any text
    // translation would show.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    {
        // The block ends the writer's life before the path is opened again for reading.
        File file;
        ASSERT_TRUE(file.Open(path, File::Mode::WriteCreateExclusive));
        EXPECT_TRUE(file.Write(payload.data(), payload.size()));
        EXPECT_EQ(file.Length(), payload.size());
    }
    File file;
    ASSERT_TRUE(file.Open(path, File::Mode::ReadShareRead));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Length(), payload.size());
    // The buffer is ten bytes longer than the file, so Read must report what it got and not what
    // was asked for. The surplus is cut off before comparing.
    std::string read(payload.size() + 10, 'x');
    EXPECT_EQ(file.Read(&read[0], read.size()), payload.size());
    read.resize(payload.size());
    EXPECT_EQ(read, payload);
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);  // at the end
    ASSERT_TRUE(file.SeekToStart());
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, payload[0]);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // Using a closed file is allowed: it reads nothing and refuses to write.
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));

    // Opening for writing truncates.
    File again;
    // This mode accepts a file that exists already, and its content is gone from the open itself,
    // with no Write call.
    ASSERT_TRUE(again.Open(path, File::Mode::WriteCreateExclusive));
    again.Close();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes.empty());
}

// A new version with the old file's bytes leaves the old file, stamp and all; other bytes,
// of the same length too, replace it. No temporary file stays behind either way.
TEST(Files, CommitOfTheSameBytesKeepsTheOldFile) {
    TempFolder dir;
    const String path = dir.Wide("store.bin");
    const auto replace = [&](const std::string& bytes) {
        File file;
        return file.Open(path, File::Mode::WriteReplace) &&
               file.Write(bytes.data(), bytes.size()) && file.Commit(false);
    };
    const std::string first(200000, 'a');
    ASSERT_TRUE(replace(first));
    FileStamp before;
    ASSERT_TRUE(GetFileStamp(path, before));

    ASSERT_TRUE(replace(first));
    FileStamp after;
    ASSERT_TRUE(GetFileStamp(path, after));
    EXPECT_TRUE(after == before);

    std::string second = first;
    second[150000] = 'b';
    ASSERT_TRUE(replace(second));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes == second);
    ASSERT_TRUE(replace(""));
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes.empty());

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(Files, OpenFailures) {
    TempFolder dir;
    File file;
    EXPECT_FALSE(file.Open(dir.Wide("absent"), File::Mode::ReadShareRead));
    EXPECT_FALSE(file.Open(dir.Wide(""), File::Mode::ReadShareRead));  // a folder
    EXPECT_FALSE(file.Open(dir.Wide("absent/x"), File::Mode::WriteCreateExclusive));
    // The same object has failed three times by now and must still count as closed, with length 0.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Length(), 0u);
    // A NUL inside a path must not cut it short to another path.
    dir.Write("real", "x");
    // A C function would see only the part before the NUL, which here is the existing file "real".
    const String cut = dir.Wide("real") + String(1, u'\0') + u"suffix";
    EXPECT_FALSE(FileExists(cut));
    // If the path were cut short, this open would empty "real"; the read further down checks that
    // its "x" is still there.
    EXPECT_FALSE(file.Open(cut, File::Mode::WriteCreateExclusive));
    EXPECT_FALSE(MakeDirectory(dir.Wide("new") + String(1, u'\0') + u"x"));
    EXPECT_FALSE(FileExists(dir.Wide("new")));
    EXPECT_FALSE(WriteProfileValue(u"A", u"k", u"v", cut));
    EXPECT_EQ(dir.Read("real"), "x");
    // A failed read must clear the output, so old bytes cannot pass for the content of the file.
    std::string bytes = "stale";
    EXPECT_FALSE(ReadFileBytes(dir.Wide("absent"), bytes));
    EXPECT_TRUE(bytes.empty());
}

// A named pipe without a writer would block an open or a read forever.
TEST(Files, NamedPipeIsRefusedWithoutBlocking) {
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    TempFolder dir;
    ASSERT_TRUE(test_support::MakeNamedPipe(dir.Path("pipe")));
    File file;
    EXPECT_FALSE(file.Open(dir.Wide("pipe"), File::Mode::ReadShareRead));
    // Opening a pipe for writing waits for a reader just as reading waits for a writer, so this
    // mode needs the same refusal.
    EXPECT_FALSE(file.Open(dir.Wide("pipe"), File::Mode::WriteCreateExclusive));
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(dir.Wide("pipe"), bytes));
}

TEST(Files, ReadFileBytesReadsFilesWithoutSize) {
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(u"/proc/self/status", bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
}

// A bounded read takes regular files within the bound only, and refuses the rest before
// reading: a device never ends, a sparse file may claim gigabytes.
TEST(Files, ReadRegularFileBytes_RefusesDevicesPipesAndFilesPastTheBound) {
    TempFolder dir;
    dir.Write("small", "12345678");
    std::string bytes;
    ASSERT_TRUE(ReadRegularFileBytes(dir.Wide("small"), bytes, 8));
    EXPECT_EQ(bytes, "12345678");
    EXPECT_FALSE(ReadRegularFileBytes(dir.Wide("small"), bytes, 7));
    EXPECT_TRUE(bytes.empty());
    dir.Write("sparse", "");
    std::filesystem::resize_file(dir.Path("sparse"), 3ull << 30);
    EXPECT_FALSE(ReadRegularFileBytes(dir.Wide("sparse"), bytes, 1u << 20));
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    ASSERT_TRUE(test_support::MakeNamedPipe(dir.Path("pipe")));
    std::filesystem::create_symlink("/dev/zero", dir.Path("zero"));
    for (const char* odd : {"pipe", "zero", "/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(odd);
        const String path = odd[0] == '/' ? text::Utf8ToUtf16(odd) : dir.Wide(odd);
        EXPECT_FALSE(ReadRegularFileBytes(path, bytes, 1u << 20));
        EXPECT_TRUE(bytes.empty());
    }
}

// OpenRegular judges what it opened, on its handle: a regular file within the bound opens,
// anything else is refused at once (a pipe no writer holds included), and a file that grows
// past the bound while open reads as ending at the bound, with PastBound set.
TEST(Files, OpenRegular_RefusesWhatIsNoFileWithinTheBound_AndStopsAtTheBound) {
    TempFolder dir;
    dir.Write("eight", "12345678");
    std::filesystem::create_directory(dir.Path("folder"));
    dir.Write("sparse", "");
    std::filesystem::resize_file(dir.Path("sparse"), 3ull << 30);
    File file;
    EXPECT_TRUE(file.OpenRegular(dir.Wide("eight"), 8));
    EXPECT_FALSE(file.OpenRegular(dir.Wide("eight"), 7));
    std::vector<String> odd = {dir.Wide("folder"), dir.Wide("sparse"), dir.Wide("absent")};
    if (test_support::HasSpecialFiles()) {
        ASSERT_TRUE(test_support::MakeNamedPipe(dir.Path("pipe")));
        std::filesystem::create_symlink("/dev/zero", dir.Path("zero"));
        odd.insert(odd.end(), {dir.Wide("pipe"), dir.Wide("zero"), u"/dev/zero"});
    }
    for (const String& path : odd) {
        SCOPED_TRACE(text::Utf16ToUtf8(path));
        EXPECT_FALSE(file.OpenRegular(path, 1u << 20));
        EXPECT_FALSE(file.IsOpen());
    }

#ifndef _WIN32
    // Windows lets no other writer open a file read this way; POSIX does.
    ASSERT_TRUE(file.OpenRegular(dir.Wide("eight"), 10));
    dir.Write("eight", "1234567890abc");  // grows past the bound after the open
    char buffer[32];
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 10u);
    EXPECT_EQ(std::string(buffer, 10), "1234567890");
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_TRUE(file.PastBound());
    EXPECT_LE(file.Length(), 10u);
    // From the start again the bound counts anew; a file that ends at its bound is whole.
    ASSERT_TRUE(file.SeekToStart());
    EXPECT_FALSE(file.PastBound());
    ASSERT_TRUE(file.OpenRegular(dir.Wide("eight"), 13));
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 13u);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_FALSE(file.PastBound());
#endif
}

#ifndef _WIN32
// POSIX: XDG_DATA_HOME when it is absolute, else HOME's .local/share.
TEST(KnownFolders, CommonAppDataFolder) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::string xdg, home;  // "-" leaves the variable unset
        bool ok;
        std::string folder;
    } cases[] = {
        {"XDG_DATA_HOME wins", dir.Path("xdg"), dir.Path("home"), true, dir.Path("xdg")},
        {"created with parents", dir.Path("deep/er"), "-", true, dir.Path("deep/er")},
        {"relative XDG_DATA_HOME is ignored", "rel", dir.Path("home"), true,
         dir.Path("home/.local/share")},
        {"empty XDG_DATA_HOME is ignored", "", dir.Path("home2/"), true,
         dir.Path("home2/.local/share")},
        {"neither", "-", "-", false, ""},
        {"empty HOME", "-", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment env;
        env.Set("XDG_DATA_HOME", c.xdg == "-" ? nullptr : c.xdg.c_str());
        env.Set("HOME", c.home == "-" ? nullptr : c.home.c_str());
        String folder = u"untouched";
        EXPECT_EQ(GetCommonAppDataFolder(folder), c.ok);
        if (c.ok) {
            EXPECT_EQ(text::Utf16ToUtf8(folder), c.folder);
            EXPECT_TRUE(IsDirectory(folder));
        }
    }
    EXPECT_EQ(FallbackContentRoot(), u"/Quendra/Folioscope/Content");
}
#else
// Windows: the system's common application data folder, unless PSHELP_COMMON_APPDATA names
// another.
TEST(KnownFolders, CommonAppDataFolder) {
    TempFolder dir;
    ScopedEnvironment env;
    env.Set("PSHELP_COMMON_APPDATA", nullptr);
    String system;
    ASSERT_TRUE(GetCommonAppDataFolder(system));
    EXPECT_TRUE(IsAbsolutePath(system));
    EXPECT_TRUE(IsDirectory(system));
    struct Case {
        const char* what;
        std::string given, folder;
    } cases[] = {
        {"an existing folder", "data", "data"},
        {"created with parents", "deep/er", "deep/er"},
        {"trailing separator dropped", "trail/", "trail"},
    };
    dir.MakeFolder("data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.Set("PSHELP_COMMON_APPDATA", test_support::Utf8Path(dir.Path(c.given)).c_str());
        String folder = u"untouched";
        ASSERT_TRUE(GetCommonAppDataFolder(folder));
        EXPECT_EQ(folder, dir.Wide(c.folder));
        EXPECT_TRUE(IsDirectory(folder));
    }
    const String fallback = FallbackContentRoot();
    const String ending = test_support::WithNativeSeparators(u"/Quendra/Folioscope/Content");
    EXPECT_TRUE(IsAbsolutePath(fallback));
    ASSERT_GE(fallback.size(), ending.size());
    EXPECT_EQ(fallback.substr(fallback.size() - ending.size()), ending);
}
#endif

TEST(KnownFolders, HostExecutableFolderAndOsVersion) {
    const String folder = HostExecutableFolder();
    // Must stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(IsPathSeparator(folder.back()));
    EXPECT_TRUE(IsDirectory(folder));
    // The host is the running test program itself, so the folder is right if that program lies in
    // it. Building the tests under another name means changing the name here.
    EXPECT_TRUE(FileExists(JoinPath(folder, text::Utf8ToUtf16(ProgramFileName("test_platform")))));
    EXPECT_FALSE(OsVersion().empty());
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
