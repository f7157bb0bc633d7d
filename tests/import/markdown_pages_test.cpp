// markdown_pages_test.cpp: the pages markdown gives: a cmdlet page in either form gives the
// page of the MAML that says the same, the shapes markdown text keeps on a command page, and
// the about page of a markdown topic.
#include <gtest/gtest.h>

#include <string>

#include "import/about_linking.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "import/markdown/about_markdown.h"
#include "import/markdown/markdown_import.h"
#include "import/markdown/platyps_page.h"
#include "maml_test_util.h"
#include "support/bytes.h"
#include "support/data_home.h"

namespace pshelp {
namespace {

using markdown::HelpPage;
using markdown::SourceProblem;
using test_support::PrivateDataHome;
using test_support::Snippet;
using test_support::Utf8;

// Runs the markdown path under test: ReadHelpPage parses the text and WriteCommandPage turns its
// command into HTML. A failed read is an EXPECT, because an ASSERT cannot stand in a function that
// returns a value; the test then goes on and also shows a mismatch in the page. The file name is
// fixed, so pages titled Get-X are read under a name that differs from their title.
std::string CommandPageOf(const CHelpImporter& importer, const std::string& text) {
    HelpPage page;
    SourceProblem problem;
    EXPECT_TRUE(markdown::ReadHelpPage(text, "Get-Sample.md", page, problem))
        << problem.description;
    String html;
    markdown::WriteCommandPage(html, importer, page.command);
    return Utf8(html);
}

// Gives the reference page for the comparison: the XML is parsed as a snippet and goes through
// BuildHelpPage, the path MAML help takes. The whole XML is printed when it does not parse, since
// a page built from a broken snippet would only give a confusing difference later.
std::string MamlPageOf(const CHelpImporter& importer, const std::string& xml) {
    Snippet snippet(xml);
    EXPECT_TRUE(snippet.Parsed()) << xml;
    return Utf8(BuildHelpPage(importer, snippet.Item()));
}

// The MAML that says what both markdown pages below say.
const char kSampleMaml[] = R"xml(<command:command>
<command:details><command:name>Get-Sample</command:name>
<maml:description><maml:para>Gets samples &amp; more.</maml:para></maml:description></command:details>
<maml:description><maml:para>Gets the samples that <maml:navigationLink><maml:linkText>the store</maml:linkText><maml:uri>https://example.org/store</maml:uri></maml:navigationLink> holds.</maml:para>
<maml:para>Names match &lt;exactly&gt;.</maml:para></maml:description>
<command:syntax>
<command:syntaxItem><maml:name>Get-Sample</maml:name>
<command:parameter required="true" position="0"><maml:name>Name</maml:name><command:parameterValue required="true">String</command:parameterValue></command:parameter>
<command:parameter required="false" position="named"><maml:name>Force</maml:name></command:parameter>
</command:syntaxItem></command:syntax>
<command:parameters>
<command:parameter required="false" globbing="false" pipelineInput="false" position="named" aliases="none"><maml:name>Force</maml:name>
<maml:description><maml:para>Forces it.</maml:para></maml:description>
<command:parameterValue required="false">SwitchParameter</command:parameterValue><dev:type><maml:name>SwitchParameter</maml:name></dev:type>
<dev:defaultValue>False</dev:defaultValue></command:parameter>
<command:parameter required="true" globbing="true" pipelineInput="true (ByValue)" position="0" aliases="N"><maml:name>Name</maml:name>
<maml:description><maml:para>The name.</maml:para></maml:description>
<command:parameterValue required="true">String</command:parameterValue><dev:type><maml:name>String</maml:name></dev:type>
<dev:defaultValue>None</dev:defaultValue></command:parameter>
</command:parameters>
<command:inputTypes><command:inputType><dev:type><maml:name>System.String</maml:name><maml:description><maml:para>A name.</maml:para></maml:description></dev:type></command:inputType></command:inputTypes>
<command:returnValues><command:returnValue><dev:type><maml:name>Sample.Item</maml:name><maml:description/></dev:type></command:returnValue></command:returnValues>
<maml:alertSet><maml:alert><maml:para>A note.</maml:para></maml:alert></maml:alertSet>
<command:examples><command:example><maml:title>Example 1: One sample</maml:title>
<maml:introduction><maml:para>Gets a.</maml:para></maml:introduction>
<dev:code>PS C:\&gt; Get-Sample -Name a</dev:code>
<dev:remarks><maml:para>The sample a.</maml:para></dev:remarks></command:example></command:examples>
<maml:relatedLinks>
<maml:navigationLink><maml:linkText>Online Version:</maml:linkText><maml:uri>https://example.org/get-sample</maml:uri></maml:navigationLink>
<maml:navigationLink><maml:linkText>Set-Sample</maml:linkText><maml:uri/></maml:navigationLink>
<maml:navigationLink><maml:linkText>about_Samples</maml:linkText><maml:uri/></maml:navigationLink>
</maml:relatedLinks>
</command:command>)xml";

// The part that both forms of the page share, without front matter and with %PARAMETERS% where the
// parameter sections go. The CommonParameters section has no counterpart in kSampleMaml, so the
// pages match only if it is left out. The related links lack the online address as well: the MAML
// lists it as "Online Version:", and here it has to come from the front matter. Keep this text and
// the MAML in step when either changes.
const char kSampleBody[] = R"(
# Get-Sample

## SYNOPSIS
Gets samples & more.

## SYNTAX

### ByName (Default)

```
Get-Sample [-Name] <String> [-Force] [<CommonParameters>]
```

## DESCRIPTION
Gets the samples that [the store](https://example.org/store)
holds.

Names match \<exactly\>.

## EXAMPLES

### Example 1: One sample

Gets a.

```powershell
PS C:\> Get-Sample -Name a
```

The sample a.

## PARAMETERS

%PARAMETERS%

### CommonParameters
This cmdlet supports the common parameters.

## INPUTS

### System.String
A name.

## OUTPUTS

### Sample.Item

## NOTES
A note.

## RELATED LINKS

[Set-Sample](Set-Sample.md)

[about_Samples](../About/about_Samples.md)
)";

// The older form writes each fact on a line of its own, and the values must end up as the MAML
// attributes: "Accept pipeline input: True (ByValue)" stands for pipelineInput="true (ByValue)",
// and "Position: Named" for position="named". Force comes before Name here as it does in the MAML.
const char kOlderParameters[] = R"(### -Force
Forces it.

```yaml
Type: SwitchParameter
Parameter Sets: (All)
Aliases:

Required: False
Position: Named
Default value: False
Accept pipeline input: False
Accept wildcard characters: False
```

### -Name
The name.

```yaml
Type: String
Parameter Sets: ByName
Aliases: N

Required: True
Position: 0
Default value: None
Accept pipeline input: True (ByValue)
Accept wildcard characters: True
```)";

