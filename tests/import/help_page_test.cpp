// help_page_test.cpp: whole pages: a command and a provider page checked against pages
// written out by hand, the frame with other fonts and indents, the command page of an item
// with nothing but a name, and the layout a stored page is told by.
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"
#include "maml_test_util.h"
#include "support/bytes.h"
#include "support/data_home.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::ReadBytes;
using test_support::Snippet;
using test_support::Utf8;
using test_support::Wide;

// This folder holds both the MAML input and the expected pages, so a change in what the builder
// writes means changing the expected files here too.
const std::filesystem::path kData = std::filesystem::path(PSHELP_TEST_DATA_DIR) / "maml";

// The expected files are compared as whole UTF-8 strings, so one changed space or line end fails
// the test. The provider goes through the same BuildHelpPage call as the command; only the element
// handed over differs.
TEST(HelpPage, FixturePagesMatchByteForByte) {
    PrivateDataHome home;
    CHelpImporter importer;
    // ASSERT rather than EXPECT, because the next line goes through Root() and would have no
    // document to walk after a failed parse.
    ASSERT_TRUE(importer.m_Parser.ParseText(Wide(ReadBytes(kData / "sample-help.xml"))));
    const COXParserElement* items = importer.m_Parser.Root()->FindElement(u"helpItems", false);
    ASSERT_NE(items, nullptr);
    struct Case {
        const char16_t* element;
        const char* expectedFile;
    } cases[] = {
        {u"command:command", "Get-Sample.expected.html"},
        {u"providerHelp", "Sample.expected.html"},
    };
    for (const Case& c : cases) {
        const COXParserElement* item = items->FindElement(c.element, false);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Utf8(BuildHelpPage(importer, *item)), ReadBytes(kData / c.expectedFile))
            << c.expectedFile;
    }
}

// The command element is empty, so the rows looked for come from the frame alone. Left and right
// indent get different values, 15 and 5, so that swapping them shows. The size 9 appears twice: as
// 9pt in the styles and as size 2 in the BASEFONT row.
TEST(HelpPage, FrameCarriesFontAndIndents) {
    PrivateDataHome home;
    CHelpImporter importer;
    importer.m_HelpFontFace = u"Verdana";
    importer.m_HelpFontSize = 9;
    importer.m_RightIndent = 5;
    importer.m_LeftIndent = 15;
    Snippet snippet("<command:command/>");
    const std::string page = Utf8(BuildHelpPage(importer, snippet.Item()));
    // Adjacent literals join, so this array has three entries, not seven. The second holds the
    // title and four style rules as one string, and finding it also proves their order and that
    // nothing stands between them.
    const char* rows[] = {
        "<BASEFONT face=\"Verdana\" size=\"2\">\n",
        "<TITLE></TITLE><STYLE>BODY { FONT-FAMILY:Verdana; FONT-SIZE:9pt }\n"
        "P { FONT-FAMILY:Verdana; FONT-SIZE:9pt }\n"
        "DIV { FONT-FAMILY:Verdana; FONT-SIZE:9pt }\n"
        "TD { FONT-FAMILY:Verdana; FONT-SIZE:9pt }\n",
        ".indented\n   {\n   padding-left: 15pt;\n   padding-right: 5pt;\n   }\n",
    };
    for (const char* row : rows) EXPECT_NE(page.find(row), std::string::npos) << row;
}

