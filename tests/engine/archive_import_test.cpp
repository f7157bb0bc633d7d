// archive_import_test.cpp: ImportHelpArchive through the manager: what an archive's import
// stores (pages, about topics, the module map, the names its file and HelpInfo give), that a
// refused archive leaves the store as it was, and, on every archive of the formats folder,
// that the store is the one its members unpacked give (and a cab and its zip the same store
// where they hold the same files).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "engine/store/module_map_file.h"
#include "engine/store/store_names.h"
#include "engine_test_util.h"
#include "import/help_info.h"
#include "pshelp/ImportResult.h"
#include "support/archives.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::EngineTest;
using test_support::ReadBytes;
using test_support::Utf8;
using test_support::Wide;
using test_support::ZipOf;

// PutArchive puts this GUID into each archive's file name and the first test into the HelpInfo
// file's name, so the moduleGuid an import reports can be compared with a known value.
const char kGuid[] = "0f2a6c3e-1b7d-4e59-9a10-3c5d7e8f9a01";

// Builds a MAML file with one command per name in a comma-separated list: "Get-Widget,Set-Widget"
// gives two command:command elements, an empty string none. The names go in unescaped, so they
// must hold no XML special characters.
std::string Maml(const std::string& commands) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<helpItems schema=\"maml\" "
        "xmlns=\"http://msh\" xmlns:maml=\"http://schemas.microsoft.com/maml/2004/10\" "
        "xmlns:command=\"http://schemas.microsoft.com/maml/dev/command/2004/10\">\n";
    std::size_t start = 0;
    while (start < commands.size()) {
        std::size_t end = commands.find(',', start);
        // The last name has no comma after it and ends with the string. For
        // "Get-Widget,Set-Widget" the comma is found at 10, the second name starts at 11 and ends
        // at 21, and start becomes 22, which ends the loop.
        if (end == std::string::npos) end = commands.size();
        text += "<command:command><command:details><command:name>" +
                commands.substr(start, end - start) +
                "</command:name><maml:description><maml:para>Does it.</maml:para>"
                "</maml:description></command:details></command:command>\n";
        start = end + 1;
    }
    return text + "</helpItems>\n";
}

const char kAbout[] =
    "TOPIC\n    about_Widgets\n\nSHORT DESCRIPTION\n    Widgets and Get-Widget.\n\n"
    "LONG DESCRIPTION\n    Text.\n";

// Every file below the folder (path relative to it, '/') with its bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // A folder that does not exist counts as an empty one; without this check the iterator would
    // throw.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // Keys relative to the folder let trees under different roots be compared. Only regular
        // files get an entry, so an empty folder makes no difference to a comparison.
        files[fs::relative(entry.path(), folder).generic_u8string()] = ReadBytes(entry.path());
    }
    return files;
}

class ArchiveImport : public EngineTest {
  protected:
    // An archive beside the content root, named as Save-Help names it.
    String PutArchive(const std::string& bytes, const std::string& module = "Widgets",
                      const std::string& ext = "zip") {
        // The saved folder lies outside the content root, so an archive put there does not show up
        // when a test compares the files below m_Root. Calls with the same module and extension
        // use the same path.
        return Wide(Put("../saved/" + module + "_" + kGuid + "_en-US_HelpContent." + ext, bytes)
                        .u8string());
    }
};

