// Tests of the content store: store index numbers, the bytes the writers produce, the bundle
// readers (fast and line by line) on awkward files, and the records kept on re-import.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "engine/store/about_pages.h"
#include "engine/store/bundle_reader.h"
#include "engine/store/bundle_writer.h"
#include "engine/store/item_list.h"
#include "engine/store/store_index.h"
#include "engine_test_util.h"
#include "support/file_size_limit.h"
#include "support/file_system.h"
#include "text/case.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::ReadBytes;
using test_support::Utf16BeWithMark;
using test_support::Utf16Le;
using test_support::Utf16LeWithMark;
using test_support::Utf32BeWithMark;
using test_support::Utf32LeWithMark;
using test_support::Wide;
using test_support::WidePath;

using ContentStoreTest = EngineTest;

// Each title gets the next number from 1 upward, stored twice: FILEMAP gives the number of a file
// name and IDMAP the file name of a number. A change to the numbering must keep both sections in
// step, since the load order comes from IDMAP and a re-import looks up FILEMAP.
TEST_F(ContentStoreTest, StoreIndex_NumbersFollowImportOrder_AndStayOnReimport) {
    ASSERT_TRUE(WriteBundle("A", {u"Get-A"}, {u"a"}));
    ASSERT_TRUE(WriteBundle("B", {u"Get-B"}, {u"b"}));
    EXPECT_EQ(FileMap("A.html"), 1);
    EXPECT_EQ(FileMap("B.html"), 2);
    EXPECT_EQ(IdMap(1), u"A.html");
    EXPECT_EQ(IdMap(2), u"B.html");

    // Writing B again must reuse number 2. A second number would list B twice, so number 3 is
    // checked to be still unassigned and the list to hold two names.
    ASSERT_TRUE(WriteBundle("B", {u"Get-B"}, {u"b2"}));
    EXPECT_EQ(FileMap("B.html"), 2);
    EXPECT_EQ(IdMap(3), u"");
    EXPECT_EQ(ReadStoreIndex(StoreIndex()), (StringArray{u"A.html", u"B.html"}));
}

TEST_F(ContentStoreTest, StoreIndex_GapHidesLaterBundles_UntilANewTitleFillsIt) {
    ASSERT_TRUE(WriteBundle("A", {u"Get-A"}, {u"a"}));
    ASSERT_TRUE(WriteBundle("B", {u"Get-B"}, {u"b"}));
    // Just the IDMAP half is deleted; FILEMAP still says A.html is 1. C.html gets 1 further down
    // all the same, so a number counts as free when IDMAP has no name for it.
    ASSERT_TRUE(platform::DeleteProfileKey(u"IDMAP", u"1", StoreIndex()));
    m_Manager->Init();
    EXPECT_TRUE(m_Manager->m_BundleFiles.empty());
    EXPECT_EQ(m_Manager->GetHelp(2, u"Get-B"), u"");

    ASSERT_TRUE(WriteBundle("C", {u"Get-C"}, {u"c"}));
    EXPECT_EQ(FileMap("C.html"), 1);
    m_Manager->Init();
    // The order follows the numbers and not the time of writing: C.html was written last but fills
    // 1, which also brings B.html at 2 back into the run.
    EXPECT_EQ(m_Manager->m_BundleFiles, (StringArray{u"C.html", u"B.html"}));
}

// A FILEMAP number that no load would ever reach, or that another bundle owns, is not used:
// the bundle takes the lowest free number and the other bundle stays visible.
TEST_F(ContentStoreTest, StoreIndex_DamagedFileMapValue_TakesLowestFreeNumber) {
    // The value is what FILEMAP holds for B.html before B is first written. A.html owns 1 in each
    // row, so the lowest free number is 2 whether the value is zero, negative, no number at all,
    // or a valid number that belongs to A.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"0", 2}, {"-3", 2}, {"junk", 2}, {"1", 2},  // IDMAP 1 names A.html
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Removing the index alone is enough to restart the numbering at 1. The bundle files of
        // the row before stay in the store and are simply written again.
        std::filesystem::remove(m_Store / "PowerShellIndex.idx");
        ASSERT_TRUE(WriteBundle("A", {u"Get-A"}, {u"a"}));
        ASSERT_TRUE(
            platform::WriteProfileValue(u"FILEMAP", u"B.html", Wide(c.value), StoreIndex()));
        ASSERT_TRUE(WriteBundle("B", {u"Get-B"}, {u"b"}));
        EXPECT_EQ(FileMap("B.html"), c.expected);
        EXPECT_EQ(ReadStoreIndex(StoreIndex()), (StringArray{u"A.html", u"B.html"}));
    }
}

