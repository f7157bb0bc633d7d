// import_file_test.cpp: the item walk, ImportFile with the imported-names set, importing a
// file again, bad input, and the result each import leaves.
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/store/bundle_reader.h"
#include "engine/store/item_list.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "maml_test_util.h"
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
using test_support::Utf8;
using test_support::Wide;
using test_support::WidePath;

const std::filesystem::path kData = std::filesystem::path(PSHELP_TEST_DATA_DIR) / "maml";

// Name and synopsis go into the XML unescaped, so a test can pass comments, CDATA, child elements
// or references through them. A caller that wants plain text must keep markup characters out.
std::string Command(const std::string& name, const std::string& synopsis = "Does it.") {
    return "<command:command><command:details><command:name>" + name +
           "</command:name><maml:description><maml:para>" + synopsis +
           "</maml:para></maml:description></command:details></command:command>";
}

std::string HelpItems(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<helpItems schema=\"maml\">\n" + items +
           "\n</helpItems>\n";
}

// Keeps the order of the array, so a comparison with the result checks order as well as content.
// An empty array gives an empty string.
std::string Join(const StringArray& names) {
    std::string out;
    for (const String& name : names) out += (out.empty() ? "" : "|") + Utf8(name);
    return out;
}

// Element names match in any case, but item names are compared exactly: Get-Item and get-item are
// two items. Blanks and line breaks around a name are trimmed before the comparison, so "
// Get-Item\n" is a duplicate and drops out. An item is skipped if its name is missing or empty,
// starts with a comment, a child element or CDATA, or has a line break inside.
TEST(ConvertHelpItems, NamesItemsInDocumentOrder) {
    // In the long skip case only Get-Last survives, which also shows that a skipped item does not
    // end the walk. The b and e of the non-ASCII name are written as \x62 and \x65 because as
    // plain letters they would be read as further digits of the hex escape before them.
    struct Case {
        std::string xml;
        const char* names;
    } cases[] = {
        {HelpItems(Command("Get-A") + "<providerHelp><Name> Alias </Name></providerHelp>"),
         "Get-A|Alias"},
        {"<HELPITEMS><Command:Command><Command:Details><Command:Name>Get-A</Command:Name>"
         "</Command:Details></Command:Command><PROVIDERHELP><name>P</name></PROVIDERHELP>"
         "</HELPITEMS>",
         "Get-A|P"},
        // The name directly under the command: the missing command:details is skipped.
        {HelpItems("<command:command><command:name>Get-Direct</command:name></command:command>"),
         "Get-Direct"},
        {HelpItems("<command:command><command:details/></command:command>" + Command("") +
                   Command("<!-- c -->Get-Comment") + Command("<b/>Get-Nested") +
                   Command("<![CDATA[Get-Cdata]]>") + "<providerHelp/><other>" + Command("Get-In") +
                   "</other>" + Command("Get-Lit\nBreak") + Command("Get-Cr\r\nLf") +
                   "<providerHelp><Name>P\rQ</Name></providerHelp>" + Command("Get-Last")),
         "Get-Last"},
        // A line break written as a reference stays as written: no line break in the name.
        {HelpItems(Command(" Get-Trimmed\r\n") + Command("Get-Line&#10;Break")),
         "Get-Trimmed|Get-Line&#10;Break"},
        {HelpItems(Command("Get-Item") + Command(" Get-Item\n") + Command("get-item")),
         "Get-Item|get-item"},
        {HelpItems(Command("\n\t\tGet-&amp;Item\n  ") + Command("Get-&#x4E2D;") +
                   Command("Get-\xc3\x9c\x62\x65r") + Command("Get Two Words")),
         "Get-&amp;Item|Get-&#x4E2D;|Get-\xc3\x9c\x62\x65r|Get Two Words"},
        {"<root><helpItems>" + Command("Get-Deeper") + "</helpItems></root>", ""},
        {"<!-- lead --><helpItems>" + Command("Get-A") + "</helpItems>", "Get-A"},
    };
    for (const Case& c : cases) {
        PrivateDataHome home;
        CHelpImporter importer;
        ASSERT_TRUE(importer.m_Parser.ParseText(Wide(c.xml))) << c.xml;
        // A new set for each case, since a name left over from an earlier case, such as Get-A,
        // would be skipped in the next.
        std::unordered_map<String, int> imported;
        ConvertHelpItems(importer, imported);
        EXPECT_EQ(Join(importer.m_ItemNames), c.names) << c.xml;
        // Names and pages are parallel arrays. The loop below indexes the pages by the position of
        // the name, so a difference in size has to stop the test here.
        ASSERT_EQ(importer.m_ItemPages.size(), importer.m_ItemNames.size());
        EXPECT_EQ(imported.size(), importer.m_ItemNames.size());
        for (std::size_t i = 0; i < importer.m_ItemNames.size(); ++i) {
            // The title ties page i to name i. References in a name are not decoded on the way, so
            // the name can be searched for in the page as it stands.
            EXPECT_NE(
                importer.m_ItemPages[i].find(u"<TITLE>" + importer.m_ItemNames[i] + u"</TITLE>"),
                String::npos);
        }
    }
}

