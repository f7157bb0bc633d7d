// provider_sections_test.cpp: the provider page body and its writers, as element snippet ->
// expected HTML tables.
#include "import/maml_sections.h"
#include "maml_test_util.h"

namespace pshelp {
namespace {

using test_support::RunWriter;

// Feeds provider help snippets to the section writers and compares the HTML they append with an
// exact expected string. Provider wraps a test's content in a provider element, RunWriter parses
// it and runs the writer, and the expected text is built from Heading, kOpen and kEmpty. Two tests
// check the whole page body; the others walk tables of these cases, one writer each. Because whole
// strings are compared, line breaks and closing tags count as much as the text.
struct Case {
    std::string xml;
    std::string html;
};

// What a section shows when its element is absent, line feed included.
const std::string kEmpty = "<P CLASS=\"indented\"></P>\n";
// Holds the opening tag alone. The expected strings write the closing themselves because it
// varies: some paragraphs end with a line feed, others with a line break tag or with nothing.
const std::string kOpen = "<P CLASS=\"indented\">";

std::string Heading(const char* text) {
    return std::string("<DIV><STRONG>") + text + "</STRONG></DIV>\n";
}

// The name always comes first, so the element under test is never the first child of the provider.
std::string Provider(const std::string& content) {
    return "<providerHelp><Name>FileSystem</Name>" + content + "</providerHelp>";
}

// The sections are fixed: all nine headings appear in this order even when the provider has a name
// and nothing else.
TEST(ProviderSections, Body_OnlyNameGivesAllNineSections) {
    const std::string expected = Heading("Provider Name") + kOpen + "FileSystem</P>\n" +
                                 Heading("Drives") + kEmpty + Heading("Synopsis") + kEmpty +
                                 Heading("Detailed Description") + kEmpty +
                                 Heading("Capabilities") + kEmpty + Heading("Tasks") + kEmpty +
                                 Heading("Dynamic Parameters") + kEmpty + Heading("Notes") +
                                 kEmpty + Heading("Related Links") + kEmpty;
    EXPECT_EQ(RunWriter(FormatProviderBody, Provider("")), expected);
}

TEST(ProviderSections, Body_SingleParagraphSectionsShowOneText) {
    // Repeated paragraphs show that the first one alone is used: C: without D:, and "First."
    // without the two after it. The synopsis has direct text, trimmed at both ends with its
    // reference left as written. A comment ahead of the content is stepped over, and the notes
    // stop at the b element, so "not this" is left out.
    const std::string xml = Provider(
        "<Drives><para>C:</para><para>D:</para></Drives>"
        "<Synopsis>\n  Files &amp; folders.\n</Synopsis>"
        "<DetailedDescription><para>First.</para><para>Second.</para><para>Third.</para>"
        "</DetailedDescription>"
        "<Capabilities><!-- c --><para>Filter</para></Capabilities>"
        "<Notes><!-- c -->Read the notes.<b/>not this</Notes>");
    // Tasks, dynamic parameters and related links are not in the snippet, so their headings stand
    // above empty paragraphs.
    const std::string expected =
        Heading("Provider Name") + kOpen + "FileSystem</P>\n" + Heading("Drives") + kOpen +
        "C:</P>\n" + Heading("Synopsis") + kOpen + "Files &amp; folders.</P>\n" +
        Heading("Detailed Description") + kOpen + "First.</P>\n" + Heading("Capabilities") + kOpen +
        "Filter</P>\n" + Heading("Tasks") + kEmpty + Heading("Dynamic Parameters") + kEmpty +
        Heading("Notes") + kOpen + "Read the notes.</P>\n" + Heading("Related Links") + kEmpty;
    EXPECT_EQ(RunWriter(FormatProviderBody, xml), expected);
}

TEST(ProviderSections, FormatProviderTasks) {
    // A task without any content still gives its own paragraph, with an empty one nested in it. A
    // title runs straight into the first description paragraph, "Copy" and "How." becoming
    // "CopyHow.", and the second paragraph is dropped. In examples both introduction paragraphs
    // are kept and the code is trimmed. An empty example adds two empty paragraphs, and the last
    // closing tag in that row ends the task itself.
    const Case cases[] = {
        {Provider(""), kEmpty},
        {Provider("<Tasks/>"), kEmpty},
        {Provider("<Tasks><Task/></Tasks>"), kOpen + kEmpty + "</P>\n"},
        {Provider("<Tasks><Task><Title>Copy</Title><Description><para>How.</para><para>No."
                  "</para></Description></Task><Task><Description><para>Only.</para>"
                  "</Description></Task></Tasks>"),
         kOpen + "CopyHow.</P>\n" + kOpen + "Only.</P>\n"},
        {Provider("<Tasks><Task><Title>T</Title><Examples><Example><Title>E1</Title>"
                  "<Introduction><para>I1</para><para>I2</para></Introduction>"
                  "<Code>\n  dir C:\\\n</Code><Remarks><para>R</para></Remarks></Example>"
                  "<Example/></Examples></Task></Tasks>"),
         kOpen + "T" + kOpen + "E1</P>" + kOpen + "I1</P>\n" + kOpen + "I2</P>\n" + kOpen +
             "dir C:\\</P><BR>" + kOpen + "R</P>\n" + kOpen + "</P>" + kOpen + "</P></P>\n"},
    };
    for (const Case& c : cases) {
        // The snippet is the failure message, since the rows have no names.
        EXPECT_EQ(RunWriter(FormatProviderTasks, c.xml), c.html) << c.xml;
    }
}

TEST(ProviderSections, FormatDynamicParameters) {
    // The parameter's description is direct text while those of its values lie in para elements,
    // so both forms are covered.
    const std::string twoValues =
        "<DynamicParameter><Name>Encoding</Name><CmdletSupported>Get-Content</CmdletSupported>"
        "<Type><Name>Text.Encoding</Name></Type><Description>Picks the encoding.</Description>"
        "<PossibleValues><PossibleValue><Value>Ascii</Value><Description><para>7 bits.</para>"
        "</Description></PossibleValue><PossibleValue><Value>UTF8</Value><Description><para>"
        "Any.</para></Description></PossibleValue></PossibleValues></DynamicParameter>";
    // The type name is followed by a space before the closing bracket. Both values share one
    // paragraph, each as a name line and a description line indented by four non-breaking spaces,
    // and the supported cmdlets come last in a paragraph of their own.
    const std::string twoValuesHtml =
        "-Encoding &lt;Text.Encoding &gt;<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;Picks the "
        "encoding.<BR><BR>\n" +
        kOpen + "Ascii<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;7 bits.<BR><BR>\nUTF8<BR>\n" +
        "&nbsp;&nbsp;&nbsp;&nbsp;Any.<BR><BR>\n</P>\n" + kOpen +
        "Cmdlets supported: Get-Content</P>\n\n";
    // The fixed text stays when the parts are missing: the dash, the brackets, the indent and the
    // "Cmdlets supported: " label surround nothing.
    const std::string bareHtml = "- &lt; &gt;<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;<BR><BR>\n" + kOpen +
                                 "</P>\n" + kOpen + "Cmdlets supported: </P>\n\n";
    // An absent list and an empty one give the same empty paragraph. Otherwise each parameter is
    // wrapped in an outer paragraph, so two bare ones give two wrappers and not a shared one.
    const Case cases[] = {
        {Provider(""), kEmpty},
        {Provider("<DynamicParameters/>"), kEmpty},
        {Provider("<DynamicParameters>" + twoValues + "</DynamicParameters>"),
         kOpen + twoValuesHtml + "</P>\n"},
        {Provider("<DynamicParameters><DynamicParameter/><DynamicParameter/>"
                  "</DynamicParameters>"),
         kOpen + bareHtml + "</P>\n" + kOpen + bareHtml + "</P>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunWriter(FormatDynamicParameters, c.xml), c.html) << c.xml;
    }
}

TEST(ProviderSections, FormatProviderLinks) {
    // Puts the name into both the address and the shown text without escaping, so the row with
    // quotes has to spell out its HTML.
    auto link = [](const char* name) {
        return std::string("<a href=\"QuendraHelp://") + name + "\">" + name + "</a><BR>";
    };
    // An empty links element differs from an absent one: its paragraph has no line feed. In the
    // text form each line is trimmed and blank lines are skipped, so three names remain. In the
    // element form the link text serves as the target, the uri is ignored, and a link without text
    // is dropped. Quotes are escaped in the address but not in the shown text.
    const Case cases[] = {
        {Provider(""), kEmpty},
        {Provider("<relatedLinks/>"), kOpen + "</P>"},
        {Provider(
             "<relatedLinks>\n  Get-Item\n\n   \r\n Set-Item \r\nabout_Providers</relatedLinks>"),
         kOpen + link("Get-Item") + link("Set-Item") + link("about_Providers") + "</P>"},
        // Text first: the list form; the navigation links after it are ignored.
        {Provider("<RelatedLinks>Get-Item<navigationLink><linkText>X</linkText></navigationLink>"
                  "</RelatedLinks>"),
         kOpen + link("Get-Item") + "</P>"},
        {Provider("<relatedLinks><navigationLink><linkText>Get-ChildItem</linkText><uri>"
                  "https://example.org</uri></navigationLink><navigationLink><uri>u</uri>"
                  "</navigationLink><navigationLink><linkText>about Location</linkText>"
                  "</navigationLink></relatedLinks>"),
         kOpen + link("Get-ChildItem") + link("about Location") + "</P>"},
        {Provider("<relatedLinks>A \"quoted\" name</relatedLinks>"),
         kOpen +
             "<a href=\"QuendraHelp://A &quot;quoted&quot; name\">A \"quoted\" name</a><BR></P>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunWriter(FormatProviderLinks, c.xml), c.html) << c.xml;
    }
}

}  // namespace
}  // namespace pshelp
