// help_archive_test.cpp: reading HelpContent archives in memory: what is refused (member paths
// that climb out, members and archives past the bounds, damaged zips and cabs), the names
// Save-Help gives archives and HelpInfo files, and the HelpInfo reader.
#include "import/help_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "import/help_info.h"
#include "support/archives.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::ZipOf;
namespace fs = std::filesystem;

// Reads zip and cab archives from byte strings and checks the status, the members and the error
// details that come back. Sound zips come from ZipOf, and the cab is a real file; damaged ones are
// made by changing bytes at known header offsets, with Le32 and PutLe32 for the numbers. Where a
// refusal is tested, the member list is in most cases checked to be empty too, so a caller cannot
// get half an archive. The last two tests need no archive: they cover file names and the HelpInfo
// reader.
ArchiveStatus Read(const std::string& bytes, HelpArchive& archive,
                   const ArchiveLimits& limits = ArchiveLimits()) {
    return ReadHelpArchive(bytes.data(), bytes.size(), archive, limits);
}

// Starts at the highest byte and shifts it up, so the bytes 00 00 00 40 give 0x40000000. The cast
// to unsigned char matters: a byte from 0x80 up could otherwise be negative and fill the upper
// bits with ones. The caller must make sure that four bytes are there.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The reverse of Le32. It overwrites four bytes in place and never changes the length, so the
// other offsets in the archive stay valid after a patch.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The members keep the order in which they were stored, and a folder in the name stays part of it,
// with its forward slash. An empty file is still a member. The size is asserted first because the
// lines after it index the list.
TEST(HelpArchive, ReadsZipMembersInOrder) {
    const std::string zip = ZipOf(
        {{"A-help.xml", "<helpItems/>"}, {"sub/about_X.help.txt", "TOPIC\n"}, {"empty.txt", ""}});
    HelpArchive archive;
    ASSERT_EQ(Read(zip, archive), ArchiveStatus::Read) << archive.error;
    ASSERT_EQ(archive.members.size(), 3u);
    EXPECT_EQ(archive.members[0].name, u"A-help.xml");
    EXPECT_EQ(archive.members[0].bytes, "<helpItems/>");
    EXPECT_EQ(archive.members[1].name, u"sub/about_X.help.txt");
    EXPECT_EQ(archive.members[2].bytes, "");
}

// A path is refused if it leads above its start, is absolute, or has a colon, be it a drive or a
// stream name. Both slashes separate segments, so a\..\..\X-help.xml climbs just like its forward
// form: one step in, two steps out. Two dots count only as a whole segment.
TEST(HelpArchive, MemberPathsThatClimbOut_AreRefused) {
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"X-help.xml", true},
        {"en-US/X-help.xml", true},
        {"..X-help.xml", true},  // dots in a name, not a segment
        {"a..b/X-help.xml", true},
        {"../X-help.xml", false},
        {"a/../../X-help.xml", false},
        {"a\\..\\..\\X-help.xml", false},
        {"..", false},
        {"/etc/X-help.xml", false},
        {"\\X-help.xml", false},
        {"C:/X-help.xml", false},
        {"C:X-help.xml", false},
        {"X-help.xml:stream", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsSafeMemberPath(c.path), c.safe);
        // The unsafe member comes after a sound one: nothing of the archive is handed out.
        HelpArchive archive;
        // The same path is tried again inside a real zip, which shows that the reader itself
        // applies the rule and not just the function tested above.
        const ArchiveStatus status =
            Read(ZipOf({{"Good-help.xml", "<helpItems/>"}, {c.path, "<helpItems/>"}}), archive);
        EXPECT_EQ(status, c.safe ? ArchiveStatus::Read : ArchiveStatus::UnsafePath);
        if (!c.safe) {
            EXPECT_TRUE(archive.members.empty());
            EXPECT_FALSE(archive.member.empty());
        }
    }
}