// Titles that differ only in case name one bundle, as they name one file on Windows.
TEST_F(ContentStoreTest, StoreIndex_TitleInAnotherCase_WritesTheStoredBundle) {
    // The second title must find the first bundle. Its two records are then kept and Get-C is
    // added after them, which is why the item list checked at the end holds three names and the
    // store one bundle under its first spelling.
    ASSERT_TRUE(WriteBundle("X.dll-Help", {u"Get-A", u"Get-B"}, {u"a", u"b"}));
    ASSERT_TRUE(WriteBundle("x.DLL-help", {u"Get-C"}, {u"c"}));
    std::vector<std::string> bundles;  // not an exists() check: on Windows that ignores case
    for (const auto& entry : std::filesystem::directory_iterator(m_Store)) {
        if (entry.path().extension() == ".html")
            bundles.push_back(test_support::Utf8Path(entry.path().filename()));
    }
    EXPECT_EQ(bundles, (std::vector<std::string>{"X.dll-Help.html"}));
    EXPECT_EQ(ReadStoreIndex(StoreIndex()), (StringArray{u"X.dll-Help.html"}));
    EXPECT_EQ(ReadBytes(m_Store / "X.dll-Help.index"), "Get-A\r\nGet-B\r\nGet-C\r\n");
}

TEST_F(ContentStoreTest, StoreIndex_JunkLinesAndHugeNumbers_LoadTheUnbrokenRun) {
    // Lines without a usable key and number are passed over, and the blanks around "2 = B.html "
    // are trimmed. The entry with the huge number lies far past the run 1, 2, so the count from 1
    // stops at 3 without reaching it.
    Put("PowerShell/PowerShellIndex.idx",
        "garbage line\r\n[IDMAP]\r\n=\r\nnot a key\r\n1=A.html\r\n2 = B.html \r\n"
        "99999999999999=Z.html\r\n[FILEMAP]\r\nA.html=1\r\nB.html=2\r\nZ.html=99999999999999\r\n");
    EXPECT_EQ(ReadStoreIndex(StoreIndex()), (StringArray{u"A.html", u"B.html"}));
    // The next title takes 3, the lowest free number. The huge number stored for Z.html must not
    // push new bundles beyond the run, where a load would not find them.
    ASSERT_TRUE(WriteBundle("C", {u"Get-C"}, {u"c"}));
    EXPECT_EQ(IdMap(3), u"C.html");
}

TEST_F(ContentStoreTest, Writer_ProducesTheRecordAndItemListBytes) {
    ASSERT_TRUE(WriteBundle("X.dll-Help", {u"Get-Foo", u"Alias"}, {u"P\n", u"<p>\u00e9</p>"}));
    // The writer puts one LF after the page whatever it ends with, so that the end marker starts a
    // line. The page "P" plus LF therefore leaves an empty line before its marker. The bundle is
    // UTF-16 little-endian with a mark and LF line ends, while the item list is 8-bit text without
    // a mark and with CR LF.
    EXPECT_EQ(ReadBytes(m_Store / "X.dll-Help.html"),
              Utf16LeWithMark(u"<!-- ITEM:Get-Foo -->\nP\n\n<!-- END ITEM:Get-Foo -->\n"
                              u"<!-- ITEM:Alias -->\n<p>\u00e9</p>\n<!-- END ITEM:Alias -->\n"));
    EXPECT_EQ(ReadBytes(m_Store / "X.dll-Help.index"), "Get-Foo\r\nAlias\r\n");

    std::vector<BundleRecord> records;
    ASSERT_TRUE(ReadBundleFile(StorePath("X.dll-Help.html"), records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, u"Get-Foo");
    EXPECT_EQ(records[0].page, u"P\n\n");  // one LF more than written
    EXPECT_EQ(records[1].page, u"<p>\u00e9</p>\n");
}

// A new title is recorded even without items: the bundle is the two mark bytes, the item list has
// no bytes, and number 1 is taken. An empty write to a title already stored behaves differently
// and leaves its files alone.
TEST_F(ContentStoreTest, Writer_EmptyListsForANewTitle_WriteMarkOnlyBundleAndRecordIt) {
    ASSERT_TRUE(WriteBundle("Empty", {}, {}));
    EXPECT_EQ(ReadBytes(m_Store / "Empty.html"), "\xFF\xFE");
    EXPECT_EQ(ReadBytes(m_Store / "Empty.index"), "");
    EXPECT_EQ(IdMap(1), u"Empty.html");
}

TEST_F(ContentStoreTest, Writer_FileThatCannotBeOpened_FailsAndLeavesStoreIndexAlone) {
    struct Case {
        const char* blocked;  // made a folder so that it cannot be opened for writing
    } cases[] = {{"T.index"}, {"T.html"}};
    // A folder with the file's name stands in for a file that cannot be written. The store index
    // must not appear in either row, because it would announce a bundle whose files are
    // incomplete.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        std::filesystem::remove_all(m_Store);
        std::filesystem::create_directories(m_Store / c.blocked);
        EXPECT_FALSE(WriteBundle("T", {u"Get-T"}, {u"t"}));
        EXPECT_FALSE(std::filesystem::exists(m_Store / "PowerShellIndex.idx"));
    }
}