// The set is asked for the exact name: the entry get-b does not hold back Get-B. Get-A converts
// once and its repeat is dropped silently, while Get-C was in the set before the walk and is
// reported, once for its two items.
TEST(ConvertHelpItems, SkipsImportedNamesAndReportsThem) {
    PrivateDataHome home;
    CHelpImporter importer;
    ASSERT_TRUE(importer.m_Parser.ParseText(
        Wide(HelpItems(Command("Get-A") + Command("Get-B") + Command("Get-A") + Command("Get-C") +
                       Command("Get-C")))));
    std::unordered_map<String, int> imported{{u"Get-C", 1}, {u"get-b", 1}};
    StringArray skipped;
    ConvertHelpItems(importer, imported, &skipped);
    EXPECT_EQ(Join(importer.m_ItemNames), "Get-A|Get-B");
    // A name this walk converted itself is not reported; each skipped name only once.
    EXPECT_EQ(Join(skipped), "Get-C");
    // Two seeded names plus Get-A and Get-B, which the walk added. This has to come before the
    // next line, because operator[] would insert a missing key and change the size.
    EXPECT_EQ(imported.size(), 4u);
    EXPECT_EQ(imported[u"Get-A"], 1);
}

// Pages come from one buffer: a short page after a long one holds nothing of the long one,
// each page is the builder's page of its item, and none keeps more than one unit of room.
TEST(ConvertHelpItems, PagesAreTheBuildersPages_EachAtItsSize) {
    PrivateDataHome home;
    // The first page has a synopsis of 20000 characters and the ones after it are short, so
    // leftovers of the long page or its room would show in those that follow.
    const std::string xml =
        HelpItems(Command("Get-Long", std::string(20000, 'x')) + Command("Get-Short") +
                  "<providerHelp><Name>P</Name></providerHelp>" + Command("Get-Mid", "Mid."));
    CHelpImporter importer;
    ASSERT_TRUE(importer.m_Parser.ParseText(Wide(xml)));
    std::unordered_map<String, int> imported;
    ConvertHelpItems(importer, imported);
    ASSERT_EQ(Join(importer.m_ItemNames), "Get-Long|Get-Short|P|Get-Mid");

    // A second importer with its own parse builds the pages to compare with, one call per item, so
    // they do not come from the walk under test.
    CHelpImporter fresh;
    ASSERT_TRUE(fresh.m_Parser.ParseText(Wide(xml)));
    const COXParserElement* items = fresh.m_Parser.Root()->FindElement(u"helpItems", false);
    ASSERT_NE(items, nullptr);
    // Counts pages apart from the object index i: the line breaks HelpItems puts around the items
    // can be objects too, and they have no page.
    std::size_t page = 0;
    for (int i = 0; i < items->NumObjects(); ++i) {
        const COXParserObject* object = items->Object(i);
        // Besides skipping what is no element, this makes the static_cast below valid.
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        ASSERT_LT(page, importer.m_ItemPages.size());
        const String& converted = importer.m_ItemPages[page++];
        EXPECT_EQ(converted, BuildHelpPage(fresh, static_cast<const COXParserElement&>(*object)));
        EXPECT_LE(converted.capacity(), converted.size() + 1);
    }
    // Catches surplus pages, which the loop alone would not notice.
    EXPECT_EQ(page, importer.m_ItemPages.size());
}

// ---- ImportFile --------------------------------------------------------------------------

class ImportFileTest : public ::testing::Test {
  protected:
    // The manager is made here rather than in its member declaration, so that a test can replace
    // it with a new one on the same store.
    void SetUp() override { m_Manager = std::make_unique<CPowerShellHelpManager>(); }