// The newer form keeps position, need and pipeline input inside each parameter set. For Name,
// ValueFromPipeline true with ValueFromPipelineByPropertyName false has to give the same "true
// (ByValue)" as the older form. The extra -Hidden parameter has DontShow true and is missing from
// kSampleMaml, so the comparison also proves that such a parameter stays off the page.
const char kNewerParameters[] = R"(### -Force
Forces it.

```yaml
Type: SwitchParameter
DefaultValue: False
SupportsWildcards: false
Aliases: []
ParameterSets:
- Name: (All)
  Position: Named
  IsRequired: false
  ValueFromPipeline: false
  ValueFromPipelineByPropertyName: false
DontShow: false
AcceptedValues: []
```

### -Hidden

```yaml
Type: String
DontShow: true
ParameterSets:
- Name: (All)
  Position: Named
  IsRequired: false
```

### -Name
The name.

```yaml
Type: String
DefaultValue: None
SupportsWildcards: true
Aliases:
- N
ParameterSets:
- Name: ByName
  Position: 0
  IsRequired: true
  ValueFromPipeline: true
  ValueFromPipelineByPropertyName: false
DontShow: false
```)";

// Joins front matter, body and parameters into one page. The 12 is the length of "%PARAMETERS%"
// and must change with the placeholder. The search starts at the beginning of the joined text, so
// the front matter must not hold the placeholder itself; if it were found nowhere, replace would
// throw std::out_of_range.
std::string SamplePage(const char* front, const char* parameters) {
    std::string text = std::string(front) + kSampleBody;
    text.replace(text.find("%PARAMETERS%"), 12, parameters);
    return text;
}