// A write that fails (a full disk, a folder in the way) leaves the files not yet replaced as
// they were, leaves no temporary file, is reported with the file that failed and why, and
// tells the read-back nothing.
TEST_F(ContentStoreTest, Writer_FailedWrite_LeavesTheOldFiles_AndNamesTheFile) {
    struct Case {
        const char* what;
        const char* file;  // the file that fails
        bool full;         // a full disk instead of a folder in the file's place
    } cases[] = {
        {"full disk", "T.html", true},
        {"folder for the bundle", "T.html", false},
        {"folder for the item list", "T.index", false},
        {"folder for the store index", "PowerShellIndex.idx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.full && !test_support::CanLimitFileSize()) continue;  // skipped below
        std::filesystem::remove_all(m_Store);
        std::filesystem::create_directories(m_Store);
        // A good bundle is stored first, so that there are old bytes to compare with after the
        // failing write.
        ASSERT_TRUE(WriteBundle("T", {u"Get-T"}, {u"old"}));
        const std::string oldBundle = ReadBytes(m_Store / "T.html");
        const std::string oldList = ReadBytes(m_Store / "T.index");
        const std::string failing = c.file;
        if (!c.full) {
            std::filesystem::remove(m_Store / failing);
            std::filesystem::create_directory(m_Store / failing);
        }
        CommandBundle bundle;
        bundle.folder = WidePath(m_Store);
        bundle.title = u"T";
        bundle.names = {u"Get-T", u"Get-U"};
        // The first page is 100,000 UTF-16 units, about 200,000 bytes, far over the 4096-byte
        // limit set below. The item list would be only 14 bytes ("Get-T" and "Get-U" with their CR
        // LF), so on a full disk it is the bundle that fails.
        bundle.pages = {String(100000, u't'), u"u"};
        BundleReadBack readBack;
        String failedFile;
        // The last failure is kept outside the call, so it is cleared first; otherwise the value
        // left by the row before could satisfy the check below.
        platform::SetLastFileFailure(platform::FileFailure::None);
        {
            // The limit exists only in the full-disk row and ends with this scope. If it lasted
            // longer, it would also hit the writes of the rows that follow.
            std::optional<test_support::ScopedFileSizeLimit> limit;
            if (c.full) limit.emplace(4096);
            EXPECT_FALSE(WriteCommandBundle(std::move(bundle), &readBack, &failedFile));
        }
        EXPECT_EQ(failedFile, StorePath(c.file));
        EXPECT_EQ(platform::LastFileFailure(),
                  c.full ? platform::FileFailure::NoSpace : platform::FileFailure::FolderInTheWay);
        // Written in order: the bundle, the item list, the store index.
        if (failing == "T.html") {
            // In the folder row T.html is itself a folder, so there are no old bytes left to
            // compare; only the full-disk row can show that the bundle survived.
            if (c.full) {
                EXPECT_EQ(ReadBytes(m_Store / "T.html"), oldBundle);
            }
            EXPECT_EQ(ReadBytes(m_Store / "T.index"), oldList);
        } else if (failing == "T.index") {
            // The files are replaced one after another with no way back: when the item list fails,
            // the new bundle is already in place. Callers must not take a false result to mean
            // that the store is unchanged.
            EXPECT_NE(ReadBytes(m_Store / "T.html"), oldBundle);
        }
        // When the store index is what fails, the bundle and its item list have already been
        // written, so the read-back is not checked in that row.
        if (failing != "PowerShellIndex.idx") {
            EXPECT_FALSE(readBack.Result().known);
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_Store))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    // The skip comes after the loop so that the folder rows still run and are checked where file
    // sizes cannot be limited.
    if (!test_support::CanLimitFileSize())
        GTEST_SKIP() << "full-disk cases: " << test_support::kNoFileSizeLimit;
}

// A symbolic link in the store is replaced by the new file; the file it points to is never
// written.
TEST_F(ContentStoreTest, Writer_SymbolicLinkInTheStore_IsReplaced_NotItsTarget) {
    if (!test_support::HasSymbolicLinks()) GTEST_SKIP() << test_support::kNoSymbolicLinks;
    test_support::TempFolder elsewhere;
    const std::filesystem::path target = elsewhere.Path("precious");
    test_support::WriteBytes(target, "precious");
    // Each of the three files a write produces is tried as a link in turn, in a fresh store, with
    // the other two written normally.
    for (const char* file : {"T.html", "T.index", "PowerShellIndex.idx"}) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(m_Store);
        std::filesystem::create_directories(m_Store);
        std::filesystem::create_symlink(target, m_Store / file);
        // The write must succeed and leave a file of its own under that name. Writing through the
        // link would also return true, so the link's absence and the target's bytes are both
        // checked.
        EXPECT_TRUE(WriteBundle("T", {u"Get-T"}, {u"t"}));
        EXPECT_FALSE(std::filesystem::is_symlink(m_Store / file));
        EXPECT_EQ(ReadBytes(target), "precious");
    }
}