TEST_F(ArchiveImport, StoresPagesAboutTopicsAndTheModuleMap) {
    Put("../saved/Widgets_" + std::string(kGuid) + "_HelpInfo.xml",
        "<HelpInfo><SupportedUICultures><UICulture><UICultureName>en-US</UICultureName>"
        "<UICultureVersion>2.1.0.0</UICultureVersion></UICulture></SupportedUICultures>"
        "</HelpInfo>");
    // A map a manifest wrote already: its functions and aliases stay, no command twice.
    ModuleMapLists before;
    // Set-Widget is in the map as a function and also a command in the archive, while Get-Widget
    // is new. After the import the first must still be a function only and the second must be a
    // cmdlet.
    before.functions = {u"Set-Widget"};
    before.aliases = {u"gw"};
    ASSERT_TRUE(WriteModuleMapFile(StorePath("Widgets.map"), before));
    const String archive = PutArchive(ZipOf({{"README.txt", "not help"},
                                             {"about_Widgets.help.txt", kAbout},
                                             {"Widgets-help.xml", Maml("Get-Widget,Set-Widget")}}));
    ASSERT_TRUE(m_Manager->ImportHelpArchive(archive, 0));
    const ImportResult& result = m_Manager->LastImportResult();
    EXPECT_EQ(result.status, ImportStatus::Imported);
    EXPECT_EQ(result.module, u"Widgets");
    EXPECT_EQ(result.moduleGuid, Wide(kGuid));
    EXPECT_EQ(result.culture, u"en-US");
    EXPECT_EQ(result.helpVersion, u"2.1.0.0");
    // Set-Widget counts as added although the map listed it already: what counts is the page, and
    // the store had none for it. About topics have their own count.
    EXPECT_EQ(result.itemsAdded, 2);
    EXPECT_EQ(result.aboutTopics, 1);
    // The help file comes first here although the ZIP holds the about topic before it.
    EXPECT_EQ(result.archiveMembers, (StringArray{u"Widgets-help.xml", u"about_Widgets.help.txt"}));
    ASSERT_EQ(result.remarks.size(), 1u);  // README.txt passed over
    EXPECT_NE(Utf8(result.remarks[0]).find("README.txt"), std::string::npos);

    ModuleMapLists map;
    ReadModuleMapFile(StorePath("Widgets.map"), map);
    EXPECT_EQ(map.cmdLets, StringArray{u"Get-Widget"});
    EXPECT_EQ(map.functions, StringArray{u"Set-Widget"});
    EXPECT_EQ(map.aliases, StringArray{u"gw"});
    // The manager's command list takes both names, since both have command pages; that the map
    // files Set-Widget under functions changes nothing here.
    EXPECT_EQ(m_Manager->m_CmdLets, (StringArray{u"Get-Widget", u"Set-Widget"}));
    StringArray abouts;
    m_Manager->GetAboutItems(abouts);
    EXPECT_EQ(abouts.size(), 1u);
    EXPECT_TRUE(fs::exists(m_Store / "about_Widgets.help.html"));

    // The same archive again: nothing added, the names it holds counted as skipped.
    ASSERT_TRUE(m_Manager->ImportHelpArchive(archive, 0));
    // The call returned true all the same: an archive that brings nothing new is not a failed
    // import.
    EXPECT_EQ(m_Manager->LastImportResult().itemsAdded, 0);
    EXPECT_EQ(m_Manager->LastImportResult().skippedNames.size(), 2u);
}

// A refused archive writes nothing, also when its first members are sound.
TEST_F(ArchiveImport, Refused_BeforeAnythingIsWritten) {
    const std::string good = Maml("Get-Widget");
    std::string badCrc = ZipOf({{"Good-help.xml", good}, {"Other-help.xml", good}}, false);
    // The last match lies in Other-help.xml, the second member, and the flipped bit turns its 'D'
    // into 'E' while the recorded CRC stays. This needs the text to stand readable in the
    // archive's bytes, or rfind would find nothing.
    badCrc[badCrc.rfind("Does it.")] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        ImportStatus status;
        // The member the result has to name; empty where the bytes are no archive and so no member
        // can be named.
        const char16_t* member;
    } cases[] = {
        {"member path climbs out", ZipOf({{"Good-help.xml", good}, {"../Evil-help.xml", good}}),
         ImportStatus::ArchiveUnsafePath, u"../Evil-help.xml"},
        {"bad CRC in the second member", badCrc, ImportStatus::ArchiveDamaged, u"Other-help.xml"},
        {"truncated", ZipOf({{"Good-help.xml", good}}).substr(0, 60), ImportStatus::ArchiveDamaged,
         u"Good-help.xml"},
        {"second MAML member malformed",
         ZipOf({{"Good-help.xml", good}, {"Bad-help.xml", "<helpItems><x></helpItems>"}}),
         ImportStatus::Malformed, u"Bad-help.xml"},
        {"no archive", "<helpItems/>", ImportStatus::ArchiveDamaged, u""},
    };
    // Taken once, before the first case, so a file that any case leaves behind makes the
    // comparison fail. The archives themselves lie outside m_Root and do not count.
    const std::map<std::string, std::string> before = FolderFiles(m_Root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_Manager->ImportHelpArchive(PutArchive(c.bytes), 0));
        const ImportResult& result = m_Manager->LastImportResult();
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.member, c.member);
        EXPECT_EQ(FolderFiles(m_Root), before);
        // The refusal must hold in memory too: no command of the sound Good-help.xml may have
        // reached the manager's list.
        EXPECT_TRUE(m_Manager->m_CmdLets.empty());
    }
    // A path without a file has a status of its own and is not reported as a damaged archive.
    EXPECT_FALSE(m_Manager->ImportHelpArchive(RootPath("../missing.cab"), 0));
    EXPECT_EQ(m_Manager->LastImportResult().status, ImportStatus::NotFound);
}