    // The folder imports write to. A file's bundle is <title>.html and its item list
    // <title>.index, where the title is the file name without folder and extension.
    std::filesystem::path Store() const {
        return test_support::FsPath(m_Manager->ContentRoot()) / "PowerShell";
    }
    // The names of a bundle's records, as the store holds them.
    std::string BundleNames(const std::string& title) const {
        std::vector<BundleRecord> records;
        // The result of the read is not looked at. Tests that need to know that the file exists or
        // could be read ask for that themselves.
        ReadBundleFile(WidePath(Store() / (title + ".html")), records);
        std::string out;
        for (const BundleRecord& record : records)
            out += (out.empty() ? "" : "|") + Utf8(record.name);
        return out;
    }
    // Read from the .index file, independently of the bundle, so that a test can show that both
    // name the same items in the same order.
    std::string ItemList(const std::string& title) const {
        StringArray names;
        ReadItemListFile(WidePath(Store() / (title + ".index")), names);
        return Join(names);
    }
    // Commands and providers in one sorted list, so the result does not depend on the order in
    // which the catalog returns them. The sort goes by code unit, which puts upper case before
    // lower case.
    std::string Listed() {
        StringArray commands;
        StringArray providers;
        m_Manager->GetCmdLets(commands);
        m_Manager->GetProviderHelp(providers);
        commands.insert(commands.end(), providers.begin(), providers.end());
        std::sort(commands.begin(), commands.end());
        return Join(commands);
    }
    // Every file of the store folder, for checking that nothing was written.
    std::vector<std::string> StoreFiles() const {
        std::vector<std::string> files;
        // With an error code the iterator of a folder that does not exist is simply at its end
        // instead of throwing, so a store not yet created counts as having no files.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(Store(), ignored)) {
            files.push_back(test_support::Utf8Path(entry.path().filename()));
        }
        // The order of a directory iteration is unspecified; two listings can only be compared
        // once sorted.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The order of these members matters. The data home is set up before SetUp makes a manager,
    // and as members are destroyed in reverse, the manager goes first and the data home last.
    PrivateDataHome m_Home;
    TempFolder m_Files;
    std::unique_ptr<CPowerShellHelpManager> m_Manager;
};

// Follows one file through every place an import fills: the bundle, the item list, the catalog and
// the lookup by name. The names stand in file order in the first two.
TEST_F(ImportFileTest, FixtureBecomesBundleAndCatalog) {
    ASSERT_TRUE(m_Manager->ImportFile(WidePath(kData / "sample-help.xml"), 0));
    EXPECT_EQ(BundleNames("sample-help"), "Get-Sample|Sample");
    EXPECT_EQ(ItemList("sample-help"), "Get-Sample|Sample");
    EXPECT_EQ(Listed(), "Get-Sample|Sample");
    std::vector<BundleRecord> records;
    ASSERT_TRUE(ReadBundleFile(WidePath(Store() / "sample-help.html"), records));
    ASSERT_EQ(records.size(), 2u);
    // A page read back carries one LF more than was written.
    EXPECT_EQ(Utf8(records[0].page), ReadBytes(kData / "Get-Sample.expected.html") + "\n");
    EXPECT_EQ(Utf8(records[1].page), ReadBytes(kData / "Sample.expected.html") + "\n");
    // The lookup ignores case, unlike the comparison of names during an import.
    EXPECT_EQ(m_Manager->GetHelp(2, u"get-sample"), records[0].page);
}

// The settings of the manager have to reach the importer it uses. SetIndent takes the right indent
// first, as the 15pt on the left and 5pt on the right below show. The about font is set to a face
// of its own so that any use of it in a command page can be found.
TEST_F(ImportFileTest, ManagerFontAndIndentsReachThePage) {
    m_Manager->SetHelpFont(u"Verdana", 9);
    m_Manager->SetIndent(5, 15);
    m_Manager->SetAboutFont(u"Georgia", 14);
    const String path = m_Files.Write("a.xml", HelpItems(Command("Get-A")));
    ASSERT_TRUE(m_Manager->ImportFile(path, 0));
    std::vector<BundleRecord> records;
    ASSERT_TRUE(ReadBundleFile(WidePath(Store() / "a.html"), records));
    ASSERT_EQ(records.size(), 1u);
    const std::string page = Utf8(records[0].page);
    EXPECT_NE(page.find("<BASEFONT face=\"Verdana\" size=\"2\">\n"), std::string::npos);
    EXPECT_NE(page.find("BODY { FONT-FAMILY:Verdana; FONT-SIZE:9pt }\n"), std::string::npos);
    EXPECT_NE(page.find("   padding-left: 15pt;\n   padding-right: 5pt;\n"), std::string::npos);
    EXPECT_EQ(page.find("Georgia"), std::string::npos);
}

