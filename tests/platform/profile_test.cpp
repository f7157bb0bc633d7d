// profile_test.cpp: reading and writing profile (INI) files.
#include <gtest/gtest.h>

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

using test_support::TempFolder;
using test_support::Utf16BeWithMark;
using test_support::Utf16LeWithMark;

// FILEMAP occurs twice and idmap has blanks inside its brackets; the cases below rely on both. The
// commented lines contain an equals sign, so a reader that splits at it without looking for the
// semicolon first would find keys there.
const char kSample[] =
    "; a comment=not a key\r\n"
    "top=before any section\r\n"
    "[FILEMAP]\r\n"
    "  Core.dll-Help.html  =  1  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mismatched=\"x'\r\n"
    "Lone=\"\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "a=b=c\r\n"
    "; hidden=1\r\n"
    "[ idmap ]\r\n"
    "1=Core.dll-Help.html\r\n"
    "2 = Other.html\r\n"
    "[FILEMAP]\r\n"
    "Later=in a second section of the same name\r\n";

TEST(Profile, ReadMatchesTrimsAndStripsQuotes) {
    TempFolder dir;
    dir.Write("index.idx", kSample);
    const String file = dir.Wide("index.idx");
    // A value loses its outer blanks first and then one pair of matching quotes, so Quoted keeps
    // the blanks inside them. Mismatched quotes stay, and so does a lone one, which is no pair. A
    // line splits at its first equals sign: a=b=c gives b=c. A key without a value, or even
    // without an equals sign, counts as present and reads as empty, not as the default.
    struct Case {
        String section, key, value;
    } cases[] = {
        {u"FILEMAP", u"Core.dll-Help.html", u"1"},
        {u"filemap", u"CORE.DLL-HELP.HTML", u"1"},
        {u"FILEMAP", u"Quoted", u"  spaced  "},
        {u"FILEMAP", u"Single", u"x"},
        {u"FILEMAP", u"Mismatched", u"\"x'"},
        {u"FILEMAP", u"Lone", u"\""},
        {u"FILEMAP", u"Empty", u""},
        {u"FILEMAP", u"NoEquals", u""},
        {u"FILEMAP", u"a", u"b=c"},
        {u"FILEMAP", u"; hidden", u"<default>"},
        {u"FILEMAP", u"Later", u"in a second section of the same name"},
        {u"IDMAP", u"1", u"Core.dll-Help.html"},
        {u"IDMAP", u"2", u"Other.html"},
        {u"IDMAP", u"3", u"<default>"},
        {u"IDMAP", u"Core.dll-Help.html", u"<default>"},  // keys belong to their section
        {u"", u"top", u"<default>"},
        {u"Absent", u"1", u"<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::Utf16ToUtf8(c.section + u"/" + c.key));
        // Section and key match without regard to case, and a key missing from the first FILEMAP
        // section is still found in the second.
        EXPECT_EQ(ReadProfileString(c.section, c.key, u"<default>", file), c.value);
        // Several keys at once give what each gives alone.
        const StringArray keys{c.key, u"1", c.key};
        const StringArray expected{c.value, ReadProfileString(c.section, u"1", u"<default>", file),
                                   c.value};
        EXPECT_EQ(ReadProfileStrings(c.section, keys, u"<default>", file), expected);
    }
    // The default loses its trailing blanks too, and a missing file reads like a missing key.
    EXPECT_EQ(ReadProfileString(u"X", u"Y", u"def  ", dir.Wide("absent.idx")), u"def");
    EXPECT_EQ(ReadProfileStrings(u"X", {u"Y", u"Z"}, u"def  ", dir.Wide("absent.idx")),
              (StringArray{u"def", u"def"}));
    // No keys give no values, even though the section exists.
    EXPECT_TRUE(ReadProfileStrings(u"IDMAP", {}, u"", file).empty());
}

TEST(Profile, ValuesAreCutAt259Characters) {
    TempFolder dir;
    // One value past the limit and one exactly at it: 300 characters come back as 259, while 259
    // come back whole.
    const std::string longValue(300, 'v');
    dir.Write("x.ini", "[S]\nlong=" + longValue + "\nexact=" + std::string(259, 'e') + "\n");
    EXPECT_EQ(ReadProfileString(u"S", u"long", u"", dir.Wide("x.ini")), String(259, u'v'));
    EXPECT_EQ(ReadProfileString(u"S", u"exact", u"", dir.Wide("x.ini")), String(259, u'e'));
}

TEST(Profile, ReadInt) {
    TempFolder dir;
    dir.Write("x.ini",
              "[S]\nplain=42\nblanks=   7 \nneg=-12\nplus=+3\ntrail=15abc\nword=abc\nempty=\n"
              "quoted=\"9\"\nhex=0x10\nbig=4294967297\n");
    // Digits are read up to the first other character, so 15abc gives 15 and 0x10 gives 0. Text
    // without leading digits gives 0, but an empty value gives the default -1, as an absent key
    // does. A number too big for 32 bits wraps: 4294967297 is 2^32 + 1 and reads as 1.
    struct Case {
        String key;
        int value;
    } cases[] = {
        {u"plain", 42}, {u"blanks", 7}, {u"neg", -12}, {u"plus", 3}, {u"trail", 15},  {u"word", 0},
        {u"empty", -1}, {u"quoted", 9}, {u"hex", 0},   {u"big", 1},  {u"absent", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadProfileInt(u"S", c.key, -1, dir.Wide("x.ini")), c.value)
            << text::Utf16ToUtf8(c.key);
}

TEST(Profile, WriteReplacesInPlaceAppendsToSectionOrAddsSection) {
    // Where a new line lands depends on what is there already. An existing key is rewritten where
    // it stands, keeping its spelling but losing the blanks around it and the equals sign. A new
    // key goes after the last non-blank line of its section, so the empty line before the next
    // section stays a separator. With two sections of one name, a key found in the second is
    // replaced there and not added to the first. An empty file has no line ends to copy and gets
    // CRLF.
    struct Case {
        const char* what;
        std::string before;
        String section, key, value;
        std::string after;
    } cases[] = {
        {"replace in place, key keeps its spelling", "[A]\r\n x = 1 \r\ny=2\r\n", u"a", u"X", u"9",
         "[A]\r\nx=9\r\ny=2\r\n"},
        {"append after the section's last non-blank line",
         "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\nz=3\r\n", u"A", u"y", u"2",
         "[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        {"append to an empty section", "[A]\r\n[B]\r\n", u"A", u"k", u"v", "[A]\r\nk=v\r\n[B]\r\n"},
        {"new section at the end", "[A]\r\nx=1\r\n", u"B", u"k", u"v",
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section after a last line without line end", "[A]\r\nx=1", u"B", u"k", u"v",
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"append after a last line without line end", "[A]\r\nx=1", u"A", u"k", u"v",
         "[A]\r\nx=1\r\nk=v\r\n"},
        {"the file's LF line ends are kept", "[A]\nx=1\n", u"A", u"k", u"v", "[A]\nx=1\nk=v\n"},
        {"a commented key is not replaced", "[A]\r\n;k=old\r\n", u"A", u"k", u"v",
         "[A]\r\n;k=old\r\nk=v\r\n"},
        {"the first of two sections of one name", "[A]\r\nx=1\r\n[A]\r\ny=2\r\n", u"A", u"y", u"3",
         "[A]\r\nx=1\r\n[A]\r\ny=3\r\n"},
        {"empty file", "", u"A", u"k", u"v", "[A]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.Write("x.ini", c.before);
        // A fresh folder and file per case keep one case's result out of the next.
        EXPECT_TRUE(WriteProfileValue(c.section, c.key, c.value, dir.Wide("x.ini")));
        EXPECT_EQ(dir.Read("x.ini"), c.after);
        // Reading with the names as given in the case, X for a line spelled x, must find the value
        // just written.
        EXPECT_EQ(ReadProfileString(c.section, c.key, u"", dir.Wide("x.ini")), c.value);
    }
}

TEST(Profile, FileKeepsItsEncoding) {
    // The same character is written to each file, and its bytes show which encoding was picked: C3
    // A9 in UTF-8, the single byte E9 in an 8-bit file. Without a mark the content decides: E2 82
    // AC is valid UTF-8, a lone 80 is not, so that file counts as 8-bit.
    struct Case {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"UTF-16LE with mark", Utf16LeWithMark(u"[A]\r\nx=1\r\n"),
         Utf16LeWithMark(u"[A]\r\nx=1\r\nk=\u00e9\r\n")},
        {"UTF-16BE with mark", Utf16BeWithMark(u"[A]\r\nx=1\r\n"),
         Utf16BeWithMark(u"[A]\r\nx=1\r\nk=\u00e9\r\n")},
        {"UTF-8 with mark", "\xEF\xBB\xBF[A]\r\nx=1\r\n",
         "\xEF\xBB\xBF[A]\r\nx=1\r\nk=\xC3\xA9\r\n"},
        {"UTF-8 without mark", "[A]\r\nx=\xE2\x82\xAC\r\n",
         "[A]\r\nx=\xE2\x82\xAC\r\nk=\xC3\xA9\r\n"},
        {"8-bit", "[A]\r\nx=\x80\r\n", "[A]\r\nx=\x80\r\nk=\xE9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.Write("x.ini", c.before);
        EXPECT_TRUE(WriteProfileValue(u"A", u"k", u"\u00e9", dir.Wide("x.ini")));
        EXPECT_EQ(dir.Read("x.ini"), c.after);
        EXPECT_EQ(ReadProfileString(u"A", u"k", u"", dir.Wide("x.ini")), u"\u00e9");
        // The old value must decode to one character, be it stored as one byte, two or three.
        // Three characters here would mean that the UTF-8 file was read as 8-bit.
        EXPECT_EQ(ReadProfileString(u"a", u"X", u"", dir.Wide("x.ini")).size(), 1u);
    }
}

TEST(Profile, NewFileIsUtf16LeWithMark) {
    TempFolder dir;
    const String file = dir.Wide("PowerShellIndex.idx");
    ASSERT_TRUE(WriteProfileValue(u"IDMAP", u"1", u"Core.html", file));
    // The second write finds the file made by the first and must add a section in the same
    // encoding, without a second mark.
    ASSERT_TRUE(WriteProfileValue(u"FILEMAP", u"Core.html", u"1", file));
    EXPECT_EQ(dir.Read("PowerShellIndex.idx"),
              Utf16LeWithMark(u"[IDMAP]\r\n1=Core.html\r\n[FILEMAP]\r\nCore.html=1\r\n"));
    // No temporary file is left behind.
    EXPECT_EQ(ListDirectory(dir.Wide(), u"*").size(), 3u);
}

TEST(Profile, RewrittenFileKeepsItsMode) {
    if (!test_support::HasPermissionBits()) GTEST_SKIP() << test_support::kNoPermissionBits;
    namespace fs = std::filesystem;
    TempFolder dir;
    const String file = dir.Wide("PowerShellIndex.idx");
    ASSERT_TRUE(WriteProfileValue(u"IDMAP", u"1", u"Core.html", file));
    // Mode 0640, set between the two writes, so the second one has to carry it over to the
    // rewritten file.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.Path("PowerShellIndex.idx"), mode);
    ASSERT_TRUE(WriteProfileValue(u"IDMAP", u"2", u"Other.html", file));
    EXPECT_EQ(fs::status(dir.Path("PowerShellIndex.idx")).permissions() & fs::perms::all, mode);
    // The folder itself, its parent and the index: a count of 4 would mean a leftover temporary
    // file.
    EXPECT_EQ(ListDirectory(dir.Wide(), u"*").size(), 3u);
}

TEST(Profile, BatchWriteEndsAsSingleWritesInOneReplacement) {
    TempFolder dir;
    const String file = dir.Wide("x.idx");
    dir.Write("x.idx", "[FILEMAP]\r\nOld.html=1\r\n");
    // Entries take effect in order, so the second value for key 2 replaces the first. FILEMAP
    // exists and gets its line there; IDMAP is new and goes to the end, though it comes first in
    // the batch.
    ASSERT_TRUE(WriteProfileValues({{u"IDMAP", u"2", u"Core.html"},
                                    {u"FILEMAP", u"Core.html", u"2"},
                                    {u"IDMAP", u"2", u"Core2.html"}},
                                   file));
    EXPECT_EQ(dir.Read("x.idx"),
              "[FILEMAP]\r\nOld.html=1\r\nCore.html=2\r\n[IDMAP]\r\n2=Core2.html\r\n");
    EXPECT_EQ(ReadProfileString(u"IDMAP", u"2", u"", file), u"Core2.html");
    EXPECT_EQ(ListDirectory(dir.Wide(), u"*").size(), 3u);  // with . and .., no temporary file
    // An entry with a line break is left out; the others are written.
    EXPECT_FALSE(WriteProfileValues({{u"A", u"k", u"v\n[B]"}, {u"A", u"j", u"w"}}, file));
    EXPECT_EQ(ReadProfileString(u"A", u"j", u"", file), u"w");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"none", file), u"none");
    // The missing folder is not created for the file.
    EXPECT_FALSE(WriteProfileValues({{u"A", u"k", u"v"}}, dir.Wide("absent/x.idx")));
}

TEST(Profile, DeleteKeyRemovesItsLine) {
    TempFolder dir;
    dir.Write("x.ini", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n");
    // The names match without regard to case, and the x in section B stays, since a key belongs to
    // its section.
    EXPECT_TRUE(DeleteProfileKey(u"a", u"X", dir.Wide("x.ini")));
    EXPECT_EQ(dir.Read("x.ini"), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
    // Deleting what is not there succeeds and leaves the bytes as they were.
    EXPECT_TRUE(DeleteProfileKey(u"A", u"absent", dir.Wide("x.ini")));
    EXPECT_EQ(dir.Read("x.ini"), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
    // A missing file holds no such key, so this succeeds too, and must not create the file.
    EXPECT_TRUE(DeleteProfileKey(u"A", u"x", dir.Wide("absent.ini")));
    EXPECT_FALSE(FileExists(dir.Wide("absent.ini")));
}

TEST(Profile, ChangesByOtherWritersAreSeenAtOnce) {
    // Same size, same file, rewritten in place right after a read and after a write: file
    // times alone cannot tell these versions apart.
    TempFolder dir;
    const String file = dir.Wide("x.ini");
    dir.Write("x.ini", "[A]\r\nk=1\r\n");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"1");
    dir.Write("x.ini", "[A]\r\nk=2\r\n");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"2");
    // Puts this process's own version in place just before another writer changes it, so a
    // remembered copy of k=3 would be the wrong answer below.
    ASSERT_TRUE(WriteProfileValue(u"A", u"k", u"3", file));
    dir.Write("x.ini", "[A]\r\nk=4\r\n");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"4");
    // The write must start from the bytes now in the file. Built on the remembered k=3, it would
    // undo the other writer's k=4.
    ASSERT_TRUE(WriteProfileValue(u"A", u"j", u"5", file));
    EXPECT_EQ(dir.Read("x.ini"), "[A]\r\nk=4\r\nj=5\r\n");
    // Once the file is gone, nothing remembered from it may answer; the default does.
    ASSERT_TRUE(std::filesystem::remove(dir.Path("x.ini")));
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"gone", file), u"gone");
}