// The formats folder's archives and their HelpInfo files.
struct SavedArchive {
    fs::path path;
    std::string module;  // lower case, to pair a cab with its zip
    bool cab = false;
};

fs::path SavedHelpFolder() {
    return fs::path(PSHELP_FORMATS_DIR) / "updatable-help" / "PowerShell-PowerShell";
}

// Collects the .cab and .zip files of the folder and passes over the rest, such as the HelpInfo
// files. They are sorted by path because a directory iterator promises no order.
std::vector<SavedArchive> SavedArchives() {
    std::vector<SavedArchive> archives;
    for (const auto& entry : fs::directory_iterator(SavedHelpFolder())) {
        std::string name = entry.path().filename().u8string();
        std::string lower = name;
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The size check keeps the start position of compare from wrapping below zero, and it
        // passes over a name that is nothing but the extension.
        const bool cab = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".cab") == 0;
        const bool zip = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".zip") == 0;
        if (!cab && !zip) continue;
        // The module is what stands before the first '_': "Widgets_0f2a..." gives "widgets". A
        // name without '_' is kept whole, as substr then takes everything.
        archives.push_back({entry.path(), lower.substr(0, lower.find('_')), cab});
    }
    std::sort(archives.begin(), archives.end(),
              [](const SavedArchive& a, const SavedArchive& b) { return a.path < b.path; });
    return archives;
}

// The store files one import gives in a content root of its own (the module maps left out
// with `withMaps` false; the catalog snapshot, which records the files' stamps, always).
std::map<std::string, std::string> StoreOf(
    const std::function<void(CPowerShellHelpManager&)>& import, bool withMaps) {
    // Declared outside the inner block, so it is still in place when the files are read after the
    // manager is gone.
    test_support::PrivateDataHome home;
    fs::path store;
    {
        // The manager lives only in this block. The files are read after its destructor has run,
        // so whatever it writes up to then is part of the result.
        CPowerShellHelpManager manager;
        store = test_support::FsPath(manager.ContentRoot()) / "PowerShell";
        import(manager);
    }
    std::map<std::string, std::string> files = FolderFiles(store);
    files.erase(test_support::Utf8(kCatalogSnapshotFileName));
    if (!withMaps) {
        for (auto it = files.begin(); it != files.end();) {
            // erase returns the iterator after the removed entry, so the loop moves on without
            // using the one that became invalid.
            it = it->first.size() > 4 && it->first.compare(it->first.size() - 4, 4, ".map") == 0
                     ? files.erase(it)
                     : std::next(it);
        }
    }
    return files;
}

// Builds two stores for each archive, one from ImportHelpArchive and one from its unpacked members
// through ImportFile and ImportAboutFiles, and compares them file by file and byte by byte.
TEST(SavedHelp, EachArchive_GivesTheStoreOfItsMembersUnpacked) {
    if (!fs::exists(SavedHelpFolder()))
        GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    for (const SavedArchive& saved : SavedArchives()) {
        SCOPED_TRACE(saved.path.filename().u8string());
        std::map<std::string, std::string> fromArchive = StoreOf(
            [&](CPowerShellHelpManager& manager) {
                // This runs in a lambda, where an ASSERT would leave only the lambda and not the
                // test, so the checks are EXPECTs.
                EXPECT_TRUE(manager.ImportHelpArchive(Wide(saved.path.u8string()), 0));
                EXPECT_GT(manager.LastImportResult().itemsAdded, 0);
            },
            true);
        // The module map is the archive's own addition.
        std::size_t maps = 0;
        // The maps are taken out here and not by StoreOf because they have to be counted first: an
        // archive must write exactly one.
        for (auto it = fromArchive.begin(); it != fromArchive.end();) {
            const bool map =
                it->first.size() > 4 && it->first.compare(it->first.size() - 4, 4, ".map") == 0;
            maps += map ? 1 : 0;
            it = map ? fromArchive.erase(it) : std::next(it);
        }
        EXPECT_EQ(maps, 1u);
        test_support::TempFolder unpacked;
        ASSERT_TRUE(test_support::UnpackArchive(saved.path, unpacked.Path()));
        const std::map<std::string, std::string> fromFiles = StoreOf(
            [&](CPowerShellHelpManager& manager) {
                for (const auto& [name, bytes] : FolderFiles(unpacked.Path())) {
                    // The about topics are left to ImportAboutFiles below, which takes the whole
                    // folder in one call.
                    if (name.find("about_") == 0) continue;
                    EXPECT_TRUE(manager.ImportFile(
                        Wide((unpacked.Path() / fs::u8path(name)).u8string()), 0));
                }
                manager.ImportAboutFiles(unpacked.Wide(), 0);
            },
            false);
        // Two empty stores would compare equal, so this makes sure that there was something to
        // compare.
        EXPECT_FALSE(fromFiles.empty());
        // Compared inside EXPECT_TRUE, so a failure does not print the bytes of every file in both
        // stores.
        EXPECT_TRUE(fromArchive == fromFiles);
    }
}