// What the read-back prediction says of a written bundle is what the readers read back,
// whenever it says it knows.
TEST_F(ContentStoreTest, Writer_WrittenRecordsAreWhatTheReaderReads) {
    // A page is not vouched for when it has a NUL, or when a line in it starts with "<!-- END
    // ITEM:", since the reader would end the record there. The start of the page, a CR and an LF
    // each begin a line; the same text inside a line does no harm, nor does it without the colon.
    // False for known means no promise, not that reading fails: the reader keeps a NUL. The two
    // flags are independent, as a non-ASCII name spoils only the 8-bit item list.
    struct Case {
        const char* what;
        String name, page;
        bool known;
        bool listKnown = true;  // the item list lines are handed over too
    } cases[] = {
        {"plain", u"Get-A", u"<p>a</p>", true},
        {"empty page", u"Get-A", u"", true},
        {"line ends", u"Get-A", u"a\r\nb\rc\n\nd\r\r\n", true},
        {"closing CR", u"Get-A", u"a\r", true},
        {"closing LF", u"Get-A", u"a\n", true},
        {"name with blanks", u"Get-A  and more", u"a", true},
        {"end marker inside a line", u"Get-A", u"x <!-- END ITEM:Get-A -->", true},
        {"item marker at a line start", u"Get-A", u"x\n<!-- ITEM:Other -->\ny", true},
        {"end marker at the page start", u"Get-A", u"<!-- END ITEM:x\nrest", false},
        {"end marker after LF", u"Get-A", u"x\n<!-- END ITEM:x\nrest", false},
        {"end marker after CR", u"Get-A", u"x\r<!-- END ITEM:x", false},
        {"NUL in the page", u"Get-A", String(u"a\0b", 3), false},
        {"NUL after a CR", u"Get-A", String(u"abcdefgh\r\nijklmnop\0q", 20), false},
        {"CR past the first units", u"Get-A", u"abcdefghijklmnop\rq", true},
        // Pages are scanned in blocks of units: the same cases across block boundaries.
        {"end marker at a block start", u"Get-A", u"abcdefg\n<!-- END ITEM:x\nrest", false},
        {"end marker after a CR ending a block", u"Get-A", u"abcdefghijklmno\r<!-- END ITEM:x",
         false},
        {"end marker cut by the page end", u"Get-A", u"abcdefghijklmno\n<!-- END ITEM", true},
        {"end marker split by a block end", u"Get-A", u"abcdef\n<!-- END ITEM:x", false},
        {"end marker inside a line, split by a block end", u"Get-A", u"abcdefg<!-- END ITEM:x",
         true},
        {"bangs that open no END line", u"Get-A", u"!a\n!<!--x\n<!-!\n<!-- END ITEM", true},
        {"tags at line starts", u"Get-A", u"<p>abcd\n<p>efgh</p>\r\n<!-- x -->\n<b>", true},
        {"NUL in a later block", u"Get-A", String(u"abcdefghijklmnopqrstuvw\0x", 25), false},
        {"NUL in the name", String(u"Get\0A", 5), u"a", false, false},
        {"line break in the name", u"Get\nA", u"a", false, false},
        {"non-ASCII name", u"Get-\u00c4", u"a", true, false},
    };
    // The block rows shift the marker by a few units: it starts at unit 8 after "abcdefg" and LF,
    // at 16 after fifteen letters and CR, and at 7 after "abcdef" and LF. A change to the scan
    // must still see a line start whose line end lies in the block before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Store);
        // A stored record kept ahead of the converted ones goes through the same rules.
        ASSERT_TRUE(WriteBundle("W", {u"Kept"}, {u"kept\r\n"}));
        BundleReadBack readBack;
        ASSERT_TRUE(WriteBundle("W", {u"Other", c.name}, {u"o", c.page}, &readBack));
        const WrittenBundle& written = readBack.Result();
        EXPECT_EQ(written.known, c.known);
        EXPECT_EQ(written.listKnown, c.listKnown);
        // This stands before the check of known because the list lines can be right while the
        // pages are not vouched for.
        if (written.listKnown) {
            StringArray lines;
            ASSERT_TRUE(ReadItemListFile(StorePath("W.index"), lines));
            EXPECT_EQ(written.listLines, lines);
            EXPECT_EQ(written.listPath, StorePath("W.index"));
        }
        // Without a promise there is nothing to compare; whoever uses the result has to read the
        // file instead.
        if (!written.known) continue;
        EXPECT_EQ(written.path, StorePath("W.html"));
        std::vector<BundleRecord> records;
        ASSERT_TRUE(ReadBundleFile(written.path, records));
        StringArray pages, upperNames;
        for (const BundleRecord& record : records) {
            pages.push_back(record.page);
            // Names are handed over in upper case and as the reader cuts them, at the first blank:
            // "Get-A  and more" comes back as GET-A.
            upperNames.push_back(text::ToUpper(record.name));
        }
        // The predicted pages have the reader's line ends, not the bytes written. The page "a"
        // plus CR gains the writer's LF, which makes one CR LF, and reads as "a" plus one LF; the
        // page "a" plus LF reads with two.
        EXPECT_EQ(written.pages, pages);
        EXPECT_EQ(written.upperNames, upperNames);
    }
}

