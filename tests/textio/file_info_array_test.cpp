// file_info_array_test.cpp: CFileInfoArray: the two passes, recursion, the mask, the stop
// flag and counter, sorted insertion, links and folders that cannot be listed.
#include "textio/file_info_array.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/file_system.h"
#include "text/utf8.h"
#include "textio/text_file.h"
#include "textio_test_util.h"

namespace pshelp {
namespace {

using test_support::TempFolderTest;

// Fills CFileInfoArray from folders made on disk and checks which records come back, in what order
// and with which details. AddDir works in two passes, sub-folders first and then the files that
// match the mask, and hands its records to the virtual AddFileInfo, which picks their place from a
// sort code. The folder tests share a temporary folder and use Names to turn full paths into short
// ones with '/' on any platform. The sort test needs no disk and builds its records by hand.
class FileInfoArray : public TempFolderTest {
  protected:
    // The paths of the records, relative to the test folder, with '/' between folders.
    std::vector<String> Names(const CFileInfoArray& files) {
        std::vector<String> names;
        const String prefix = m_Temp.Wide("");
        for (int i = 0; i < files.GetSize(); ++i) {
            const String& path = files[i].GetFilePath();
            EXPECT_EQ(path.compare(0, prefix.size(), prefix), 0) << text::Utf16ToUtf8(path);
            String name = path.substr(prefix.size());
            std::replace(name.begin(), name.end(), platform::kPathSeparator, u'/');
            names.push_back(name);
        }
        return names;
    }
};

// The mask applies to files alone: with "*.log" the folders "sub" and "y" are still entered and
// recorded. A sub-folder is finished before the files beside it, so "sub/deeper/deep.txt" comes
// before "sub/inner.txt". The folder "x.txt" must not turn up as a file.
TEST_F(FileInfoArray, AddDir_FoldersFirstThenMatchingFiles) {
    m_Temp.Write("a.txt", "x");
    m_Temp.Write("B.TXT", "x");
    m_Temp.Write("c.log", "x");
    m_Temp.Write("sub/inner.txt", "x");
    m_Temp.Write("sub/deeper/deep.txt", "x");
    m_Temp.Write("y/inside.log", "x");
    m_Temp.MakeFolder("x.txt");  // a folder that matches the mask
    m_Temp.Write(".a", "x");
    m_Temp.MakeFolder(".b");
    m_Temp.Write(".abc", "x");
    struct Case {
        const char* name;
        String mask;
        bool recurse;
        // Says whether folders get records of their own; entering them is decided by recurse
        // alone.
        bool folders;
        std::vector<String> records;
    } cases[] = {
        {"files only", u"*.txt", false, false, {u"a.txt", u"B.TXT"}},
        {"folders and files",
         u"*",
         false,
         true,
         {u".b", u"sub", u"x.txt", u"y", u".a", u".abc", u"a.txt", u"B.TXT", u"c.log"}},
        {"recursive",
         u"*.txt",
         true,
         false,
         {u"sub/deeper/deep.txt", u"sub/inner.txt", u"a.txt", u"B.TXT"}},
        {"recursive with folders",
         u"*.log",
         true,
         true,
         {u".b", u"sub", u"sub/deeper", u"x.txt", u"y", u"y/inside.log", u"c.log"}},
        {"nothing matches", u"*.none", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileInfoArray files;
        std::atomic<int> counter{0};
        // Sort code 0 appends, so the records stay in the order of the listing.
        const int added =
            files.AddDir(m_Temp.Wide(""), c.mask, c.recurse, 0, c.folders, nullptr, &counter);
        EXPECT_EQ(Names(files), c.records);
        // The return value and the counter include records from nested folders, not just those of
        // the top level.
        EXPECT_EQ(added, files.GetSize());
        EXPECT_EQ(counter.load(), files.GetSize());
    }
}

TEST_F(FileInfoArray, AddDir_RecordsCarryTheEntrysDetails) {
    m_Temp.Write("five.txt", "12345");
    m_Temp.MakeFolder("dir");
    CFileInfoArray files;
    // The size is asserted because the next lines index two records; the folder is at 0 since
    // folders come first.
    ASSERT_EQ(files.AddDir(m_Temp.Wide(""), u"*", false, 0, true), 2);
    const CFileInfo& dir = files[0];
    const CFileInfo& file = files[1];
    EXPECT_TRUE(dir.IsDirectory());
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_EQ(file.GetLength(), 5u);
    // The expected values come from a separate listing of the same file. A record keeps its times
    // as local calendar seconds, so the entry's times are converted before they are compared.
    const auto entries = platform::ListDirectory(m_Temp.Wide(), u"five.txt");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(file.GetLastWriteTime(), platform::LocalCalendarSeconds(entries[0].written));
    EXPECT_EQ(file.GetLastAccessTime(), platform::LocalCalendarSeconds(entries[0].accessed));
    EXPECT_EQ(file.GetCreationTime(), platform::LocalCalendarSeconds(entries[0].created));
    EXPECT_EQ(file.GetAttributes(), entries[0].attributes);
    // An empty record has all attribute bits set, so a bare test of a folder bit would wrongly say
    // yes; IsDirectory has to treat this value as no folder.
    EXPECT_FALSE(CFileInfo().IsDirectory());
    EXPECT_EQ(CFileInfo().GetAttributes(), 0xFFFFFFFFu);
}

// To list the inside of a folder, its path must end in a separator. Without one, "pre" is not
// entered and "inside.txt" is not found; the name found beside it is joined straight onto the
// given text, which makes "preprefix.txt".
TEST_F(FileInfoArray, AddDir_FolderWithoutSeparatorSearchesItsParent) {
    m_Temp.Write("pre/inside.txt", "x");
    m_Temp.Write("prefix.txt", "x");
    CFileInfoArray files;
    files.AddDir(m_Temp.Wide("pre"), u"*.txt", false, 0, false);
    ASSERT_EQ(files.GetSize(), 1);
    EXPECT_EQ(files[0].GetFilePath(), m_Temp.Wide("pre") + u"prefix.txt");
}

TEST_F(FileInfoArray, AddDir_StopFlagEndsBothPasses) {
    m_Temp.MakeFolder("s1");
    m_Temp.MakeFolder("s2");
    m_Temp.Write("s1/f.txt", "x");
    m_Temp.Write("file.txt", "x");
    // Set from the start: the first sub-folder is added, and the listing inside it stops
    // before its files.
    volatile int stop = 1;
    CFileInfoArray files;
    EXPECT_EQ(files.AddDir(m_Temp.Wide(""), u"*", true, 0, true, &stop), 1);
    EXPECT_EQ(Names(files), (std::vector<String>{u"s1"}));

    // With no sub-folders left, and folders neither recorded nor entered, the next calls test the
    // stop in the file pass alone.
    std::filesystem::remove_all(m_Temp.Path("s1"));
    std::filesystem::remove_all(m_Temp.Path("s2"));
    CFileInfoArray onlyFiles;
    EXPECT_EQ(onlyFiles.AddDir(m_Temp.Wide(""), u"*", false, 0, false, &stop), 0);
    stop = 0;
    // The return value counts what this call added. Once the flag is back to 0, the same array can
    // be filled.
    EXPECT_EQ(onlyFiles.AddDir(m_Temp.Wide(""), u"*", false, 0, false, &stop), 1);
}

TEST_F(FileInfoArray, AddDir_LinksToFoldersAreListedNotEntered) {
    if (!test_support::HasSymbolicLinks()) GTEST_SKIP() << test_support::kNoSymbolicLinks;
    m_Temp.Write("real/file.txt", "x");
    // "loop" points back at the folder that holds it, so entering links would go round in circles.
    // "link" would list "file.txt" a second time.
    std::filesystem::create_directory_symlink(m_Temp.Path(), m_Temp.Path("loop"));
    std::filesystem::create_directory_symlink(m_Temp.Path("real"), m_Temp.Path("link"));
    CFileInfoArray files;
    files.AddDir(m_Temp.Wide(""), u"*.txt", true, 0, true);
    EXPECT_EQ(Names(files), (std::vector<String>{u"link", u"loop", u"real", u"real/file.txt"}));
}

TEST_F(FileInfoArray, AddDir_FoldersThatCannotBeListedAddNothing) {
    if (!test_support::HasPermissionBits()) GTEST_SKIP() << test_support::kNoPermissionBits;
    m_Temp.Write("locked/secret.txt", "x");
    m_Temp.Write("open.txt", "x");
    std::filesystem::permissions(m_Temp.Path("locked"), std::filesystem::perms::none);
    CFileInfoArray missing;
    EXPECT_EQ(missing.AddDir(m_Temp.Wide("missing") + u"/", u"*", true, 0, true), 0);
    // Some users can read a folder whatever its permission bits say. The probe finds this out,
    // using an error code so that a refusal does not throw; the test is then skipped, as it could
    // not show anything.
    std::error_code denied;
    std::filesystem::directory_iterator probe(m_Temp.Path("locked"), denied);
    if (!denied) {
        // GTEST_SKIP leaves the function, so the permissions have to be given back before it.
        std::filesystem::permissions(m_Temp.Path("locked"), std::filesystem::perms::owner_all);
        GTEST_SKIP() << "permissions do not apply to this user";
    }
    CFileInfoArray files;
    // The locked folder itself still gets a record, because its parent can be listed; just its
    // content is missing. With "open.txt" that makes 2.
    EXPECT_EQ(files.AddDir(m_Temp.Wide(""), u"*", true, 0, true), 2);
    EXPECT_EQ(Names(files), (std::vector<String>{u"locked", u"open.txt"}));
    // Make the folder accessible again, or its content could not be deleted afterwards.
    std::filesystem::permissions(m_Temp.Path("locked"), std::filesystem::perms::owner_all);
}

// A record holds a path and not an open file, so a reader has to cope with a file that has gone
// since. A failed load leaves the caller's text as it was.
TEST_F(FileInfoArray, FileRemovedAfterListing_ReaderIsNotOpen) {
    m_Temp.Write("brief.txt", "x");
    CFileInfoArray files;
    ASSERT_EQ(files.AddDir(m_Temp.Wide(""), u"*.txt", false, 0, false), 1);
    std::filesystem::remove(m_Temp.Path("brief.txt"));
    CTextFileRead reader(files[0].GetFilePath());
    EXPECT_FALSE(reader.IsOpen());
    String text = u"kept";
    EXPECT_FALSE(reader.LoadWholeText(text));
    EXPECT_EQ(text, u"kept");
}

// Codes 2 and 3 order by size, 4 and 5 by path, 8 and 9 by write time, the even code rising and
// the odd one falling; 0 and 7 append. A record whose size or time equals that of an earlier one
// goes in front of it.
TEST(FileInfoArraySort, AddFileInfo_InsertsWhereTheSortCodeSays) {
    struct Record {
        const char16_t* path;
        std::uint64_t size;
        std::int64_t written;
    };
    // Inserted in this order; "b" twice, with equal keys everywhere except the path order.
    const Record records[] = {
        {u"b", 5, 50}, {u"A", 3, 30}, {u"a", 9, 90}, {u"c", 1, 10}, {u"b2", 5, 50}};
    struct Case {
        int sortCode;
        std::vector<String> order;
        // The index returned by each insertion, at that moment. For code 2, "b" goes to 0, "A" to
        // 0, "a" to 2 and "c" to 0; "b2" then has the size of "b" and takes its place at 2.
        std::vector<int> positions;
    } cases[] = {
        {2, {u"c", u"A", u"b2", u"b", u"a"}, {0, 0, 2, 0, 2}},
        {3, {u"a", u"b2", u"b", u"A", u"c"}, {0, 1, 0, 3, 1}},
        {4, {u"A", u"a", u"b", u"b2", u"c"}, {0, 0, 1, 3, 3}},
        {5, {u"c", u"b2", u"b", u"a", u"A"}, {0, 1, 1, 0, 1}},
        {8, {u"c", u"A", u"b2", u"b", u"a"}, {0, 0, 2, 0, 2}},
        {9, {u"a", u"b2", u"b", u"A", u"c"}, {0, 1, 0, 3, 1}},
        {0, {u"b", u"A", u"a", u"c", u"b2"}, {0, 1, 2, 3, 4}},
        {7, {u"b", u"A", u"a", u"c", u"b2"}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortCode);
        CFileInfoArray files;
        std::vector<int> positions;
        for (const Record& r : records) {
            CFileInfo info;
            info.m_Path = r.path;
            info.m_Size = r.size;
            info.m_Written = r.written;
            positions.push_back(files.AddFileInfo(info, c.sortCode));
        }
        std::vector<String> order;
        for (int i = 0; i < files.GetSize(); ++i) order.push_back(files[i].GetFilePath());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(positions, c.positions);
    }
    CFileInfoArray files;
    files.AddFileInfo(CFileInfo(), 0);
    files.RemoveAll();
    EXPECT_EQ(files.GetSize(), 0);
}

// A derived array sees every record and the progress of pass one.
class RecordingArray : public CFileInfoArray {
  public:
    // The base call does the storing and returns the position; without it the array would stay
    // empty while added grew.
    int AddFileInfo(const CFileInfo& info, int sortCode) override {
        added.push_back(info.GetFilePath());
        return CFileInfoArray::AddFileInfo(info, sortCode);
    }
    std::vector<String> added;
    std::vector<int> progress;

  protected:
    void OnAddDirProgress(int count) override { progress.push_back(count); }
};

// Both progress values are 1: "d1/f.txt" is the one record by then and "d2" brings none. "g.txt"
// follows in the file pass, which makes no progress call.
TEST_F(FileInfoArray, AddDir_CallsTheVirtualHooks) {
    m_Temp.Write("d1/f.txt", "x");
    m_Temp.MakeFolder("d2");
    m_Temp.Write("g.txt", "x");
    RecordingArray files;
    EXPECT_EQ(files.AddDir(m_Temp.Wide(""), u"*.txt", true, 0, false), 2);
    EXPECT_EQ(files.added.size(), 2u);
    EXPECT_EQ(files.progress, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace pshelp