// Compares whole pages as strings, so one differing character anywhere fails the test. The data
// home is built before the importer and therefore destroyed after it, which keeps it in place for
// the importer's whole life; the other tests here keep the same order.
TEST(MarkdownCommandPage, BothFormsGiveThePageOfTheSameMaml) {
    PrivateDataHome home;
    CHelpImporter importer;
    const std::string maml = MamlPageOf(importer, kSampleMaml);
    // The two front matters name the same address under different keys, "online version" here and
    // "HelpUri" in the newer form. Each must give the "Online Version:" link that the MAML lists
    // first among its related links.
    const std::string older = SamplePage(
        "---\nexternal help file: Sample.dll-Help.xml\nModule Name: Sample\n"
        "online version: https://example.org/get-sample\nschema: 2.0.0\n---\n",
        kOlderParameters);
    const std::string newer = SamplePage(
        "---\ndocument type: cmdlet\nexternal help file: Sample.dll-Help.xml\n"
        "HelpUri: https://example.org/get-sample\nModule Name: Sample\n---\n",
        kNewerParameters);
    EXPECT_EQ(CommandPageOf(importer, older), maml);
    EXPECT_EQ(CommandPageOf(importer, newer), maml);
}

// The body of one section of a command page, up to the next heading.
std::string SectionOf(const std::string& page, const std::string& heading) {
    // The newline after the heading belongs to the marker, so the returned body starts with the
    // section's own markup and the expected strings need no leading line break.
    const std::string open = "<DIV><STRONG>" + heading + "</STRONG></DIV>\n";
    const std::size_t start = page.find(open);
    // A missing section gives readable text such as "(no Synopsis)", which equals no expected
    // body, so the failed comparison itself says which heading was absent.
    if (start == std::string::npos) return "(no " + heading + ")";
    const std::size_t from = start + open.size();
    // The next heading ends the section, and the last section of a page ends at the closing body
    // tag instead. A body that itself held this heading markup would be cut short there.
    std::size_t end = page.find("<DIV><STRONG>", from);
    if (end == std::string::npos) end = page.find("</BODY>", from);
    return page.substr(from, end - from);
}