// Pages that cannot be written are named, the others written; a full disk keeps old pages.
TEST_F(ContentStoreTest, AboutPageWriter_WritesMarkedPages_ReportsOnesThatCannotBeWritten) {
    std::filesystem::create_directories(m_Store / "about_Blocked.help.html");
    String failedFile;
    platform::FileFailure failure = platform::FileFailure::None;
    // The blocked page is the middle one of three, so the checks show that a failure does not stop
    // the loop: about_B, which follows it, is still written, as the bare mark because its text is
    // empty. The failure is reported for the page that caused it.
    EXPECT_FALSE(WriteAboutPages(
        WidePath(m_Store), {u"about_A.help.html", u"about_Blocked.help.html", u"about_B.help.html"},
        {u"A\r\npage", u"blocked", u""}, &failedFile, &failure));
    EXPECT_EQ(failedFile, StorePath("about_Blocked.help.html"));
    EXPECT_EQ(failure, platform::FileFailure::FolderInTheWay);
    EXPECT_EQ(ReadBytes(m_Store / "about_A.help.html"), Utf16LeWithMark(u"A\r\npage"));
    EXPECT_EQ(ReadBytes(m_Store / "about_B.help.html"), "\xFF\xFE");

    if (!test_support::CanLimitFileSize())
        GTEST_SKIP() << "full-disk case: " << test_support::kNoFileSizeLimit;
    failure = platform::FileFailure::None;
    {
        // The page needs about 20,000 bytes, so it runs into the 4096-byte limit. The page written
        // above must come through unchanged, which means the new text may not be written over the
        // old file in place.
        test_support::ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(WriteAboutPages(WidePath(m_Store), {u"about_A.help.html"},
                                     {String(10000, u'a')}, nullptr, &failure));
    }
    EXPECT_EQ(failure, platform::FileFailure::NoSpace);
    EXPECT_EQ(ReadBytes(m_Store / "about_A.help.html"), Utf16LeWithMark(u"A\r\npage"));
}

