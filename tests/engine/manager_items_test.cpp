// Tests of what the manager tells of its items beyond their pages: the names an import added,
// the help file an item came from, whether the VBScript reference is there, and the names a
// reader may have meant.
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::TempFolder;
using test_support::Utf8;
using test_support::WidePath;
using test_support::WriteBytes;

std::string Join(const StringArray& names) {
    std::string out;
    for (const String& name : names) out += (out.empty() ? "" : "|") + Utf8(name);
    return out;
}

// A page the lookup takes a name from: the title is the name.
String Page(const String& name, const String& synopsis = u"Does a thing.") {
    return u"<HTML><HEAD><TITLE>" + name +
           u"</TITLE></HEAD><BODY><DIV><STRONG>Synopsis</STRONG></DIV><P CLASS=\"indented\">" +
           synopsis + u"</P></BODY></HTML>";
}

std::string HelpFile(const std::string& names) {
    std::string items;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = names.find('|', start);
        if (end == std::string::npos) end = names.size();
        items += "<command:command><command:details><command:name>" +
                 names.substr(start, end - start) +
                 "</command:name></command:details></command:command>";
        start = end + 1;
    }
    return "<?xml version=\"1.0\"?>\n<helpItems schema=\"maml\">" + items + "</helpItems>\n";
}

using ManagerItemsTest = EngineTest;

TEST_F(ManagerItemsTest, ImportFile_AddedNamesInFileOrder_SkippedOnesLeftOut) {
    TempFolder files;
    const auto write = [&](const char* name, const std::string& names) {
        WriteBytes(files.Path() / name, HelpFile(names));
        return WidePath(files.Path() / name);
    };
    const String first = write("A-help.xml", "Get-B|Get-A");
    const String second = write("B-help.xml", "Get-C|Get-A|Get-D");
    ASSERT_TRUE(m_Manager->ImportFile(first, 0));
    EXPECT_EQ(Join(m_Manager->LastImportResult().addedNames), "Get-B|Get-A");
    ASSERT_TRUE(m_Manager->ImportFile(second, 0));
    EXPECT_EQ(Join(m_Manager->LastImportResult().addedNames), "Get-C|Get-D");
    EXPECT_EQ(m_Manager->LastImportResult().itemsAdded, 2);
    EXPECT_EQ(Join(m_Manager->LastImportResult().skippedNames), "Get-A");
    // The same file again adds nothing; an about import adds no names.
    ASSERT_TRUE(m_Manager->ImportFile(second, 0));
    EXPECT_EQ(Join(m_Manager->LastImportResult().addedNames), "");
    m_Manager->ImportAboutFiles(WidePath(files.Path()), 0);
    EXPECT_EQ(Join(m_Manager->LastImportResult().addedNames), "");
}

TEST_F(ManagerItemsTest, ItemHelpFile_TheFileWhosePageTheCatalogGives) {
    ASSERT_TRUE(WriteBundle("First.dll-Help", {u"Get-One", u"Get-Both"},
                            {Page(u"Get-One"), Page(u"Get-Both", u"first")}));
    ASSERT_TRUE(WriteBundle("Second.dll-Help", {u"Get-Both", u"Registry"},
                            {Page(u"Get-Both", u"second"), Page(u"Registry")}));
    m_Manager->Init();
    struct Case {
        const char16_t* name;
        const char* file;
    } cases[] = {
        {u"Get-One", "First.dll-Help"},
        {u"GET-ONE", "First.dll-Help"},
        {u"get-both", "Second.dll-Help"},
        {u"Registry", "Second.dll-Help"},
        {u"Get-None", ""},
        {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(m_Manager->ItemHelpFile(c.name)), c.file);
    EXPECT_NE(Utf8(m_Manager->GetHelp(2, u"Get-Both")).find("second"), std::string::npos);

    // A later import is seen after the reload that follows it.
    ASSERT_TRUE(WriteBundle("Third", {u"Get-One"}, {Page(u"Get-One")}));
    EXPECT_EQ(Utf8(m_Manager->ItemHelpFile(u"Get-One")), "First.dll-Help");
    m_Manager->Init();
    EXPECT_EQ(Utf8(m_Manager->ItemHelpFile(u"Get-One")), "Third");
    // A fresh manager knows nothing before it loads.
    EXPECT_EQ(Utf8(NewManager()->ItemHelpFile(u"Get-One")), "");
}

TEST_F(ManagerItemsTest, HasVBScriptReference_WhenTheFolderIsThere) {
    EXPECT_FALSE(m_Manager->HasVBScriptReference());
    Put("VBScript/PSHelp.idx", "");
    EXPECT_TRUE(m_Manager->HasVBScriptReference());
}

TEST_F(ManagerItemsTest, SuggestNames_CloseNamesOfTheLookup) {
    ASSERT_TRUE(WriteBundle(
        "Core",
        {u"Get-ChildItem", u"Get-Content", u"Set-Content", u"Registry", u"Invoke-Command",
         u"Invoke-ProtectedCommand"},
        {Page(u"Get-ChildItem", u"Lists a folder."), Page(u"Get-Content", u"Reads a file."),
         Page(u"Set-Content", u"Writes a file."), Page(u"Registry"), Page(u"Invoke-Command"),
         Page(u"Invoke-ProtectedCommand")}));
    Put("PowerShell/Alias.table", "gci Get-ChildItem\r\n");
    // Two about pages of one topic name.
    Put("PowerShell/about_Twin.help.html", "twin");
    Put("PowerShell/about_Twin.html", "twin");
    m_Manager->Init();
    struct Case {
        const char16_t* typed;
        const char* names;
    } cases[] = {
        {u"Get-ChildItm", "Get-ChildItem"},           // one edit
        {u"get-chlditm", "Get-ChildItem"},            // two edits, any case
        {u"Get-Con", "Get-Content"},                  // the beginning of a name
        {u"gci", "Get-ChildItem"},                    // an alias
        {u"childitem", "Get-ChildItem"},              // a part of a name
        {u"content", "Get-Content|Set-Content"},      // of several names
        {u"Invoke-Comand", "Invoke-Command"},         // a whole name over parts of others
        {u"about_Twn", "about_Twin"},                 // one name once
        {u"Zet-Contnt", "Get-Content|Set-Content"},   // as close as each other: catalog order
        {u"Gte-Contnet", "Get-Content|Set-Content"},  // nothing found: the suggestions
        {u"file", ""},                                // found as a word, no name close
        {u"qqqqqqqqqq", ""},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Join(m_Manager->SuggestNames(c.typed)), c.names) << Utf8(c.typed);
}

}  // namespace
}  // namespace pshelp
