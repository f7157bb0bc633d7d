// about_import_test.cpp: ImportAboutFiles over folders of topic files: which files become
// pages, under which names, how they are loaded and linked, and the catalog afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "import/about_converter.h"
#include "import/help_importer.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::Utf16BeWithMark;
using test_support::Utf16Le;
using test_support::Utf16LeWithMark;
using test_support::Utf32BeWithMark;
using test_support::Utf32LeWithMark;
using test_support::Utf8;
using test_support::Utf8Path;
using test_support::WidePath;
using test_support::WriteBytes;
namespace fs = std::filesystem;

// Reaches the command list, which the import reads before anything else.
class TestManager : public CPowerShellHelpManager {
  public:
    using CPowerShellHelpManager::m_CmdLets;
};

// Each test gets a fresh data home and topics folder. It writes topic files to m_Topics, runs
// ImportAboutFiles on a manager, then reads back the pages found under m_Home. The import receives
// only the topics folder, so PowerShellFolder() has to spell the place the manager writes to.
class AboutImportTest : public ::testing::Test {
  protected:
    fs::path PowerShellFolder() const {
        return m_Home.Path() / "Quendra" / "Folioscope" / "Content" / "PowerShell";
    }

    // File names of the written pages, as a set so that directory order does not matter.
    // extension() is only the last part, so about_A.help.html counts as ".html".
    std::set<std::string> PageFiles() const {
        std::set<std::string> files;
        // Iterating over a folder that does not exist would throw; before anything is written the
        // answer is an empty set.
        if (!fs::is_directory(PowerShellFolder())) return files;
        for (const auto& entry : fs::directory_iterator(PowerShellFolder())) {
            if (entry.path().extension() == ".html")
                files.insert(Utf8Path(entry.path().filename()));
        }
        return files;
    }

    // A written about page: UTF-16LE after the mark FF FE.
    String ReadPage(const std::string& fileName) const {
        const std::string bytes = ReadBytes(PowerShellFolder() / fileName);
        // These checks do not stop the function, since the ASSERT forms need a void return. A file
        // shorter than two bytes fails here, skips the loop and comes back as an empty string.
        EXPECT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << fileName;
        String page;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            // The casts to unsigned char stop sign extension where char is signed: bytes E9 00
            // give 00E9, while a signed E9 would turn the unit into FFE9.
            page += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
        return page;
    }

    // The page the converter makes of `text` with the manager's default settings.
    String Expected(const String& text, const StringArray& names, int flag) const {
        // Runs the converter directly, so comparing a page with this checks what the import adds:
        // decoding the file, the list of names to link and the settings. These four values must
        // match the manager's defaults, or every comparison fails.
        CHelpImporter importer;
        importer.m_AboutFontFace = u"Courier New";
        importer.m_AboutFontSize = 10;
        importer.m_RightIndent = 10;
        importer.m_LeftIndent = 20;
        // The converter rewrites its argument in place, hence the copy.
        String page = text;
        ConvertAboutTextReference(importer, page, names, flag);
        return page;
    }

    // Catalog entries read "name: description", and the cut is at the first colon; without one,
    // find gives npos and the whole entry is kept. Sorting hides catalog order, while a vector
    // instead of a set lets a duplicate entry show.
    static std::vector<std::string> AboutNamesListed(CPowerShellHelpManager& manager) {
        StringArray items;
        manager.GetAboutItems(items);
        std::vector<std::string> names;
        for (const String& item : items) names.push_back(Utf8(item.substr(0, item.find(u':'))));
        std::sort(names.begin(), names.end());
        return names;
    }

    // As fixture members, both folders exist before a test body creates its manager and outlive
    // it.
    PrivateDataHome m_Home;
    TempFolder m_Topics;
};

// This text has CRLF line ends and kTextB has plain LF, so both kinds pass through the import.
const String kTextA =
    u"TOPIC\r\n    about_A\r\n\r\nSHORT DESCRIPTION\r\n    Links about_B and Get-Thing here.\r\n";
const String kTextB = u"TOPIC\n    about_B\nSHORT DESCRIPTION\n    Back to about_A (\u00e9).\n";