// The bounds are exclusive: with 1000 bytes allowed, 999 pass and 1000 are refused, and with a
// limit of four, three members pass. Two members of 999 bytes are each small enough but add up to
// 1998, past the total of 1500, so that case reaches the total bound alone.
TEST(HelpArchive, Bounds_RefuseAtTheBound) {
    ArchiveLimits limits;
    limits.memberBytes = 1000;
    limits.totalBytes = 1500;
    limits.members = 4;
    const std::string under(999, 'x');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> members;
        ArchiveStatus status;
    } cases[] = {
        {"a member under the bound", {{"a", under}}, ArchiveStatus::Read},
        {"a member at the bound", {{"a", under + "x"}}, ArchiveStatus::MemberTooLarge},
        {"members past the total", {{"a", under}, {"b", under}}, ArchiveStatus::TooLarge},
        {"three members", {{"a", ""}, {"b", ""}, {"c", ""}}, ArchiveStatus::Read},
        {"four members",
         {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}},
         ArchiveStatus::TooManyMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deflated, the bytes that count are those unpacked, not those stored.
        HelpArchive archive;
        EXPECT_EQ(Read(ZipOf(c.members), archive, limits), c.status) << archive.error;
        if (c.status != ArchiveStatus::Read) {
            EXPECT_TRUE(archive.members.empty());
        }
    }
}

// The default bounds: ten thousand members, and a member that declares 1 GiB (its header
// patched; its data is never unpacked).
TEST(HelpArchive, DefaultBounds_TenThousandMembersAndOneGiBDeclared) {
    std::vector<std::pair<std::string, std::string>> members;
    // With 9999 members the archive is one short of the bound; the one pushed afterwards makes it
    // 10000 and has to be refused. Empty, stored members keep this quick.
    for (int i = 0; i < 9999; ++i) members.push_back({"m" + std::to_string(i), ""});
    HelpArchive archive;
    EXPECT_EQ(Read(ZipOf(members, false), archive), ArchiveStatus::Read);
    members.push_back({"last", ""});
    EXPECT_EQ(Read(ZipOf(members, false), archive), ArchiveStatus::TooManyMembers);

    std::string zip = ZipOf({{"Big-help.xml", "<helpItems/>"}}, false);
    // A zip states the unpacked size twice: at offset 22 of the local header and at offset 24 of
    // the central directory entry. Both are patched so that the two agree and the size is the one
    // thing wrong.
    for (const auto& [signature, offset] : {std::make_pair(std::string("PK\x03\x04"), 22),
                                            std::make_pair(std::string("PK\x01\x02"), 24)}) {
        const std::size_t at = zip.find(signature);
        // Without this check a signature that is not found would make the patch write far outside
        // the string.
        ASSERT_NE(at, std::string::npos);
        // 0x40000000 is 1,073,741,824 bytes, exactly 1 GiB, which the default member bound already
        // refuses.
        PutLe32(zip, at + offset, 0x40000000u);
    }
    EXPECT_EQ(Read(zip, archive), ArchiveStatus::MemberTooLarge) << archive.error;
    EXPECT_EQ(archive.member, u"Big-help.xml");
}

TEST(HelpArchive, DamagedZips_AreRefusedWithTheReadersReason) {
    const std::string content = "<helpItems>" + std::string(4000, 'x') + "</helpItems>";
    // Stored without compression, so the XML can be found as plain text in the zip and changed
    // there.
    const std::string stored = ZipOf({{"A-help.xml", content}}, false);
    const std::string deflated = ZipOf({{"A-help.xml", content}});
    std::string badCrc = stored;
    // The tag is 11 characters long, so position 20 lies in the run of x. Flipping the lowest bit
    // turns one x into y: length and XML stay sound, and only the CRC can tell.
    badCrc[badCrc.find("<helpItems>") + 20] ^= 1;
    // The deflated data starts after the local header, its name and its extra field.
    std::string badDeflate = deflated;
    // The fixed part of a local header has 30 bytes, with the name length at 26 and the extra
    // length at 28. Reading only the low byte of each is enough while both are below 256. The name
    // here has 10 characters, so without an extra field the data starts at 40.
    const std::size_t data =
        30 + static_cast<unsigned char>(deflated[26]) + static_cast<unsigned char>(deflated[28]);
    badDeflate[data + 4] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a content byte changed (CRC)", badCrc},
        {"compressed data changed", badDeflate},
        {"truncated", deflated.substr(0, deflated.size() / 2)},
        {"no archive", "<helpItems/>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelpArchive archive;
        EXPECT_EQ(Read(c.bytes, archive), ArchiveStatus::Damaged);
        EXPECT_FALSE(archive.error.empty());
        EXPECT_TRUE(archive.members.empty());
    }
}