TEST(Profile, WriteFailures) {
    TempFolder dir;
    // A line break would inject lines of its own into the file.
    dir.Write("x.ini", "[A]\r\nx=1\r\n");
    // Written as it stands, this value would end its line and open a section B. The next two calls
    // try the same through the key and the section name.
    EXPECT_FALSE(WriteProfileValue(u"A", u"k", u"v\r\n[B]", dir.Wide("x.ini")));
    EXPECT_FALSE(WriteProfileValue(u"A", u"k\n", u"v", dir.Wide("x.ini")));
    EXPECT_FALSE(WriteProfileValue(u"A]\n", u"k", u"v", dir.Wide("x.ini")));
    // Refused entries leave the file byte for byte as it was.
    EXPECT_EQ(dir.Read("x.ini"), "[A]\r\nx=1\r\n");
    EXPECT_FALSE(WriteProfileValue(u"A", u"k", u"v", dir.Wide("absent/x.ini")));
}

}  // namespace
}  // namespace platform
}  // namespace pshelp

namespace pshelp {
namespace platform {
namespace {

// A profile file that is no regular file within the bound reads as absent at once, and a
// write leaves it in place with a reason that names no missing permission.
TEST(Profile, OddFile_ReadsAsAbsent_WriteRefusedAndTheFileLeft) {
    TempFolder dir;
    // The name in what also gives the file its stem and picks how it is made below; special marks
    // the kinds that not every system can make.
    struct Case {
        const char* what;
        bool special;
        FileFailure failure;
    } cases[] = {
        {"folder", false, FileFailure::FolderInTheWay},
        {"sparse", false, FileFailure::Other},
        {"pipe", true, FileFailure::Other},
        {"zero", true, FileFailure::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves on to the next case instead of skipping the test, so the results for the folder
        // and the sparse file still count.
        if (c.special && !test_support::HasSpecialFiles()) continue;
        const std::filesystem::path path = dir.Path(std::string(c.what) + ".ini");
        if (std::string(c.what) == "folder") {
            std::filesystem::create_directory(path);
        } else if (std::string(c.what) == "sparse") {
            // The file starts with the very key that is read below, so getting the default shows
            // that the size of 3 GiB ruled it out, not a missing entry.
            test_support::WriteBytes(path, "[s]\r\nk=v\r\n");
            std::filesystem::resize_file(path, 3ull << 30);
        } else if (std::string(c.what) == "pipe") {
            ASSERT_TRUE(test_support::MakeNamedPipe(path));
        } else {
            // A link to a device: the path exists, but reading it would not come to an end.
            std::filesystem::create_symlink("/dev/zero", path);
        }
        const String file = test_support::WidePath(path);
        // A default that differs from v and from an empty value tells absent apart from read.
        EXPECT_EQ(text::Utf16ToUtf8(ReadProfileString(u"s", u"k", u"none", file)), "none");
        // Clears the reason left by an earlier call or case, so the one checked below comes from
        // this write.
        SetLastFileFailure(FileFailure::None);
        EXPECT_FALSE(WriteProfileValue(u"s", u"k", u"w", file));
        // A folder has a reason of its own; the other kinds share the general one.
        EXPECT_EQ(LastFileFailure(), c.failure);
        // The odd file is still there, not replaced by a written one.
        if (std::string(c.what) == "sparse")
            EXPECT_EQ(std::filesystem::file_size(path), 3ull << 30);
        else
            EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    }
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