// Checks how markdown shapes are fitted into a layout made of indented paragraphs. Emphasis and
// code marks are dropped, a line end inside a paragraph becomes a blank, and each list item
// becomes a paragraph that keeps its marker. Nesting is flattened: "- nested" comes out at the
// same level as "- two".
TEST(MarkdownCommandPage, TextKeepsItsShapeWithinTheLayout) {
    PrivateDataHome home;
    CHelpImporter importer;
    // Ends right after the DESCRIPTION heading, so the text of each case is exactly that section's
    // content. The schema key is what makes the page count as a cmdlet page.
    const char* kFront = "---\nschema: 2.0.0\n---\n# Get-X\n## SYNOPSIS\nGets X.\n## DESCRIPTION\n";
    // A code block keeps its line breaks and leading blanks and has its angle brackets escaped,
    // while a table is put inside a paragraph. A description that holds only a "{{ ... }}"
    // placeholder and a comment still gives one empty paragraph, so the heading never stands
    // without a body.
    struct Case {
        const char* description;  // markdown of the DESCRIPTION section
        const char* html;         // the Detailed Description section's body
    } cases[] = {
        {"One **bold** and `code` and *more*.\nSecond line.\n",
         "<P CLASS=\"indented\">One bold and code and more. Second line.</P>\n"},
        {"- one\n- two\n  - nested\n\n1. first\n2. second\n",
         "<P CLASS=\"indented\">- one</P>\n<P CLASS=\"indented\">- two</P>\n"
         "<P CLASS=\"indented\">- nested</P>\n<P CLASS=\"indented\">1. first</P>\n"
         "<P CLASS=\"indented\">2. second</P>\n"},
        {"> [!NOTE]\n> Mind this.\n\n> Plain quote.\n",
         "<P CLASS=\"indented\">Note: Mind this.</P>\n<P CLASS=\"indented\">Plain quote.</P>\n"},
        {"Run:\n\n```powershell\nGet-X |\n  Out-Y <a>\n```\n",
         "<P CLASS=\"indented\">Run:</P>\n"
         "<P CLASS=\"indented\"><pre><code>Get-X |\n  Out-Y &lt;a&gt;</code></pre></P>\n"},
        {"| A | B |\n|---|---|\n| 1 | 2 |\n",
         "<P CLASS=\"indented\"><TABLE BORDER=1><TR><TH>A</TH><TH>B</TH></TR>"
         "<TR><TD>1</TD><TD>2</TD></TR></TABLE></P>\n"},
        // Links: a web address is a link, anything else its text.
        {"See [Get-Y](Get-Y.md), [docs](/powershell/x) and [web](http://a.example/?a=1&b=\"2\").\n",
         "<P CLASS=\"indented\">See Get-Y, docs and "
         "<a href=\"http://a.example/?a=1&amp;b=&quot;2&quot;\">web</a>.</P>\n"},
        {"{{ Fill in the Description }}\n\n<!-- a comment -->\n", "<P CLASS=\"indented\"></P>\n"},
        {"Entities &copy; and \\* escapes.\n",
         "<P CLASS=\"indented\">Entities &copy; and * escapes.</P>\n"},
    };
    for (const Case& c : cases) {
        // The case text is appended to the shared front and goes through the full read and write,
        // and is printed on failure so that the case can be told from the others.
        const std::string page = CommandPageOf(importer, std::string(kFront) + c.description);
        EXPECT_EQ(SectionOf(page, "Detailed Description"), c.html) << c.description;
    }
}

// Checks how the blocks of an example are shared out around its first code block, and that platyPS
// placeholders leave no text on the page.
TEST(MarkdownCommandPage, ExamplesAndPlaceholders) {
    PrivateDataHome home;
    CHelpImporter importer;
    // The synopsis is a placeholder in every case, which lets the loop check its empty paragraph
    // beside the example.
    const char* kFront =
        "---\nschema: 2.0.0\n---\n# Get-X\n## SYNOPSIS\n{{ Fill in the Synopsis }}\n"
        "## EXAMPLES\n";
    // An example is laid out as title, introduction, code and remarks. With "First." and "Second."
    // before the code, both join the title by <BR>; the first code block follows, and the output
    // block and "After." come as paragraphs of their own behind it. Without a code block the
    // introduction and code stay empty, so "Just words." lands in the remarks after two <BR>s. An
    // example of placeholders alone keeps its title and those two breaks.
    struct Case {
        const char* examples;
        const char* html;  // the Examples section's body
    } cases[] = {
        {"### Example 1: Two intro "
         "paragraphs\nFirst.\n\nSecond.\n\n```\ncode\n```\n\n```output\nout\n```\n"
         "\nAfter.\n",
         "<P CLASS=\"indented\">Example 1: Two intro paragraphs<BR>First.<BR>Second."
         "<pre><code>code</code></pre><BR><P CLASS=\"indented\"><pre><code>out</code></pre></P>\n"
         "<P CLASS=\"indented\">After.</P>\n</P>"},
        {"### Example 2: No code\nJust words.\n",
         "<P CLASS=\"indented\">Example 2: No code<BR><BR><P CLASS=\"indented\">Just "
         "words.</P>\n</P>"},
        {"### Example 1\n{{ Add example description here }}\n\n```\n{{ Add example code here "
         "}}\n```\n",
         "<P CLASS=\"indented\">Example 1<BR><BR></P>"},
    };
    for (const Case& c : cases) {
        const std::string page = CommandPageOf(importer, std::string(kFront) + c.examples);
        EXPECT_EQ(SectionOf(page, "Examples"), c.html) << c.examples;
        EXPECT_EQ(SectionOf(page, "Synopsis"), "<P CLASS=\"indented\"></P>\n");
    }
}