// With 0 as second argument the manager keeps the names of earlier imports, so Get-Item stays with
// A-help and B-help gets only Get-B. With 1 the set is emptied first, and B-help converts Get-Item
// as well.
TEST_F(ImportFileTest, FirstFileKeepsANameUntilTheSetIsEmptied) {
    const String a = m_Files.Write("A-help.xml", HelpItems(Command("Get-Item") + Command("Get-A")));
    const String b = m_Files.Write("B-help.xml", HelpItems(Command("Get-Item") + Command("Get-B")));
    ASSERT_TRUE(m_Manager->ImportFile(a, 0));
    ASSERT_TRUE(m_Manager->ImportFile(b, 0));
    EXPECT_EQ(BundleNames("A-help"), "Get-Item|Get-A");
    EXPECT_EQ(BundleNames("B-help"), "Get-B");
    EXPECT_EQ(Listed(), "Get-A|Get-B|Get-Item");

    ASSERT_TRUE(m_Manager->ImportFile(b, 1));
    EXPECT_EQ(BundleNames("B-help"), "Get-Item|Get-B");
    // Emptying the set does not touch other bundles: Get-Item is now stored in both.
    EXPECT_EQ(BundleNames("A-help"), "Get-Item|Get-A");
}

TEST_F(ImportFileTest, SameFileAgainKeepsItsStoredPages) {
    const String path = m_Files.Write("S-help.xml", HelpItems(Command("Get-S") + Command("Get-T")));
    ASSERT_TRUE(m_Manager->ImportFile(path, 0));
    const std::string bundle = ReadBytes(Store() / "S-help.html");
    const std::string list = ReadBytes(Store() / "S-help.index");
    // Without this, the comparisons below could pass on two files that are both missing or empty.
    ASSERT_FALSE(bundle.empty());
    // In these rounds every name is in the set already, so the walk converts nothing and the
    // stored records have to be carried over. The second round starts from a bundle that was
    // itself written that way.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m_Manager->ImportFile(path, 0));
        EXPECT_EQ(ReadBytes(Store() / "S-help.html"), bundle);
        EXPECT_EQ(ReadBytes(Store() / "S-help.index"), list);
        EXPECT_EQ(Listed(), "Get-S|Get-T");
        EXPECT_FALSE(m_Manager->GetHelp(2, u"Get-T").empty());
    }
    // A new manager has an empty set and converts the file again, to the same pages.
    m_Manager = std::make_unique<CPowerShellHelpManager>();
    EXPECT_TRUE(m_Manager->ImportFile(path, 0));
    EXPECT_EQ(ReadBytes(Store() / "S-help.html"), bundle);
}

TEST_F(ImportFileTest, UpdatedFileKeepsPagesOfNamesImportedBefore) {
    // The same file name in two language folders: the second import replaces the bundle but
    // keeps the records of every name it did not convert (Get-A it skipped as imported, Get-B
    // it does not hold).
    const String first =
        m_Files.Write("en/M-help.xml", HelpItems(Command("Get-A", "English") + Command("Get-B")));
    // Both files have the title M-help because the folder is not part of it, so they share one
    // bundle.
    const String second =
        m_Files.Write("de/M-help.xml", HelpItems(Command("Get-A", "Deutsch") + Command("Get-C")));
    ASSERT_TRUE(m_Manager->ImportFile(first, 0));
    ASSERT_TRUE(m_Manager->ImportFile(second, 0));
    // The kept records come first and the newly converted Get-C after them.
    EXPECT_EQ(BundleNames("M-help"), "Get-A|Get-B|Get-C");
    EXPECT_EQ(ItemList("M-help"), "Get-A|Get-B|Get-C");
    EXPECT_EQ(Listed(), "Get-A|Get-B|Get-C");
    // Get-A was in the set from the first import, so its German text was not converted and the
    // English page remains.
    EXPECT_NE(Utf8(m_Manager->GetHelp(2, u"Get-A")).find("English"), std::string::npos);
}

