// directory_test.cpp: listing order, attributes, vanished and unreadable entries, and the
// local-calendar conversion of file times.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <filesystem>

#include "platform/platform.h"
#include "support/environment.h"
#include "support/file_system.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnvironment;
using test_support::TempFolder;

// Keeps the order of the listing and does not sort, so comparing the result checks the order as
// well as the names.
StringArray Names(const std::vector<DirectoryEntry>& entries) {
    StringArray names;
    for (const DirectoryEntry& e : entries) names.push_back(e.name);
    return names;
}

// The entry named `name`; null when there is none.
const DirectoryEntry* Find(const std::vector<DirectoryEntry>& entries, const String& name) {
    for (const DirectoryEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// One wanted listing entry. The size is signed, unlike the listing's own, to leave room for the -1
// mark.
struct Expected {
    String name;
    std::uint32_t attributes;
    std::int64_t size;  // -1: not compared (the size of a link)
};

// Each row's entry is in the listing with the row's attributes and size.
void ExpectEntries(const std::vector<DirectoryEntry>& entries, const std::vector<Expected>& rows) {
    for (const Expected& row : rows) {
        SCOPED_TRACE(text::Utf16ToUtf8(row.name));
        const DirectoryEntry* found = Find(entries, row.name);
        // A missing entry ends this helper and skips its remaining rows, but the calling test goes
        // on.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->attributes, row.attributes);
        // The sign is tested before the cast, because -1 would turn into a huge unsigned size.
        if (row.size >= 0) {
            EXPECT_EQ(found->size, static_cast<std::uint64_t>(row.size));
        }
    }
}

// Letters compare as upper case: "_" (5F) comes after "S" (53), so "_z.txt" follows "sub",
// although "_" is below a lower-case "s" (73). B.TXT and b.txt are equal that way, and the code
// units then decide: "B" (42) goes before "b" (62).
TEST(Directory, ListsInCaseInsensitiveOrderWithOrdinalTiebreak) {
    TempFolder dir;
    // Two names that differ only in case are two files where the system keeps them apart.
    const bool twoInCase = test_support::HasCaseSensitiveNames();
    for (const char* name : {"b.txt", "B.TXT", "a.txt", "_z.txt", "C.txt", ".a", "sub"}) {
        if (std::string(name) == "sub")
            ASSERT_TRUE(fs::create_directory(dir.Path(name)));
        else if (twoInCase || std::string(name) != "B.TXT")
            dir.Write(name, "x");
    }
    StringArray all = {u".",     u"..",    u".a",  u"a.txt", u"B.TXT",
                       u"b.txt", u"C.txt", u"sub", u"_z.txt"};
    StringArray txt = {u"a.txt", u"B.TXT", u"b.txt", u"C.txt", u"_z.txt"};
    // Without case-sensitive names B.TXT was not written, as it would have landed in b.txt, so the
    // expected lists drop it too.
    if (!twoInCase) {
        all.erase(std::find(all.begin(), all.end(), u"B.TXT"));
        txt.erase(std::find(txt.begin(), txt.end(), u"B.TXT"));
    }
    EXPECT_EQ(Names(ListDirectory(dir.Wide(), u"*")), all);
    // The mask ignores case as well, and unlike "*" it brings neither "." nor "..".
    EXPECT_EQ(Names(ListDirectory(dir.Wide(), u"*.TXT")), txt);
    // A folder given with backslashes is found as well.
    String backslashed = dir.Wide();
    // On POSIX a backslash is an ordinary character in a name, so the lookup has to translate it
    // to find the folder.
    std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
    EXPECT_EQ(ListDirectory(backslashed, u"a.txt").size(), 1u);
    // And one given with slashes.
    String slashed = dir.Wide();
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    EXPECT_EQ(ListDirectory(slashed, u"a.txt").size(), 1u);
}

TEST(Directory, SeveralMasksFromOneListing_EachAsItsOwnListing) {
    TempFolder dir;
    for (const char* name : {"about_b.html", "About_A.HTML", "m.map", "x.txt"})
        dir.Write(name, "x");
    ASSERT_TRUE(fs::create_directory(dir.Path("about_dir.html")));
    const StringArray masks = {u"about*.html", u"*.map", u"*", u"none*"};
    // The result runs parallel to the masks: lists[i] belongs to masks[i]. An entry may appear in
    // several lists, as m.map does under "*.map" and "*".
    const std::vector<std::vector<DirectoryEntry>> lists = ListDirectoryMasks(dir.Wide(), masks);
    ASSERT_EQ(lists.size(), masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<DirectoryEntry> alone = ListDirectory(dir.Wide(), masks[i]);
        EXPECT_EQ(Names(lists[i]), Names(alone));
        // The sizes must agree before the inner loop, which takes its bound from one list and
        // indexes both.
        ASSERT_EQ(lists[i].size(), alone.size());
        for (std::size_t j = 0; j < alone.size(); ++j)
            EXPECT_EQ(lists[i][j].attributes, alone[j].attributes);
    }
    EXPECT_EQ(Names(lists[0]), (StringArray{u"About_A.HTML", u"about_b.html", u"about_dir.html"}));
    // An absent folder still gives one list per mask, so callers may index the result without
    // checking the folder first.
    EXPECT_EQ(ListDirectoryMasks(dir.Wide("absent"), masks).size(), masks.size());
}

TEST(Directory, AttributesSizesAndTimes) {
    TempFolder dir;
    dir.Write("file.txt", "12345");
    dir.Write("ro.txt", "");
    // The write permission is taken away after the file is written, since writing would fail
    // afterwards. The listing then shows read-only in place of the normal attribute, not beside
    // it.
    fs::permissions(dir.Path("ro.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(fs::create_directory(dir.Path("folder")));
    // The times are set after the content, because a later write would change them. Two different
    // values make swapped access and write times show up.
    ASSERT_TRUE(test_support::SetFileTimes(dir.Path("file.txt"), 1000000000, 1200000000));

    const std::vector<DirectoryEntry> entries = ListDirectory(dir.Wide(), u"*");
    ExpectEntries(entries, {
                               {u"file.txt", kAttributeNormal, 5},
                               {u"ro.txt", kAttributeReadOnly, 0},
                               {u"folder", kAttributeDirectory, 0},
                           });
    const DirectoryEntry* file = Find(entries, u"file.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->accessed, 1000000000);
    EXPECT_EQ(file->written, 1200000000);
    // Made just now; Wine gives the last write time as the creation time.
    EXPECT_GE(file->created, 1200000000);
}

// A link to a folder carries the folder attribute along with the reparse mark. A dangling link has
// no target to examine, yet it must stay in the listing, with the reparse mark alone.
TEST(Directory, SymbolicLinksAreReparsePoints) {
    if (!test_support::HasSymbolicLinks()) GTEST_SKIP() << test_support::kNoSymbolicLinks;
    TempFolder dir;
    ASSERT_TRUE(fs::create_directory(dir.Path("folder")));
    fs::create_directory_symlink(dir.Path("folder"), dir.Path("link"));
    fs::create_symlink(dir.Path("missing"), dir.Path("dangling"));
    ExpectEntries(ListDirectory(dir.Wide(), u"*"),
                  {
                      {u"link", kAttributeDirectory | kAttributeReparsePoint, -1},
                      {u"dangling", kAttributeReparsePoint, -1},
                  });
}

TEST(Directory, MissingOrUnreadableFolderGivesNothing) {
    TempFolder dir;
    EXPECT_TRUE(ListDirectory(dir.Wide("absent"), u"*").empty());
    dir.Write("plain", "x");
    EXPECT_TRUE(ListDirectory(dir.Wide("plain"), u"*").empty());
    // The checks above need no permissions and run everywhere. The rest is meaningless for a
    // process that permissions do not stop, such as one run by root.
    if (!test_support::PermissionsBind()) GTEST_SKIP() << test_support::kPermissionsDoNotBind;
    ASSERT_TRUE(fs::create_directory(dir.Path("locked")));
    fs::permissions(dir.Path("locked"), fs::perms::none);
    EXPECT_TRUE(ListDirectory(dir.Wide("locked"), u"*").empty());
    fs::permissions(dir.Path("locked"), fs::perms::owner_all);
}

TEST(Directory, EntriesThatCannotBeExaminedAreLeftOut) {
    // A folder that may be read but not searched: names come back, but no entry can be
    // examined, as when every entry vanishes between reading the folder and examining it.
    if (!test_support::PermissionsBind()) GTEST_SKIP() << test_support::kPermissionsDoNotBind;
    TempFolder dir;
    ASSERT_TRUE(fs::create_directory(dir.Path("names")));
    dir.Write("names/a.txt", "x");
    // Read permission gives the names, but looking at an entry needs the search (execute)
    // permission, which is withheld here.
    fs::permissions(dir.Path("names"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(ListDirectory(dir.Wide("names"), u"*.txt").empty());
    // Deleting a.txt needs write and search permission on its folder, so both are given back.
    fs::permissions(dir.Path("names"), fs::perms::owner_all);
}

// The local time zone `zone` (a TZ value) for as long as the object lives.
class LocalTimeZone {
  public:
    explicit LocalTimeZone(const char* zone) {
        // The C library keeps the zone it last read, so a change of TZ must be followed by tzset.
        m_Environment.Set("TZ", zone);
        ::tzset();
    }
    // The order matters: tzset has to read the restored value. Members are destroyed after this
    // body, so a restore left to them would come too late and later tests would keep this zone.
    ~LocalTimeZone() {
        m_Environment.Restore();
        ::tzset();
    }

  private:
    ScopedEnvironment m_Environment;
};

TEST(Directory, LocalCalendarSeconds) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows process takes its time zone from the system, not from TZ";
#endif
    // The result is the local clock reading counted as if it were UTC: five hours behind,
    // 1200000000 becomes 1199982000. The sign in a TZ value counts westward, so CET-1 is one hour
    // ahead and 0 becomes 3600. Times before 1900 give 0.
    struct Case {
        const char* zone;
        std::int64_t utc, local;
    } cases[] = {
        {"UTC0", 1200000000, 1200000000},
        {"EST5EDT,M3.2.0,M11.1.0", 1200000000, 1200000000 - 5 * 3600},  // January: standard
        {"EST5EDT,M3.2.0,M11.1.0", 1215000000, 1215000000 - 4 * 3600},  // July: daylight
        {"CET-1", 0, 3600},
        {"UTC0", -2208988800, -2208988800},  // 1900-01-01 00:00
        {"UTC0", -2208988801, 0},            // 1899: before 1900
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // A new object per row puts the old zone back before the next row sets its own.
        LocalTimeZone zone(c.zone);
        EXPECT_EQ(LocalCalendarSeconds(c.utc), c.local);
    }
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