// The fast reader and the line reader agree on every file, and both give what the line
// rules say.
TEST_F(ContentStoreTest, BundleReaders_AwkwardFiles_AgreeWithTheLineRules) {
    // A record opens at a line that starts with "<!-- ITEM:", with no blank before it, and its
    // name ends at the first blank or line end. Its page runs to a line that starts with "<!-- END
    // ITEM:", whatever name follows, or to the end of the file. CR LF, CR and LF each end one line
    // and come back as LF, so CR CR LF gives two. When the file is cut after a line end, the empty
    // last line counts too: "line" plus LF gives "line" and two LFs.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<BundleRecord> expected;
    } cases[] = {
        {"plain", Utf16LeWithMark(u"<!-- ITEM:A -->\na\n<!-- END ITEM:A -->\n"), {{u"A", u"a\n"}}},
        {"no records", Utf16LeWithMark(u"text\n"), {}},
        {"empty file", "", {}},
        {"mark only", "\xFF\xFE", {}},
        {"leading blank before marker",
         Utf16LeWithMark(u" <!-- ITEM:A -->\na\n<!-- END ITEM:A -->\n"),
         {}},
        {"text between records",
         Utf16LeWithMark(u"junk\n<!-- ITEM:A -->\na\n<!-- END ITEM:A -->\nmore junk\n"
                         u"<!-- ITEM:B -->\nb\n<!-- END ITEM:B -->\n"),
         {{u"A", u"a\n"}, {u"B", u"b\n"}}},
        {"name cut at blank",
         Utf16LeWithMark(u"<!-- ITEM:Get Foo -->\nx\n<!-- END ITEM:Get Foo -->"),
         {{u"Get", u"x\n"}}},
        {"name without closing",
         Utf16LeWithMark(u"<!-- ITEM:Name\nx\n<!-- END ITEM:"),
         {{u"Name", u"x\n"}}},
        {"end name not checked",
         Utf16LeWithMark(u"<!-- ITEM:A -->\na\n<!-- END ITEM:B -->\n"),
         {{u"A", u"a\n"}}},
        {"item marker inside a page",
         Utf16LeWithMark(u"<!-- ITEM:A -->\nx <!-- END ITEM:A -->\n<!-- ITEM:B -->\ny\n"
                         u"<!-- END ITEM:A -->\n"),
         {{u"A", u"x <!-- END ITEM:A -->\n<!-- ITEM:B -->\ny\n"}}},
        {"cut inside a record",
         Utf16LeWithMark(u"<!-- ITEM:A -->\nline one\nline"),
         {{u"A", u"line one\nline\n"}}},
        {"cut after a line end",
         Utf16LeWithMark(u"<!-- ITEM:A -->\nline\n"),
         {{u"A", u"line\n\n"}}},
        {"item line is the last line", Utf16LeWithMark(u"<!-- ITEM:A -->"), {{u"A", u""}}},
        {"CR only",
         Utf16LeWithMark(u"<!-- ITEM:A -->\ra\rb\r<!-- END ITEM:A -->\r"),
         {{u"A", u"a\nb\n"}}},
        {"CR LF",
         Utf16LeWithMark(u"<!-- ITEM:A -->\r\na\r\n\r\nb\r\n<!-- END ITEM:A -->\r\n"),
         {{u"A", u"a\n\nb\n"}}},
        {"CR CR LF",
         Utf16LeWithMark(u"<!-- ITEM:A -->\na\r\r\nb\n<!-- END ITEM:A -->\n"),
         {{u"A", u"a\n\nb\n"}}},
        {"LF CR",
         Utf16LeWithMark(u"<!-- ITEM:A -->\na\n\rb\n<!-- END ITEM:A -->\n"),
         {{u"A", u"a\n\nb\n"}}},
        {"odd byte count", Utf16LeWithMark(u"<!-- ITEM:A -->\nab") + "c", {{u"A", u"ab\n"}}},
        {"NUL and lone surrogate",
         Utf16LeWithMark(String(u"<!-- ITEM:A -->\na") + u'\0' + u'\xD800' +
                         u"b\n<!-- END ITEM:A -->"),
         {{u"A", String(u"a") + u'\0' + u'\xD800' + u"b\n"}}},
        {"big-endian mark",
         Utf16BeWithMark(u"<!-- ITEM:A -->\n\u0100\n<!-- END ITEM:A -->"),
         {{u"A", u"\u0100\n"}}},
        {"UTF-8 with mark",
         "\xEF\xBB\xBF<!-- ITEM:A -->\n\xC3\xA9\n<!-- END ITEM:A -->\n",
         {{u"A", u"\u00e9\n"}}},
        {"8-bit without mark",
         "<!-- ITEM:A -->\r\nabc\r\n<!-- END ITEM:A -->\r\n",
         {{u"A", u"abc\n"}}},
        {"UTF-16 without mark", Utf16Le(u"<!-- ITEM:A -->\n"), {}},
        {"UTF-32 little-endian",
         Utf32LeWithMark(U"<!-- ITEM:A -->\na\U0001F600\r\n<!-- END ITEM:A -->\n"),
         {{u"A", u"a\U0001F600\n"}}},
        {"UTF-32 big-endian",
         Utf32BeWithMark(U"<!-- ITEM:A -->\n\u0100\n<!-- END ITEM:A -->"),
         {{u"A", u"\u0100\n"}}},
        {"UTF-16 mark and one zero byte", std::string("\xFF\xFE\0", 3), {}},
        {"two records same name",
         Utf16LeWithMark(
             u"<!-- ITEM:A -->\n1\n<!-- END ITEM:A -->\n<!-- ITEM:A -->\n2\n<!-- END ITEM:A -->\n"),
         {{u"A", u"1\n"}, {u"A", u"2\n"}}},
    };
    // Encoding follows the mark, and a file without one is read as 8-bit text, so UTF-16 without a
    // mark shows no records. A lone last byte that does not fill a unit is dropped. A file without
    // records is still a successful read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("PowerShell/case.html", c.bytes);
        std::vector<BundleRecord> fast;
        std::vector<BundleRecord> byLines;
        ASSERT_TRUE(ReadBundleFile(StorePath("case.html"), fast));
        ASSERT_TRUE(ReadBundleFileByLines(StorePath("case.html"), byLines));
        // The sizes are asserted, not just expected, because the loops below index the other list
        // by the same position.
        ASSERT_EQ(fast.size(), byLines.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].name, byLines[i].name);
            EXPECT_EQ(fast[i].page, byLines[i].page);
        }
        // Two readers could agree on the same wrong answer, so the result is also held against the
        // records written out by hand.
        ASSERT_EQ(fast.size(), c.expected.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].name, c.expected[i].name);
            EXPECT_EQ(fast[i].page, c.expected[i].page);
        }
    }
    std::vector<BundleRecord> none;
    // A missing file returns false, unlike an empty one, which returns true with no records. The
    // caller's list stays empty.
    EXPECT_FALSE(ReadBundleFile(StorePath("missing.html"), none));
    EXPECT_TRUE(none.empty());
}