// Each import ends with a reload that takes the bundle just written from the writer; the
// catalog is then what a fresh load of the store gives.
TEST_F(ImportFileTest, CatalogAfterEachImportEqualsAFreshLoad) {
    const String sample = WidePath(kData / "sample-help.xml");
    const String a = m_Files.Write("A-help.xml", HelpItems(Command("Get-A") + Command("Get-B")));
    const String shared = m_Files.Write("en/M-help.xml", HelpItems(Command("Get-A", "English")));
    const String updated =
        m_Files.Write("de/M-help.xml", HelpItems(Command("Get-A", "Deutsch") + Command("Get-C")));
    // The order covers the different kinds of import: new files, one that updates the bundle of
    // the file before it, and two repeats that convert nothing new. One manager runs through all
    // of them, so an error in its catalog would carry on into the later rounds.
    const String imports[] = {sample, a, shared, updated, a, sample};
    for (const String& path : imports) {
        SCOPED_TRACE(Utf8(path));
        ASSERT_TRUE(m_Manager->ImportFile(path, 0));
        // Made after the import, so that Init reads the store as the import left it.
        CPowerShellHelpManager fresh;
        fresh.Init();
        StringArray commands, freshCommands, providers, freshProviders;
        m_Manager->GetCmdLets(commands);
        fresh.GetCmdLets(freshCommands);
        m_Manager->GetProviderHelp(providers);
        fresh.GetProviderHelp(freshProviders);
        // The lists are compared unsorted: the order of the catalog has to agree too.
        EXPECT_EQ(commands, freshCommands);
        EXPECT_EQ(providers, freshProviders);
        // Only now may commands be extended, as the comparison above needs it without the
        // providers.
        commands.insert(commands.end(), providers.begin(), providers.end());
        for (const String& name : commands) {
            EXPECT_EQ(m_Manager->GetHelp(2, name), fresh.GetHelp(2, name)) << Utf8(name);
        }
    }
}

// A file with nothing to convert is no failure. It leaves an empty item list and a bundle that
// consists of the UTF-16LE byte order mark alone.
TEST_F(ImportFileTest, FileWithoutItemsStillWritesItsBundle) {
    const String path = m_Files.Write("none.xml", "<?xml version=\"1.0\"?><other/>");
    EXPECT_TRUE(m_Manager->ImportFile(path, 0));
    EXPECT_EQ(BundleNames("none"), "");
    EXPECT_TRUE(std::filesystem::exists(Store() / "none.index"));
    EXPECT_EQ(ReadBytes(Store() / "none.html"), "\xff\xfe");
}

// The result of an import that succeeded says whether the file held anything to convert:
// items the walk skipped as imported before count as items.
TEST_F(ImportFileTest, ImportedFile_ResultSaysWhetherItHeldHelpItems) {
    // Before the first import the result already reads as Imported, so only the empty file name
    // tells that nothing has been imported yet.
    EXPECT_EQ(m_Manager->LastImportResult().status, ImportStatus::Imported);
    EXPECT_EQ(m_Manager->LastImportResult().file, u"");
    // The order counts: again.xml holds the name items.xml just brought in, so its walk converts
    // nothing and the status is still Imported. NoHelpItemsElement means there is no helpItems at
    // the top level, NoHelpItems that it is there but holds no item with a usable name.
    struct Case {
        const char* name;
        std::string xml;
        ImportStatus status;
    } cases[] = {
        {"items.xml", HelpItems(Command("Get-A")), ImportStatus::Imported},
        {"again.xml", HelpItems(Command("Get-A")), ImportStatus::Imported},
        {"other.xml", "<?xml version=\"1.0\"?><other/>", ImportStatus::NoHelpItemsElement},
        {"deeper.xml", "<root><helpItems>" + Command("Get-Deeper") + "</helpItems></root>",
         ImportStatus::NoHelpItemsElement},
        {"hollow.xml", "<helpItems/>", ImportStatus::NoHelpItems},
        {"classes.xml",
         HelpItems("<command:class><command:title>C</command:title></command:class>"),
         ImportStatus::NoHelpItems},
        {"nameless.xml", HelpItems(Command("") + "<providerHelp/>"), ImportStatus::NoHelpItems},
    };
    for (const Case& c : cases) {
        const String path = m_Files.Write(c.name, c.xml);
        EXPECT_TRUE(m_Manager->ImportFile(path, 0)) << c.name;
        const ImportResult& result = m_Manager->LastImportResult();
        EXPECT_EQ(result.status, c.status) << c.name;
        // All of these statuses count as success, and so none of them carries an error position or
        // description.
        EXPECT_TRUE(result.Succeeded()) << c.name;
        EXPECT_EQ(result.file, path) << c.name;
        EXPECT_STREQ(result.description, "") << c.name;
        EXPECT_EQ(result.line, 0) << c.name;
    }
}