TEST_F(AboutImportTest, Folder_GivesOnePagePerTopicFile_AndTheCatalogListsThem) {
    const fs::path folder = m_Topics.Path();
    WriteBytes(folder / "about_A.help.txt", "\xEF\xBB\xBF" + Utf8(kTextA));
    WriteBytes(folder / "about_B.txt", Utf16Le(kTextB));  // UTF-16 without a mark
    WriteBytes(folder / "about_Empty.txt", "");
    WriteBytes(folder / "about_Blank.txt", "\r\n\r\n   \r\n");
    WriteBytes(folder / "about_NoHeading.txt", "   just text\n   more\n");
    // Has a TOPIC heading but no about name: the file name decides, not the content.
    WriteBytes(folder / "notes.txt", "TOPIC\n    not an about file\n");
    fs::create_directory(folder / "about_Folder.txt");
    fs::create_directory(folder / "inner");
    // Lies one level down and must give no page, as subfolders are not searched.
    WriteBytes(folder / "inner" / "about_C.txt", "TOPIC\n    about_C\n");

    TestManager manager;
    manager.m_CmdLets = {u"Get-Thing"};
    EXPECT_TRUE(manager.ImportAboutFiles(m_Topics.Wide(), 0));

    EXPECT_EQ(PageFiles(),
              (std::set<std::string>{"about_A.help.html", "about_B.html", "about_Blank.html",
                                     "about_Empty.html", "about_NoHeading.html"}));
    // The names offered for linking: file names without ".txt", then the commands. about_A keeps
    // its ".help" here, yet the link in page B goes to about_A.
    const StringArray names = {u"about_NoHeading", u"about_Empty",  u"about_Blank",
                               u"about_B",         u"about_A.help", u"Get-Thing"};
    const String pageA = ReadPage("about_A.help.html");
    EXPECT_EQ(Utf8(pageA), Utf8(Expected(kTextA, names, 0)));
    // Expected() uses the same converter, so equality alone would still hold if nothing were
    // linked. These literal checks pin the title and links themselves.
    EXPECT_NE(pageA.find(u"<TITLE>Links about_B and Get-Thing here.</TITLE>"), String::npos);
    EXPECT_NE(pageA.find(u"Links <a href=\"QuendraHelp://About_B\">About_B</a> and "
                         u"<a href=\"QuendraHelp://Get-Thing\">Get-Thing</a> here."),
              String::npos);
    const String pageB = ReadPage("about_B.html");
    EXPECT_EQ(Utf8(pageB), Utf8(Expected(kTextB, names, 0)));
    EXPECT_NE(pageB.find(u"Back to <a href=\"QuendraHelp://about_A\">about_A</a> (&eacute;)."),
              String::npos);
    EXPECT_EQ(Utf8(ReadPage("about_Empty.html")), Utf8(Expected(u"", names, 0)));
    EXPECT_EQ(Utf8(ReadPage("about_Blank.html")), Utf8(Expected(u"\r\n\r\n   \r\n", names, 0)));
    EXPECT_EQ(Utf8(ReadPage("about_NoHeading.html")),
              Utf8(Expected(u"   just text\n   more\n", names, 0)));

    // The catalog drops the ".help" that the page file name keeps.
    EXPECT_EQ(AboutNamesListed(manager),
              (std::vector<std::string>{"about_A", "about_B", "about_Blank", "about_Empty",
                                        "about_NoHeading"}));
}

// Only names with a '-' are linked: the linker would find a one-word command in every
// word that ends with it, in either case.
TEST_F(AboutImportTest, OneWordCommandNames_AreNotLinked) {
    // "multitask" ends with the command name Task in another case, the match that must not become
    // a link.
    const String text =
        u"TOPIC\n    about_T\nSHORT DESCRIPTION\n    A Task (multitask) runs Get-Thing daily.\n";
    WriteBytes(m_Topics.Path() / "about_T.txt", Utf8(text));
    TestManager manager;
    manager.m_CmdLets = {u"Get-Thing", u"Task"};
    EXPECT_TRUE(manager.ImportAboutFiles(m_Topics.Wide(), 0));
    const String page = ReadPage("about_T.html");
    EXPECT_EQ(Utf8(page), Utf8(Expected(text, {u"about_T", u"Get-Thing"}, 0)));
    EXPECT_NE(page.find(u"<a href=\"QuendraHelp://Get-Thing\">"), String::npos);
    EXPECT_EQ(page.find(u"QuendraHelp://Task"), String::npos);
}