// A long page whose lines straddle the reader's blocks reads the same both ways.
TEST_F(ContentStoreTest, BundleReaders_LargeMixedLineEnds_Agree) {
    String text;
    const char16_t* ends[] = {u"\n", u"\r\n", u"\r", u"\r\r\n"};
    for (int r = 0; r < 40; ++r) {
        text += u"<!-- ITEM:Get-R" + Wide(std::to_string(r)) + u" -->\n";
        for (int line = 0; line < 200; ++line) {
            text += String(static_cast<std::size_t>((line * 37 + r) % 1500), u'x');
            text += ends[(line + r) % 4];
        }
        // Records 6, 13, 20, 27 and 34 get no end line, so each swallows the item line and the
        // text of the record after it. The 40 item lines thus make 35 records.
        if (r % 7 != 6) text += u"<!-- END ITEM:x -->\n";
    }
    Put("PowerShell/large.html", Utf16LeWithMark(text));
    std::vector<BundleRecord> fast;
    std::vector<BundleRecord> byLines;
    ASSERT_TRUE(ReadBundleFile(StorePath("large.html"), fast));
    ASSERT_TRUE(ReadBundleFileByLines(StorePath("large.html"), byLines));
    ASSERT_EQ(fast.size(), byLines.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].name, byLines[i].name);
        // Compared as a truth value, so that a mismatch names the record and does not print two
        // pages of over 100,000 units each.
        EXPECT_TRUE(fast[i].page == byLines[i].page) << "record " << i;
    }
}