// A bundle file that cannot be written (a folder stands in its place) is named, and the
// next import has a result of its own.
TEST_F(ImportFileTest, StoreFileNotWritten_IsNamedInTheResult) {
    // This also creates the store folder itself, so the folder in the bundle's place is the
    // obstacle the import meets.
    std::filesystem::create_directories(Store() / "blocked.html");
    const String path = m_Files.Write("blocked.xml", HelpItems(Command("Get-A")));
    EXPECT_FALSE(m_Manager->ImportFile(path, 0));
    const ImportResult& result = m_Manager->LastImportResult();
    EXPECT_EQ(result.status, ImportStatus::WriteFailed);
    EXPECT_FALSE(result.Succeeded());
    // The result names the store file that failed, not the file being imported.
    EXPECT_EQ(result.file, WidePath(Store() / "blocked.html"));

    std::filesystem::remove(Store() / "blocked.html");
    // The 1 empties the set, so that Get-A is converted whether or not the failed attempt had
    // already entered it.
    EXPECT_TRUE(m_Manager->ImportFile(path, 1));
    EXPECT_EQ(m_Manager->LastImportResult().status, ImportStatus::Imported);
    EXPECT_EQ(m_Manager->LastImportResult().file, path);
}

TEST_F(ImportFileTest, UnusableFilesReturnFalseAndWriteNothing) {
    // 100000 elements nested in one another and closed again. Code that called itself once for
    // each level could run out of stack on this before it reached the actual error.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<e>";
    for (int i = 0; i < 100000; ++i) deep += "</e>";
    struct Case {
        const char* name;
        std::string bytes;
        ImportStatus status;
        const char* place;  // "line:column" of the error
    } cases[] = {
        {"empty.xml", "", ImportStatus::Empty, "0:0"},
        {"text.xml", "Get-Item gets items.\nIt is not XML.\n", ImportStatus::NotXml, "2:15"},
        {"unclosed.xml", HelpItems(Command("Get-A")).substr(0, 120), ImportStatus::Malformed,
         "3:55"},
        {"mismatch.xml", "<helpItems><command:command></helpItems></command:command>",
         ImportStatus::Malformed, "1:31"},
        {"deep-broken.xml", "<helpItems>" + deep + "<e></helpItems>", ImportStatus::Malformed,
         "1:700017"},
        {"binary.bin",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00\x00\x00\x00\x00",
                     12),
         ImportStatus::NotXml, "1:7"},
    };
    // Taken once before the loops, so a file left behind by any of the failed imports shows in the
    // comparison right after it.
    const std::vector<std::string> before = StoreFiles();
    for (const Case& c : cases) {
        const String path = m_Files.Write(c.name, c.bytes);
        EXPECT_FALSE(m_Manager->ImportFile(path, 0)) << c.name;
        EXPECT_EQ(StoreFiles(), before) << c.name;
        const ImportResult& result = m_Manager->LastImportResult();
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.file, path) << c.name;
        EXPECT_EQ(std::to_string(result.line) + ":" + std::to_string(result.column), c.place)
            << c.name;
        // Description and position go together: the empty file has neither, the others have both.
        EXPECT_EQ(*result.description != '\0', result.line != 0) << c.name;
    }
    struct Unusable {
        String path;
        ImportStatus status;
    };
    std::vector<Unusable> unusable = {
        {WidePath(m_Files.Path() / "missing.xml"), ImportStatus::NotFound},
        {m_Files.Wide(), ImportStatus::IsFolder},
    };
    // A file without read permission, unless permissions do not stop this process.
    const String locked = m_Files.Write("locked.xml", HelpItems(Command("Get-Locked")));
    std::filesystem::permissions(m_Files.Path() / "locked.xml", std::filesystem::perms::none);
    // Permissions may not bind the process, for example when it runs as root. Trying to open the
    // file finds this out, and the case is added only if that fails.
    if (!std::ifstream(m_Files.Path() / "locked.xml")) {
        unusable.push_back({locked, ImportStatus::Unreadable});
    }
    for (const Unusable& u : unusable) {
        // These run with 1, so emptying the set ahead of a failed import must not touch the store
        // either.
        EXPECT_FALSE(m_Manager->ImportFile(u.path, 1)) << Utf8(u.path);
        EXPECT_EQ(m_Manager->LastImportResult().status, u.status) << Utf8(u.path);
        EXPECT_EQ(m_Manager->LastImportResult().file, u.path);
        EXPECT_EQ(StoreFiles(), before);
    }
}