// A real cab of the formats folder, damaged in memory: its CFFILE name, CFFILE size and
// CFDATA checksum patched, or cut short.
TEST(HelpArchive, DamagedCabs_AreRefused) {
    const fs::path cab =
        fs::path(PSHELP_FORMATS_DIR) / "updatable-help" / "PowerShell-PowerShell" /
        "Microsoft.PowerShell.Archive_eb74e8da-9ae2-482a-a648-e96550fb8733_en-US_HelpContent.cab";
    // The sample files may be absent from a checkout, so the test is skipped then instead of
    // failing.
    if (!fs::exists(cab)) GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    const std::string bytes = test_support::ReadBytes(cab);
    HelpArchive archive;
    // The untouched cab has to read well first; otherwise the refusals below would prove nothing
    // about the patches. It also leaves one member in the archive object, which the first damaged
    // read has to clear.
    ASSERT_EQ(Read(bytes, archive), ArchiveStatus::Read) << archive.error;
    ASSERT_EQ(archive.members.size(), 1u);

    // The header: the first CFFILE at 16; with reserved areas (flag 4) their sizes after 36.
    const std::uint32_t files = Le32(bytes, 16);
    const unsigned flags = static_cast<unsigned char>(bytes[30]);
    const std::size_t headerReserve = (flags & 4) ? static_cast<unsigned char>(bytes[36]) |
                                                        (static_cast<unsigned char>(bytes[37]) << 8)
                                                  : 0;
    const std::size_t folderReserve = (flags & 4) ? static_cast<unsigned char>(bytes[38]) : 0;
    // The header has 36 fixed bytes. With flag 4 set, four bytes of reserve sizes and the reserved
    // area follow: a reserve of 20 puts the folder entry at 60. This holds for a cab that names no
    // previous or next cabinet.
    const std::size_t folder = 36 + ((flags & 4) ? 4 + headerReserve : 0);
    const std::uint32_t firstData = Le32(bytes, folder);
    (void)folderReserve;
    // In a cab a checksum of zero means that none was computed, so the bad checksum case needs a
    // block that really has one.
    ASSERT_NE(Le32(bytes, firstData), 0u) << "the cab's first block carries a checksum";

    std::string badChecksum = bytes;
    PutLe32(badChecksum, firstData, Le32(bytes, firstData) ^ 0x01010101u);
    std::string climbing = bytes;
    // The name follows 16 bytes of fixed fields in the file entry. Three characters are replaced
    // by three, so nothing after them moves.
    climbing.replace(files + 16, 3, "../");
    std::string huge = bytes;
    // The entry begins with the unpacked size of the file, so the patch changes what is declared
    // and leaves the data alone.
    PutLe32(huge, files, 0x40000000u);
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveStatus status;
    } cases[] = {
        {"bad checksum", badChecksum, ArchiveStatus::Damaged},
        {"truncated block", bytes.substr(0, bytes.size() - 100), ArchiveStatus::Damaged},
        {"member path climbs out", climbing, ArchiveStatus::UnsafePath},
        {"member declares 1 GiB", huge, ArchiveStatus::MemberTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.bytes, archive), c.status) << archive.error;
        EXPECT_TRUE(archive.members.empty());
    }
}