// The body of an about page: what follows "<BODY>\n", without "</BODY>".
std::string AboutBodyOf(const std::string& text, const StringArray& knownNames,
                        std::string* title = nullptr) {
    // Each call builds its own data home and importer, so the cases of one test share no state
    // through them.
    PrivateDataHome home;
    CHelpImporter importer;
    HelpPage page;
    SourceProblem problem;
    // The name matters here: "about_Sample.md" marks the text as an about topic and supplies the
    // name shown under TOPIC, whatever the title in the text says.
    EXPECT_TRUE(markdown::ReadHelpPage(text, "about_Sample.md", page, problem))
        << problem.description;
    // Only names in this list become help links; other words of the same form, such as Out-X in
    // the tests below, stay plain text.
    const CAboutLinker linker(knownNames);
    const std::string html = Utf8(markdown::ConvertAboutTopic(importer, page.about, linker, 0));
    // The title is handed out only when asked for, because it lies in the page's head and is not
    // part of the returned body. The 7 is the length of "<TITLE>".
    if (title) {
        const std::size_t open = html.find("<TITLE>") + 7;
        *title = html.substr(open, html.find("</TITLE>") - open);
    }
    // The 7 covers "<BODY>" and its newline. The closing tag is searched from the end, so the body
    // runs up to the last one in the page.
    const std::size_t body = html.find("<BODY>\n") + 7;
    return html.substr(body, html.rfind("</BODY>") - body);
}

// Checks the plain layout: the topic name comes first, and the level-one heading that repeats it
// adds no heading of its own. The short description also serves as the page title, with its
// emphasis gone and its line end turned into a blank. Both known names in the last paragraph
// become links, even the one written as a code span.
TEST(MarkdownAboutPage, LayoutOfTheAboutConverter) {
    const char text[] =
        "---\ndescription: Front description.\ntitle: about_Sample\n---\n"
        "# about_Sample\n\n## Short description\n\nDescribes the *sample*\ntopic.\n\n"
        "## Long description\n\nUse `Get-Sample` with about_Other.\n";
    std::string title;
    const std::string body = AboutBodyOf(text, {u"Get-Sample", u"about_Other"}, &title);
    EXPECT_EQ(title, "Describes the sample topic.");
    EXPECT_EQ(body,
              "<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n"
              "<P CLASS=\"indented\">about_Sample</P>\n"
              "<DIV><STRONG>SHORT DESCRIPTION</STRONG></DIV><BR>\n"
              "<P CLASS=\"indented\">Describes the sample topic.</P>\n"
              "<DIV><STRONG>LONG DESCRIPTION</STRONG></DIV><BR>\n"
              "<P CLASS=\"indented\">Use <a href=\"QuendraHelp://Get-Sample\">Get-Sample</a> with "
              "<a href=\"QuendraHelp://about_Other\">about_Other</a>.</P>\n");
}