// Covers deep nesting, sheer size, an encoding that has to be recognised and references, all in
// well-formed files with one command each. The names differ, so with 0 as second argument none is
// skipped on account of another.
TEST_F(ImportFileTest, OddButWellFormedFilesImport) {
    std::string deep;
    // The nested paragraphs have to come out as a single one with the innermost text, again
    // without a call for every level.
    for (int i = 0; i < 100000; ++i) deep += "<maml:para>";
    deep += "bottom";
    for (int i = 0; i < 100000; ++i) deep += "</maml:para>";
    const std::string big(50u * 1024 * 1024, 'x');
    std::string utf16;  // UTF-16LE without a byte order mark
    // A zero byte after each character gives UTF-16LE only as long as the text is ASCII. The XML
    // declaration in it still says utf-8, so the import has to go by the bytes and not by what is
    // declared.
    for (char c : HelpItems(Command("Get-Wide"))) {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        const char* name;
        std::string bytes;
        // Null stands for the big file, whose expected paragraph is put together from the 50 MiB
        // string in the loop below.
        const char* synopsisHtml;  // expected in the page of the file's one command
    } cases[] = {
        {"deep.xml",
         HelpItems("<command:command><command:details><command:name>Get-Deep</command:name>"
                   "<maml:description>" +
                   deep +
                   "</maml:description></command:details>"
                   "</command:command>"),
         "<DIV><STRONG>Synopsis</STRONG></DIV>\n<P CLASS=\"indented\">bottom</P>\n"},
        {"big.xml", HelpItems(Command("Get-Big", big)), nullptr},
        {"wide.xml", utf16, "<P CLASS=\"indented\">Does it.</P>\n"},
        {"entities.xml", HelpItems(Command("Get-&lt;T&gt;", "a &amp; b &#169; &bogus;")),
         "<P CLASS=\"indented\">a &amp; b &#169; &bogus;</P>\n"},
    };
    // The expected text for the entities file is the same as its input: known, numeric and unknown
    // references all reach the page unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Manager->ImportFile(m_Files.Write(c.name, c.bytes), 0));
        const std::string title = std::filesystem::path(c.name).stem().string();
        std::vector<BundleRecord> records;
        ASSERT_TRUE(ReadBundleFile(WidePath(Store() / (title + ".html")), records));
        ASSERT_EQ(records.size(), 1u);
        const std::string page = Utf8(records[0].page);
        if (c.synopsisHtml) {
            EXPECT_NE(page.find(c.synopsisHtml), std::string::npos);
        } else {
            EXPECT_NE(page.find("<P CLASS=\"indented\">" + big + "</P>\n"), std::string::npos);
        }
    }
    // The name is stored with its references as written, so the lookup has to use that form and
    // not the decoded <T>.
    EXPECT_NE(Utf8(m_Manager->GetHelp(2, u"Get-&lt;T&gt;")).find("<TITLE>Get-&lt;T&gt;</TITLE>"),
              std::string::npos);
}

// The lookup uses a small ü for a name stored with a capital one, so ignoring case has to work
// beyond ASCII. As above, the letters b and e after a hex escape are written as escapes
// themselves.
TEST_F(ImportFileTest, NonAsciiNamesListAndRetrieve) {
    const String path = m_Files.Write(
        "intl.xml", HelpItems(Command("Get-\xc3\x9c\x62\x65rsicht") + Command("Get-\xe4\xb8\xad")));
    ASSERT_TRUE(m_Manager->ImportFile(path, 0));
    // The item list has to give both names back unchanged, including the one outside the Latin
    // script.
    EXPECT_EQ(ItemList("intl"), "Get-\xc3\x9c\x62\x65rsicht|Get-\xe4\xb8\xad");
    EXPECT_NE(Utf8(m_Manager->GetHelp(2, Wide("get-\xc3\xbc\x62\x65rsicht"))).find("<TITLE>Get-"),
              std::string::npos);
}

}  // namespace
}  // namespace pshelp