// A topic file reads by its byte order mark; the UTF-32 marks come before the UTF-16 one
// that FF FE 00 00 begins with.
TEST_F(AboutImportTest, TopicFile_InEachMarkedEncoding_GivesTheSamePage) {
    // Widening unit by unit is valid because kTextB has no surrogate pairs.
    const std::u32string wide(kTextB.begin(), kTextB.end());
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" + Utf8(kTextB)}, {"UTF-16LE", Utf16LeWithMark(kTextB)},
        {"UTF-16BE", Utf16BeWithMark(kTextB)},    {"UTF-32LE", Utf32LeWithMark(wide)},
        {"UTF-32BE", Utf32BeWithMark(wide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new topics folder and manager for each encoding; the data home is shared, so each
        // round replaces about_B.html.
        TempFolder topics;
        WriteBytes(topics.Path() / "about_B.txt", c.bytes);
        CPowerShellHelpManager manager;
        EXPECT_TRUE(manager.ImportAboutFiles(topics.Wide(), 0));
        EXPECT_EQ(Utf8(ReadPage("about_B.html")), Utf8(Expected(kTextB, {u"about_B"}, 0)));
    }
}

// With flag 0 the same text gets its short description as title, "Links about_B and Get-Thing
// here."; flag 1 gives about_A.
TEST_F(AboutImportTest, TopicTitlesFlag_TakesTheTitleFromTheTopic) {
    WriteBytes(m_Topics.Path() / "about_A.help.txt", Utf8(kTextA));
    CPowerShellHelpManager manager;
    manager.ImportAboutFiles(m_Topics.Wide(), 1);
    EXPECT_NE(ReadPage("about_A.help.html").find(u"<TITLE>about_A</TITLE>"), String::npos);
}

TEST_F(AboutImportTest, FinalSeparator_GivesTheSamePages_AndAReimportWritesThemByteForByte) {
    WriteBytes(m_Topics.Path() / "about_A.help.txt", Utf8(kTextA));
    WriteBytes(m_Topics.Path() / "about_B.txt", Utf8(kTextB));
    CPowerShellHelpManager manager;
    manager.ImportAboutFiles(m_Topics.Wide(), 0);
    // Kept as raw bytes before the second import overwrites the same files.
    const std::string firstA = ReadBytes(PowerShellFolder() / "about_A.help.html");
    const std::string firstB = ReadBytes(PowerShellFolder() / "about_B.html");
    EXPECT_NE(ReadPage("about_B.html").find(u"<a href=\"QuendraHelp://about_A\">about_A</a>"),
              String::npos);

    // A second import of the same folder, about_A and about_B now in the catalog: the pages do
    // not depend on how often they were imported.
    CPowerShellHelpManager again;
    again.Init();
    again.ImportAboutFiles(m_Topics.Wide() + u"/", 0);
    EXPECT_EQ(PageFiles(), (std::set<std::string>{"about_A.help.html", "about_B.html"}));
    EXPECT_EQ(ReadBytes(PowerShellFolder() / "about_A.help.html"), firstA);
    EXPECT_EQ(ReadBytes(PowerShellFolder() / "about_B.html"), firstB);
    // Each topic is expected once in the names, though it is now both in the folder and in the
    // catalog.
    EXPECT_EQ(Utf8(ReadPage("about_B.html")),
              Utf8(Expected(kTextB, {u"about_B", u"about_A.help"}, 0)));
}

// Finding nothing to import is not a failure: the return value stays true and only the status
// tells the two cases apart.
TEST_F(AboutImportTest, MissingOrEmptyFolder_WritesNothing_AndReturnsTrue) {
    CPowerShellHelpManager manager;
    const String missing = m_Topics.Wide() + u"/missing";
    EXPECT_TRUE(manager.ImportAboutFiles(missing, 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::NotFound);
    EXPECT_EQ(manager.LastImportResult().file, missing);
    // A folder whose only about*.txt is a folder holds no topics.
    fs::create_directory(m_Topics.Path() / "about_Folder.txt");
    EXPECT_TRUE(manager.ImportAboutFiles(m_Topics.Wide(), 1));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::NoHelpItems);
    // Covers both imports above, which share one manager and data home.
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_TRUE(AboutNamesListed(manager).empty());
}

// A page that cannot be written is named in the result with its cause; the others are
// written, and the import returns false. The next import starts with a result of its own.
TEST_F(AboutImportTest, PageNotWritten_IsNamedInTheResult) {
    WriteBytes(m_Topics.Path() / "about_A.txt", Utf8(kTextA));
    WriteBytes(m_Topics.Path() / "about_B.txt", Utf8(kTextB));
    CPowerShellHelpManager manager;
    // A folder at the page's path makes the write fail. create_directories also makes the parents,
    // as no import has run yet.
    fs::create_directories(PowerShellFolder() / "about_A.html");
    EXPECT_FALSE(manager.ImportAboutFiles(m_Topics.Wide(), 0));
    const ImportResult& result = manager.LastImportResult();
    EXPECT_EQ(result.status, ImportStatus::WriteFailed);
    EXPECT_EQ(result.writeFailure, StoreWriteFailure::FolderInTheWay);
    // On a failed write the result names the page; after a success, below, it names the topics
    // folder.
    EXPECT_EQ(result.file, WidePath(PowerShellFolder() / "about_A.html"));
    EXPECT_FALSE(result.Succeeded());
    EXPECT_FALSE(ReadPage("about_B.html").empty());

    // Removes the obstacle, so the same manager can now write both pages and its earlier failure
    // must not linger.
    fs::remove(PowerShellFolder() / "about_A.html");
    EXPECT_TRUE(manager.ImportAboutFiles(m_Topics.Wide(), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::Imported);
    EXPECT_EQ(manager.LastImportResult().file, m_Topics.Wide());
    EXPECT_TRUE(manager.LastImportResult().Succeeded());
}

}  // namespace
}  // namespace pshelp