// A module name may contain underscores, so My_Module must not be split at its first one. The
// GUID, the culture and a module name that is not empty are all required, the extension must be
// zip or cab, and letter case does not matter. A name that is refused leaves the fields of a fresh
// result empty.
TEST(HelpArchive, SaveHelpNames) {
    struct Case {
        const char* file;
        bool parsed;
        const char16_t* module;
        const char16_t* culture;
    } cases[] = {
        {"Microsoft.PowerShell.Host_56d66100-99a0-4ffc-a12d-eee9a6718aef_en-US_helpcontent.zip",
         true, u"Microsoft.PowerShell.Host", u"en-US"},
        {"My_Module_A94C8C7E-9810-47C0-B8AF-65089C13A35A_de-DE_HelpContent.CAB", true, u"My_Module",
         u"de-DE"},
        {"Mod_56d66100-99a0-4ffc-a12d-eee9a6718aef_HelpContent.zip", false, u"", u""},
        {"Mod_not-a-guid_en-US_HelpContent.zip", false, u"", u""},
        {"_56d66100-99a0-4ffc-a12d-eee9a6718aef_en-US_HelpContent.zip", false, u"", u""},
        {"Mod_56d66100-99a0-4ffc-a12d-eee9a6718aef_en-US_HelpContent.tar", false, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HelpContentName name;
        ASSERT_EQ(ParseHelpContentName(test_support::Wide(c.file), name), c.parsed);
        EXPECT_EQ(name.module, c.module);
        EXPECT_EQ(name.culture, c.culture);
    }
    String module;
    String guid;
    // The GUID comes back in the letter case of the file name, not normalized, so code that
    // compares it has to allow for that.
    ASSERT_TRUE(ParseHelpInfoName(u"My_Module_A94C8C7E-9810-47C0-B8AF-65089C13A35A_helpinfo.XML",
                                  module, guid));
    EXPECT_EQ(module, u"My_Module");
    EXPECT_EQ(guid, u"A94C8C7E-9810-47C0-B8AF-65089C13A35A");
    EXPECT_FALSE(ParseHelpInfoName(u"HelpInfo.xml", module, guid));
}

// The file starts with a byte order mark and mixes the letter case of its element names, and both
// must be accepted. The version is trimmed, and a culture without one is kept with an empty
// version.
TEST(HelpArchive, HelpInfo_CulturesAndVersions) {
    test_support::TempFolder folder;
    const String path =
        folder.Write("M_HelpInfo.xml",
                     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                     "<HelpInfo xmlns=\"http://schemas.microsoft.com/powershell/help/2010/05\">\r\n"
                     "  <HelpContentURI>https://example.invalid/</HelpContentURI>\r\n"
                     "  <SupportedUICultures>\r\n"
                     "    <UICulture><UICultureName>en-US</UICultureName>"
                     "<UICultureVersion> 5.0.2.0 </UICultureVersion></UICulture>\r\n"
                     "    <uiculture><uiculturename>de-DE</uiculturename></uiculture>\r\n"
                     "    <UICulture><UICultureVersion>1.0</UICultureVersion></UICulture>\r\n"
                     "  </SupportedUICultures>\r\n"
                     "</HelpInfo>\r\n");
    HelpInfo info;
    ASSERT_TRUE(ReadHelpInfoFile(path, info));
    ASSERT_EQ(info.cultures.size(), 2u);  // the one without a name is left out
    EXPECT_EQ(info.cultures[0].name, u"en-US");
    EXPECT_EQ(info.cultures[0].version, u"5.0.2.0");
    EXPECT_EQ(info.cultures[1].name, u"de-DE");
    EXPECT_EQ(info.cultures[1].version, u"");
    // Two ways to fail: a root that is never closed, and well-formed XML with a different root
    // element. What info holds after a failure is not checked here.
    EXPECT_FALSE(ReadHelpInfoFile(folder.Write("bad.xml", "<HelpInfo>"), info));
    EXPECT_FALSE(ReadHelpInfoFile(folder.Write("other.xml", "<helpItems/>"), info));
}

}  // namespace
}  // namespace pshelp