// The item list has its own line rules: LF and CR LF end a line, but a CR alone stays in the name,
// where the bundle readers would break the line. A closing line end adds no empty name, while an
// empty line in the middle is kept as one.
TEST_F(ContentStoreTest, ItemListReader_TextModeLines) {
    struct Case {
        const char* what;
        std::string bytes;
        StringArray expected;
    } cases[] = {
        {"CR LF", "Get-A\r\nB\r\n", {u"Get-A", u"B"}},
        {"LF and a last line without end", "Get-A\nB", {u"Get-A", u"B"}},
        {"empty line kept", "Get-A\r\n\r\nB\r\n", {u"Get-A", u"", u"B"}},
        {"CR only stays inside one line", "Get-A\rB\rC", {u"Get-A\rB\rC"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("PowerShell/case.index", c.bytes);
        StringArray names;
        ASSERT_TRUE(ReadItemListFile(StorePath("case.index"), names));
        EXPECT_EQ(names, c.expected);
    }
    StringArray names;
    EXPECT_FALSE(ReadItemListFile(StorePath("missing.index"), names));
}

// Records of the replaced bundle whose names this write does not convert are kept, byte for
// byte, first and in stored order; the converted items follow, a name converted again with
// its new page.
TEST_F(ContentStoreTest, Writer_KeepsRecordsOfTheReplacedBundleNotConvertedAgain) {
    // The CR LF inside this page shows whether kept records are copied as stored. The readers turn
    // line ends into LF, so a page carried over through them would come back changed.
    const String pageA = u"<p>A</p>\r\nwith CR LF\n";
    const String pageB = u"<p>B</p>";
    const String pageC = u"C\n\n";
    ASSERT_TRUE(WriteBundle("M", {u"Get-A", u"Get-B", u"Get-C"}, {pageA, pageB, pageC}));

    // Get-C is converted again, so its stored record is dropped and not kept in third place; it
    // returns after Get-D, in the order of this call. Get-A and Get-B stay in front.
    ASSERT_TRUE(WriteBundle("M", {u"Get-D", u"Get-C"}, {u"D", u"C2"}));
    EXPECT_EQ(ReadBytes(m_Store / "M.index"), "Get-A\r\nGet-B\r\nGet-D\r\nGet-C\r\n");
    EXPECT_EQ(ReadBytes(m_Store / "M.html"),
              Utf16LeWithMark(u"<!-- ITEM:Get-A -->\n" + pageA +
                              u"\n<!-- END ITEM:Get-A -->\n"
                              u"<!-- ITEM:Get-B -->\n<p>B</p>\n<!-- END ITEM:Get-B -->\n"
                              u"<!-- ITEM:Get-D -->\nD\n<!-- END ITEM:Get-D -->\n"
                              u"<!-- ITEM:Get-C -->\nC2\n<!-- END ITEM:Get-C -->\n"));

    // Writing the same name again and again, or nothing, neither grows nor loses a page.
    const std::string before = ReadBytes(m_Store / "M.html");
    // The reader gives one LF more than was written, so carrying records over through it would
    // lengthen each kept page with every import. Six more writes make such growth visible. Get-E
    // replaces itself at the end, so the earlier bytes must remain an exact prefix.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteBundle("M", {u"Get-E"}, {u"E"}));
        ASSERT_TRUE(WriteBundle("M", {}, {}));
    }
    const std::string after = ReadBytes(m_Store / "M.html");
    EXPECT_EQ(after.substr(0, before.size()), before);
    m_Manager->Init();
    StringArray commands;
    m_Manager->GetCmdLets(commands);
    EXPECT_EQ(commands, (StringArray{u"Get-A", u"Get-B", u"Get-D", u"Get-C", u"Get-E"}));
    // The stored page ends in LF and the writer added another, hence the two LFs at the end; the
    // CR LF inside is turned into LF only on reading.
    EXPECT_EQ(m_Manager->GetHelp(2, u"Get-A"), u"<p>A</p>\nwith CR LF\n\n");
    EXPECT_EQ(m_Manager->GetHelp(2, u"Get-E"), u"E\n");
}

TEST_F(ContentStoreTest, Writer_NothingConverted_LeavesFilesUntouched) {
    ASSERT_TRUE(WriteBundle("N", {u"Get-A"}, {u"a"}));
    const auto stamp = std::filesystem::last_write_time(m_Store / "N.html");
    // The pause lets the clock move on, so that a rewrite with the same bytes would still show as
    // a new time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WriteBundle("N", {}, {}));
    EXPECT_EQ(std::filesystem::last_write_time(m_Store / "N.html"), stamp);
    EXPECT_EQ(FileMap("N.html"), 1);

    // A missing item list is written again, from the kept records.
    std::filesystem::remove(m_Store / "N.index");
    // Nothing is converted here either, but the files are not complete, so the untouched case does
    // not apply: the names come from the records in the bundle.
    ASSERT_TRUE(WriteBundle("N", {}, {}));
    EXPECT_EQ(ReadBytes(m_Store / "N.index"), "Get-A\r\n");
}

// A bundle that is no regular file, or larger than a bundle can be, reads as no bundle (an
// endless device is not read at all), and the writer refuses to replace one it cannot read.
TEST_F(ContentStoreTest, BundleReaders_DeviceOrHugeFile_ReadsAsNone_WriterKeepsIt) {
    // The make function puts the odd file in place and returns false where the system cannot
    // create it. A false writerRefuses means only that the writer is not tried in that row.
    struct Case {
        const char* what;
        std::function<bool(const std::filesystem::path&)> make;
        bool writerRefuses;
    };
    const Case cases[] = {
#if !defined(_WIN32)
        {"a link to an endless device",
         [](const std::filesystem::path& path) {
             std::error_code error;
             std::filesystem::create_symlink("/dev/zero", path, error);
             return !error;
         },
         false},
#endif
        {"a sparse file past the bound",
         [](const std::filesystem::path& path) {
             test_support::WriteBytes(path, "\xFF\xFE");
             std::error_code error;
             // Growing the file by its size alone writes no data, so a file two bytes past the
             // bound costs little disk space where sparse files are supported.
             std::filesystem::resize_file(path, kMaxBundleFileBytes + 2, error);
             return !error;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path bundle = m_Store / "Big.html";
        ASSERT_TRUE(WriteBundle("Big", {u"Get-B"}, {u"b"}));
        // The good bundle has to go first, since a link cannot be created over an existing name.
        // Its item list stays, so Init still finds Get-B named there but has no page for it.
        std::filesystem::remove(bundle);
        if (!c.make(bundle)) continue;  // the file system cannot hold it
        std::vector<BundleRecord> records;
        EXPECT_FALSE(ReadBundleFile(WidePath(bundle), records));
        EXPECT_TRUE(records.empty());
        m_Manager->Init();  // returns: nothing unbounded is read
        EXPECT_EQ(m_Manager->GetHelp(2, u"Get-B"), String());
        if (c.writerRefuses) {
            // A write keeps the old records it does not convert, and it cannot do so for a bundle
            // it cannot read. Replacing the file would lose them, so the call fails, and the
            // unchanged size shows that the file was left alone.
            EXPECT_FALSE(WriteBundle("Big", {u"Get-B"}, {u"b"}));
            EXPECT_EQ(std::filesystem::file_size(bundle), kMaxBundleFileBytes + 2);
        }
        // This removes the link itself and not the device it points to, and lets the next row
        // write its good bundle without being refused.
        std::filesystem::remove(bundle);
    }
}

}  // namespace
}  // namespace pshelp