// Checks the shapes an about page keeps. Unlike a command page, it has real lists, block quotes
// and preformatted blocks, so these expected strings differ from those of the command page for
// similar markdown.
TEST(MarkdownAboutPage, MarkdownKeepsItsShape) {
    const char* kFront = "---\ntitle: about_Sample\n---\n# about_Sample\n## Long description\n";
    const StringArray known = {u"Get-Item", u"about_Providers"};
    // A link to another page loses its address and keeps its text, and known names in that text
    // are then linked: "the Get-Item page" gets a link on Get-Item, but "the providers" holds no
    // known name and stays plain. The list that begins with "3." keeps its number through START=3.
    // Level-two headings are put in capitals except for code spans, which gives "$Var AND MORE",
    // while a level-three heading keeps its case.
    struct Case {
        const char* markdown;
        const char* html;  // what the page holds after the LONG DESCRIPTION heading
    } cases[] = {
        {"```powershell\nGet-Item -Path \"C:\\\" | Out-X <y>\n    indented\n```\n",
         "<PRE CLASS=\"indented\"><a href=\"QuendraHelp://Get-Item\">Get-Item</a> -Path "
         "&quot;C:\\&quot; | Out-X &lt;y&gt;\n    indented</PRE>\n"},
        {"| Name | Use |\n|------|-----|\n| `a` | one & two |\n",
         "<TABLE BORDER=1 CLASS=\"indented\">\n<TR><TH>Name</TH><TH>Use</TH></TR>\n"
         "<TR><TD>a</TD><TD>one &amp; two</TD></TR>\n</TABLE>\n"},
        // Reference-style links resolve; a web link stays a link and nothing links inside it.
        {"See [the providers][01] and [about_Providers on the web][02].\n\n"
         "[01]: about_Providers.md\n[02]: http://example.org/about_Providers\n",
         "<P CLASS=\"indented\">See the providers and "
         "<a href=\"http://example.org/about_Providers\">about_Providers on the web</a>.</P>\n"},
        {"See [the Get-Item page](Get-Item.md).\n",
         "<P CLASS=\"indented\">See the <a href=\"QuendraHelp://Get-Item\">Get-Item</a> "
         "page.</P>\n"},
        {"> [!NOTE]\n> Mind the **gap**.\n",
         "<BLOCKQUOTE>\n<P CLASS=\"indented\"><STRONG>Note:</STRONG> Mind the gap.</P>\n"
         "</BLOCKQUOTE>\n"},
        {"> [!WARNING]\n>\n> Two paragraphs.\n",
         "<BLOCKQUOTE>\n<P CLASS=\"indented\"><STRONG>Warning:</STRONG> </P>\n"
         "<P CLASS=\"indented\">Two paragraphs.</P>\n</BLOCKQUOTE>\n"},
        {"<!-- link references -->\nText <!-- inline --> here.\n",
         "<P CLASS=\"indented\">Text  here.</P>\n"},
        {"- one\n- two\n\n  more\n\n3. three\n",
         "<UL CLASS=\"indented\">\n<LI>one</LI>\n<LI>two<BR><BR>\nmore</LI>\n</UL>\n"
         "<OL CLASS=\"indented\" START=3>\n<LI>three</LI>\n</OL>\n"},
        {"### A sub-heading\n\nCaf\xC3\xA9 \\<tag\\> \\*star\\*\n",
         "<DIV><STRONG>A sub-heading</STRONG></DIV><BR>\n"
         "<P CLASS=\"indented\">Caf&eacute; &lt;tag&gt; *star*</P>\n"},
        {"## `$Var` and more\n", "<DIV><STRONG>$Var AND MORE</STRONG></DIV><BR>\n"},
    };
    for (const Case& c : cases) {
        const std::string body = AboutBodyOf(std::string(kFront) + c.markdown, known);
        const std::string heading = "<DIV><STRONG>LONG DESCRIPTION</STRONG></DIV><BR>\n";
        const std::size_t at = body.find(heading);
        // Stops the test before npos is used as an offset below; the printed body shows what the
        // page held in place of the heading.
        ASSERT_NE(at, std::string::npos) << body;
        EXPECT_EQ(body.substr(at + heading.size()), c.html) << c.markdown;
    }
}

// With no known names nothing is linked. The front matter's description serves twice, as the page
// title and as the short description. The differing level-one title keeps its case and stands
// before that section, while "Overview" is put in capitals like other level-two headings.
TEST(MarkdownAboutPage, TopicNameTitleAndFrontMatterDescription) {
    // A title that differs from the file's topic stays as a heading; without a short
    // description section the front matter's description is the short description.
    const char text[] =
        "---\ndescription: From the front matter.\n---\n# Sample.Module\n\n## Overview\n\nText.\n";
    std::string title;
    const std::string body = AboutBodyOf(text, {}, &title);
    EXPECT_EQ(title, "From the front matter.");
    EXPECT_EQ(body,
              "<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n<P CLASS=\"indented\">about_Sample</P>\n"
              "<DIV><STRONG>Sample.Module</STRONG></DIV><BR>\n"
              "<DIV><STRONG>SHORT DESCRIPTION</STRONG></DIV><BR>\n"
              "<P CLASS=\"indented\">From the front matter.</P>\n"
              "<DIV><STRONG>OVERVIEW</STRONG></DIV><BR>\n<P CLASS=\"indented\">Text.</P>\n");
}

}  // namespace
}  // namespace pshelp