// A cab and the zip of the same module give the same store (module map included) where they
// hold the same files; the others (different help versions inside) are listed.
TEST(SavedHelp, CabAndZipOfAModule_GiveTheSameStore_WhenTheyHoldTheSameFiles) {
    if (!fs::exists(SavedHelpFolder()))
        GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    const std::vector<SavedArchive> archives = SavedArchives();
    int same = 0;
    for (const SavedArchive& cab : archives) {
        if (!cab.cab) continue;
        // Finds the first zip of the same module; the lower-case module names make the pairing
        // independent of letter case. A cab without a zip is passed over.
        const auto zip = std::find_if(archives.begin(), archives.end(), [&](const SavedArchive& a) {
            return !a.cab && a.module == cab.module;
        });
        if (zip == archives.end()) continue;
        SCOPED_TRACE(cab.module);
        test_support::TempFolder cabFiles;
        test_support::TempFolder zipFiles;
        ASSERT_TRUE(test_support::UnpackArchive(cab.path, cabFiles.Path()));
        ASSERT_TRUE(test_support::UnpackArchive(zip->path, zipFiles.Path()));
        // Member names differ in letter case between the two: compared by content.
        std::vector<std::string> cabContent;
        std::vector<std::string> zipContent;
        // The contents come in the order of the member names, as the map sorts them, so the two
        // lists are equal only if that order matches as well.
        for (const auto& file : FolderFiles(cabFiles.Path())) cabContent.push_back(file.second);
        for (const auto& file : FolderFiles(zipFiles.Path())) zipContent.push_back(file.second);
        // Called only after the contents have proved equal, so pairs with different help cost no
        // import.
        const auto store = [](const fs::path& archive) {
            return StoreOf(
                [&](CPowerShellHelpManager& manager) {
                    EXPECT_TRUE(manager.ImportHelpArchive(Wide(archive.u8string()), 0));
                },
                true);
        };
        const bool sameFiles = cabContent == zipContent;
        std::cout << "  " << cab.module << ": cab and zip "
                  << (sameFiles ? "hold the same files" : "hold different help") << "\n";
        if (!sameFiles) continue;
        ++same;
        EXPECT_TRUE(store(cab.path) == store(zip->path));
    }
    // Without this the test would pass even if no pair had been compared.
    EXPECT_GE(same, 1);
}

TEST(SavedHelp, HelpInfoFiles_NameTheirCulturesAndVersions) {
    if (!fs::exists(SavedHelpFolder()))
        GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(SavedHelpFolder())) {
        String module;
        String guid;
        // The name decides what is read: the archives in the same folder do not parse as HelpInfo
        // names and are passed over without failing the test.
        if (!ParseHelpInfoName(Wide(entry.path().filename().u8string()), module, guid)) continue;
        ++files;
        HelpInfo info;
        ASSERT_TRUE(ReadHelpInfoFile(Wide(entry.path().u8string()), info));
        // An ASSERT, because a file without cultures would skip the loop below and leave no
        // version checked.
        ASSERT_FALSE(info.cultures.empty());
        std::cout << "  " << Utf8(module);
        for (const HelpInfoCulture& culture : info.cultures) {
            EXPECT_FALSE(culture.version.empty());
            std::cout << " " << Utf8(culture.name) << " " << Utf8(culture.version);
        }
        std::cout << "\n";
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace pshelp