// A section without content still writes its heading and an empty paragraph. Parameters is the
// exception: its heading is followed directly by the Input Type heading.
TEST(HelpPage, CommandWithOnlyANameHasAllTenSections) {
    PrivateDataHome home;
    CHelpImporter importer;
    Snippet snippet(
        "<command:command><command:details><command:name>Get-Only</command:name>"
        "</command:details></command:command>");
    const std::string page = Utf8(BuildHelpPage(importer, snippet.Item()));
    const std::string empty = "<P CLASS=\"indented\"></P>\n";
    auto heading = [](const char* text) {
        return std::string("<DIV><STRONG>") + text + "</STRONG></DIV>\n";
    };
    const std::string body = "<BODY>\n" + heading("Name") + "<P CLASS=\"indented\">Get-Only</P>\n" +
                             heading("Synopsis") + empty + heading("Syntax") + empty +
                             heading("Detailed Description") + empty + heading("Parameters") +
                             heading("Input Type") + empty + heading("Return Type") + empty +
                             heading("Notes") + empty + heading("Examples") + empty +
                             heading("Related Links") + empty + "</BODY>\n</HTML>\n";
    // The sizes are unsigned: were the page shorter than the body, the subtraction below would
    // wrap round and substr would throw instead of giving a readable failure.
    ASSERT_GE(page.size(), body.size());
    // Only the tail is compared, which leaves the fonts and styles of the head out of this test.
    EXPECT_EQ(page.substr(page.size() - body.size()), body);
    EXPECT_NE(page.find("<TITLE>Get-Only</TITLE>"), std::string::npos);
}

// The catalog tells commands from providers by the layout of their stored pages: what the
// page builder writes, as the bundle reader gives it back (one LF more), and nothing else.
TEST(HelpPage, StoredPageLayout_TellsWrittenPagesApart) {
    PrivateDataHome home;
    CHelpImporter importer;
    CHelpImporter longFace;
    // The frame writes the face once in the BASEFONT row and once in each of four style rules, so
    // 500 units add at least 2500 in front of the body row. The provider page must still be told
    // within kPageHeadLimit.
    longFace.m_HelpFontFace = String(500, u'F');
    const auto page = [](const CHelpImporter& with, const std::string& xml) {
        Snippet snippet(xml);
        // EXPECT, since ASSERT returns without a value and cannot be used in a lambda that returns
        // a string.
        EXPECT_TRUE(snippet.Parsed()) << xml;
        return BuildHelpPage(with, snippet.Item()) + u"\n";
    };
    // A minimal head written by hand, so that the cases using it differ from a provider page only
    // in what follows the body row.
    const String head = u"<HTML><HEAD><TITLE>x</TITLE></HEAD>\n<BODY>\n";
    // The two cases with swapped names put the other layout's heading text into the name
    // paragraph, which must not count: the first heading decides. The fixture pages come without
    // the extra LF, so the answer may not depend on it. The later cases each miss one part of a
    // provider page, such as the body row or the end of the heading row, and must give Other.
    struct Case {
        const char* name;
        String page;
        PageLayout layout;
    } cases[] = {
        {"command", page(importer, "<command:command/>"), PageLayout::Command},
        {"command named Provider Name",
         page(importer,
              "<command:command><command:details><command:name>Provider Name</command:name>"
              "</command:details></command:command>"),
         PageLayout::Command},
        {"provider", page(importer, "<providerHelp/>"), PageLayout::Provider},
        {"provider named Name", page(importer, "<providerHelp><Name>Name</Name></providerHelp>"),
         PageLayout::Provider},
        {"provider, long font face", page(longFace, "<providerHelp/>"), PageLayout::Provider},
        {"fixture command", Wide(ReadBytes(kData / "Get-Sample.expected.html")),
         PageLayout::Command},
        {"fixture provider", Wide(ReadBytes(kData / "Sample.expected.html")), PageLayout::Provider},
        {"empty", u"", PageLayout::Other},
        {"no body row", u"<DIV><STRONG>Provider Name</STRONG></DIV>\n", PageLayout::Other},
        {"body opens with a paragraph",
         head + u"<P>x</P>\n<DIV><STRONG>Provider Name</STRONG></DIV>\n", PageLayout::Other},
        {"other first heading", head + u"<DIV><STRONG>Synopsis</STRONG></DIV>\n",
         PageLayout::Other},
        {"heading cut short", head + u"<DIV><STRONG>Provider Name</STRONG>", PageLayout::Other},
        {"body row past the head limit",
         String(kPageHeadLimit, u' ') + u"<BODY>\n<DIV><STRONG>Provider Name</STRONG></DIV>\n",
         PageLayout::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredPageLayout(c.page), c.layout) << c.name;
    }
}

}  // namespace
}  // namespace pshelp
