// command_sections_test.cpp: the section writers of a command page and the shared text
// rules, as element snippet -> expected HTML tables.
#include "import/maml_sections.h"
#include "maml_test_util.h"
#include "support/bytes.h"

namespace pshelp {
namespace {

using test_support::RunWriter;
using test_support::Snippet;
using test_support::Utf8;

// Feeds small XML snippets of a help command to the section writers and compares the HTML they
// append, byte for byte, with an expected string. Most tests hold a table of cases and hand it to
// Check, which runs one writer on each snippet through RunWriter. Tests whose snippets or expected
// strings are put together at run time use their own case types and loops with the same
// comparison. GetElementText returns a text instead of appending one, so its test parses through
// Snippet. Cases share no writer output, so they can be reordered or extended freely.
struct Case {
    const char* xml;
    const char* html;
};

// Walks the half-open range from begin to end, so an empty range checks nothing. EXPECT_EQ lets
// the later cases run after a mismatch, and the snippet printed with the failure tells which row
// it was, since the rows have no names.
void Check(void (*writer)(String&, const COXParserElement&), const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        EXPECT_EQ(RunWriter(writer, c->xml), c->html) << c->xml;
    }
}

// The array reference lets the compiler deduce N, so a table needs neither a count nor an end
// marker. A plain pointer does not fit this overload; a caller with one has to use the
// three-argument form.
template <std::size_t N>
void Check(void (*writer)(String&, const COXParserElement&), const Case (&cases)[N]) {
    Check(writer, cases, cases + N);
}

// What most section writers put out when the section is missing or has nothing to show: one empty
// paragraph, closed by a line break. The break counts in the comparison. AppendParameters differs
// and writes nothing at all for a missing section.
const char kEmpty[] = "<P CLASS=\"indented\"></P>\n";

// Only the first two child objects of the element found are looked at. A comment before the text
// still gives "after", but two elements before it push "third" out of reach and the result is
// empty. CDATA does not count as text. Names match in either letter case, and entities come back
// as they were written. A path step looks at direct children, so "a" does not find the deeper
// element, while "nothing\x\a" skips the unmatched step, enters x and then finds a.
TEST(TextRules, GetElementText_TakesFirstOrSecondTextOnly) {
    struct TextCase {
        const char* xml;
        const char16_t* path;
        const char* text;
    } cases[] = {
        {"<e><a>  one \n</a></e>", u"a", "one"},
        {"<e><a><!-- c -->after</a></e>", u"a", "after"},
        {"<e><a><![CDATA[data]]></a></e>", u"a", ""},
        {"<e><a><b>inner</b>tail</a></e>", u"a", "tail"},
        {"<e><a><b/><c/>third</a></e>", u"a", ""},
        {"<e><a>first<b/>second</a></e>", u"a", "first"},
        {"<e><a></a></e>", u"a", ""},
        {"<e><a>x</a></e>", u"missing", ""},
        {"<e><x><a>deep</a></x></e>", u"a", ""},
        {"<e><x><a>deep</a></x></e>", u"nothing\\x\\a", "deep"},
        {"<e><a>Get-&amp;Item &lt;T&gt;</a></e>", u"A", "Get-&amp;Item &lt;T&gt;"},
    };
    // The parse check is an ASSERT because Item() is used right after it. A snippet that does not
    // parse therefore ends the whole test, while a wrong text only marks its own case and lets the
    // loop go on.
    for (const TextCase& c : cases) {
        Snippet snippet(c.xml);
        ASSERT_TRUE(snippet.Parsed()) << c.xml;
        EXPECT_EQ(Utf8(GetElementText(snippet.Item(), c.path)), c.text) << c.xml;
    }
}

// AppendParagraphs gives each paragraph its own P element; AppendJoinedParagraphs puts the texts
// together with nothing between, so One and Two become "OneTwo". They also differ in what they
// take as a paragraph: the second case shows a, b and c in the first form but only "a" in the
// second, which passes over names without the maml prefix. White space is trimmed at the ends of a
// paragraph and kept inside it. A link becomes an anchor only if it has both a link text and a uri
// that is not empty.
TEST(TextRules, AppendParagraphsAndJoinedParagraphs) {
    struct ParagraphCase {
        const char* xml;
        const char* formatted;
        const char* joined;
    } cases[] = {
        {"<d><maml:para>One</maml:para><maml:para>Two</maml:para></d>",
         "<P CLASS=\"indented\">One</P>\n<P CLASS=\"indented\">Two</P>\n", "OneTwo"},
        {"<d><Maml:Para> a </Maml:Para><PARA>b</PARA><para>c</para></d>",
         "<P CLASS=\"indented\">a</P>\n<P CLASS=\"indented\">b</P>\n<P CLASS=\"indented\">c</P>\n",
         "a"},
        // A paragraph's content is all its child objects; one with none shows nothing.
        {"<d><maml:para></maml:para><maml:para><b>x</b>y</maml:para>"
         "<maml:para><!-- c -->z</maml:para><other>w</other>text</d>",
         "<P CLASS=\"indented\">xy</P>\n<P CLASS=\"indented\">z</P>\n", "xyz"},
        {"<d><maml:para> <!-- c --> <b> </b> </maml:para></d>", "", ""},
        {"<d><maml:para>see <maml:navigationLink><maml:linkText>Auth Enum</maml:linkText>"
         "<maml:uri></maml:uri></maml:navigationLink> (http://x) in the library.</maml:para></d>",
         "<P CLASS=\"indented\">see Auth Enum (http://x) in the library.</P>\n",
         "see Auth Enum (http://x) in the library."},
        {"<d><maml:para><MAML:NavigationLink><maml:linkText> Web </maml:linkText>"
         "<maml:uri> http://a/\"q\" </maml:uri></MAML:NavigationLink>, then "
         "<i>more <b>nested</b></i>.</maml:para></d>",
         "<P CLASS=\"indented\"><a href=\"http://a/&quot;q&quot;\">Web</a>, then more "
         "nested.</P>\n",
         "<a href=\"http://a/&quot;q&quot;\">Web</a>, then more nested."},
        // A navigation link without link text is an element like any other.
        {"<d><maml:para>a <maml:navigationLink><maml:uri>u</maml:uri></maml:navigationLink> b"
         "</maml:para></d>",
         "<P CLASS=\"indented\">a u b</P>\n", "a u b"},
        {"<d><maml:para>\n   line one\n     line two\n  </maml:para></d>",
         "<P CLASS=\"indented\">line one\n     line two</P>\n", "line one\n     line two"},
        {"<d><maml:para>a &lt;b&gt; &#169;</maml:para></d>",
         "<P CLASS=\"indented\">a &lt;b&gt; &#169;</P>\n", "a &lt;b&gt; &#169;"},
        {"<d><maml:para>x <maml:para>nested</maml:para></maml:para></d>",
         "<P CLASS=\"indented\">x nested</P>\n", "x nested"},
    };
    // Both writers get the same snippet, so a change in the shared reading of paragraph content
    // shows up in both columns, while a change in the wrapping shows up in one.
    for (const ParagraphCase& c : cases) {
        EXPECT_EQ(RunWriter(AppendParagraphs, c.xml), c.formatted) << c.xml;
        EXPECT_EQ(RunWriter(AppendJoinedParagraphs, c.xml), c.joined) << c.xml;
    }
}

// The name is read more strictly than GetElementText reads a text: with a comment in front of
// Get-Item the result is the empty paragraph, although the text is the second child object. Line
// breaks and tabs around the name are trimmed, the prefixed names match in any letter case, and
// &amp; stays escaped instead of being decoded or escaped twice.
TEST(CommandSections, AppendName) {
    const Case cases[] = {
        {"<command:command><command:details><command:name>\n\t Get-Item \n"
         "</command:name></command:details></command:command>",
         "<P CLASS=\"indented\">Get-Item</P>\n"},
        // No command:details: the unmatched segment is skipped.
        {"<command:command><command:name>Get-Item</command:name></command:command>",
         "<P CLASS=\"indented\">Get-Item</P>\n"},
        {"<command:command><command:details><command:name><!-- c -->Get-Item"
         "</command:name></command:details></command:command>",
         kEmpty},
        {"<command:command><command:details/></command:command>", kEmpty},
        {"<Command:Command><Command:Details><Command:Name>Get-&amp;Item</Command:Name>"
         "</Command:Details></Command:Command>",
         "<P CLASS=\"indented\">Get-&amp;Item</P>\n"},
    };
    Check(AppendName, cases);
}

// Both writers run over the same snippets, because they differ just in which of the two
// descriptions they start from: the one inside command:details for the synopsis, the command's own
// for the description.
TEST(CommandSections, AppendSynopsisAndDescription) {
    // The two descriptions carry different texts, so a writer that picks the wrong one fails. The
    // second one has two paragraphs, which checks that the description does not stop after the
    // first.
    const char kBoth[] =
        "<command:command><command:details><maml:description><maml:para>Short.</maml:para>"
        "</maml:description></command:details><maml:description><maml:para>Long.</maml:para>"
        "<maml:para>More.</maml:para></maml:description></command:command>";
    // The capital D in the element name checks that the path to the description ignores letter
    // case as well.
    const char kOnlyOwn[] =
        "<command:command><maml:Description><maml:para>Own.</maml:para></maml:Description>"
        "</command:command>";
    // Both descriptions are there but hold an empty or a blank paragraph. Having the element is
    // not enough: with no visible text the writers fall back to the same output as for a missing
    // section.
    const char kEmptyPara[] =
        "<command:command><command:details><maml:description><maml:para/></maml:description>"
        "</command:details><maml:description><maml:para>  </maml:para></maml:description>"
        "</command:command>";
    const Case synopsis[] = {
        {kBoth, "<P CLASS=\"indented\">Short.</P>\n"},
        // Without command:details the command's own description shows here too.
        {kOnlyOwn, "<P CLASS=\"indented\">Own.</P>\n"},
        {kEmptyPara, kEmpty},
        {"<command:command/>", kEmpty},
    };
    // The same four snippets as for the synopsis, in the same order. Only the first row differs in
    // its result, which shows that the two writers part ways just when command:details has a
    // description with text.
    const Case description[] = {
        {kBoth, "<P CLASS=\"indented\">Long.</P>\n<P CLASS=\"indented\">More.</P>\n"},
        {kOnlyOwn, "<P CLASS=\"indented\">Own.</P>\n"},
        {kEmptyPara, kEmpty},
        {"<command:command/>", kEmpty},
    };
    Check(AppendSynopsis, synopsis);
    Check(AppendDescription, description);
}

// A syntax section with one item holding the given parameters.
std::string SyntaxOf(const std::string& parameters) {
    // The parameters go in as raw XML after the name and inside the same syntax item, so a case
    // can pass several parameters or foreign elements at once.
    return "<command:command><command:syntax><command:syntaxItem><maml:name>Get-Item"
           "</maml:name>" +
           parameters + "</command:syntaxItem></command:syntax></command:command>";
}

// The argument must bring its own leading space. An empty one gives "Get-Item
// [&lt;CommonParameters&gt;]", the line of a command without parameters, since the common part is
// written in each case.
std::string LineOf(const std::string& parameters) {
    return "<P CLASS=\"indented\">Get-Item" + parameters + " [&lt;CommonParameters&gt;]</P>\n";
}

// Two questions decide the brackets. If required is not "true" in any letter case, the whole
// parameter is optional: [-Path <String>]. If it is required, a position other than "named" puts
// brackets around the name alone: [-Path] <String>. Required and named gives no brackets. A
// missing position counts as not named, a missing required as not required, and "yes" is not taken
// for true.
TEST(CommandSections, AppendSyntax_ParameterForms) {
    // The value's own required='false' has no effect on the line: the expected forms never put
    // brackets around the value alone. Its angle brackets are added by the writer in escaped form.
    const std::string value =
        "<maml:name>Path</maml:name>"
        "<command:parameterValue required='false'>String</command:parameterValue>";
    // A parameter without a parameterValue is shown by its name alone, with no angle brackets
    // after it. The bracket rules stay the same, so position 0 gives [-Force].
    const std::string swtch = "<maml:name>Force</maml:name>";
    // The attributes are pasted in as they stand. An empty string just leaves a space before the
    // closing bracket, which is still valid XML and gives the case with neither attribute.
    auto param = [](const char* attributes, const std::string& content) {
        return std::string("<command:parameter ") + attributes + ">" + content +
               "</command:parameter>";
    };
    // Holds std::string instead of the character pointers of Case, because param builds its text
    // at run time and a pointer into such a temporary would not outlive the table's
    // initialization.
    struct FormCase {
        std::string parameters;
        std::string line;
    } cases[] = {
        {"", ""},
        {param("required='true' position='named'", value), " -Path &lt;String&gt;"},
        {param("required='true' position='0'", value), " [-Path] &lt;String&gt;"},
        {param("required='true'", value), " [-Path] &lt;String&gt;"},
        {param("required='false' position='named'", value), " [-Path &lt;String&gt;]"},
        {param("required='yes' position='1'", value), " [-Path &lt;String&gt;]"},
        {param("position='named'", value), " [-Path &lt;String&gt;]"},
        {param("Required='True' Position='NAMED'", value), " -Path &lt;String&gt;"},
        {param("required='true' position='named'", swtch), " -Force"},
        {param("required='true' position='0'", swtch), " [-Force]"},
        {param("required='false' position='named'", swtch), " [-Force]"},
        {param("", ""), " [-]"},
        {param("required='true' position='named'",
               "<maml:name>Filter</maml:name><command:parameterValue>"
               "Func&lt;T&gt;</command:parameterValue>"),
         " -Filter &lt;Func&lt;T&gt;&gt;"},
        // Document order, not position order; other children are ignored.
        {param("position='2'", swtch) + "<other/>" + param("position='1'", value),
         " [-Force] [-Path &lt;String&gt;]"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(RunWriter(AppendSyntax, SyntaxOf(c.parameters)), LineOf(c.line)) << c.parameters;
    }
}

// Without a syntax item there is no line and the empty paragraph is written. An item without a
// usable name still gets a line, under "Unknown"; a comment before the name makes it unusable, as
// in AppendName. Two items give two paragraphs, each with its own common parameters.
TEST(CommandSections, AppendSyntax_Items) {
    const Case cases[] = {
        {"<command:command/>", kEmpty},
        {"<command:command><command:syntax><other/></command:syntax></command:command>", kEmpty},
        {"<command:command><command:syntax><command:syntaxItem/></command:syntax></"
         "command:command>",
         "<P CLASS=\"indented\">Unknown [&lt;CommonParameters&gt;]</P>\n"},
        {"<command:command><command:syntax><command:syntaxItem><maml:name><!-- c -->A</maml:name>"
         "</command:syntaxItem></command:syntax></command:command>",
         "<P CLASS=\"indented\">Unknown [&lt;CommonParameters&gt;]</P>\n"},
        {"<command:command><command:syntax><command:syntaxItem><maml:name>A</maml:name>"
         "</command:syntaxItem><Command:SyntaxItem><maml:name>B</maml:name></Command:SyntaxItem>"
         "</command:syntax></command:command>",
         "<P CLASS=\"indented\">A [&lt;CommonParameters&gt;]</P>\n"
         "<P CLASS=\"indented\">B [&lt;CommonParameters&gt;]</P>\n"},
    };
    Check(AppendSyntax, cases);
}

// A missing section and an empty one differ here: without command:parameters nothing is written,
// while an empty element still gives the start and end of a table. A change that treats both alike
// would break one of the first two rows.
TEST(CommandSections, AppendParameters) {
    const char kTableStart[] = "<TABLE BORDER=0 CLASS=\"indented\">\n";
    // A std::string copy, since two character arrays cannot be joined with +. The expected tables
    // further down are built from it.
    const std::string start = kTableStart;
    const Case cases[] = {
        {"<command:command/>", ""},
        {"<command:command><command:parameters/></command:command>",
         "<TABLE BORDER=0 CLASS=\"indented\">\n</TABLE>\n"},
    };
    Check(AppendParameters, cases);

    // Each row holds just the TR part; the loop adds the table around it. The details come in a
    // fixed order whatever the order in the XML: the second case has globbing first in its tag,
    // yet the wildcard line comes last. Attributes that are missing leave out their line, and
    // variableLength is not shown. An element that is present but empty still counts: an empty
    // defaultValue gives "Default value: ", and an empty name gives "-", where a missing name
    // gives nothing.
    struct RowCase {
        const char* parameter;
        const char* row;
    } rows[] = {
        {"<command:parameter required='false' position='named'><maml:name>Force</maml:name>"
         "<maml:description><maml:para>Forces.</maml:para></maml:description></command:parameter>",
         "<TR><TD><P>-Force</P><P CLASS=\"indented\">Forces.</P>\n<P CLASS=\"indented\">"
         "Required: false<BR>Position: named<BR><BR></P>\n</TD></TR>"},
        {"<command:parameter globbing='False' pipelineInput='True (ByPropertyName)' "
         "position='1' required='True' variableLength='true'>"
         "<dev:defaultValue>Current &lt;dir&gt;</dev:defaultValue>"
         "<command:parameterValue required='true'>String</command:parameterValue>"
         "<maml:name>Path</maml:name></command:parameter>",
         "<TR><TD><P>-Path &lt;String&gt;</P><P CLASS=\"indented\">Required: True<BR>"
         "Position: 1<BR>Default value: Current &lt;dir&gt;<BR>"
         "Accept pipeline input: True (ByPropertyName)<BR>"
         "Accept wildcard characters: False<BR><BR></P>\n</TD></TR>"},
        {"<command:parameter required='true'><command:parameterValue>Int32"
         "</command:parameterValue><dev:defaultValue/></command:parameter>",
         "<TR><TD><P> &lt;Int32&gt;</P><P CLASS=\"indented\">Required: true<BR>"
         "Default value: <BR><BR></P>\n</TD></TR>"},
        {"<command:parameter><maml:description><maml:para/></maml:description>"
         "</command:parameter>",
         "<TR><TD><P></P><P CLASS=\"indented\"><BR></P>\n</TD></TR>"},
        {"<command:parameter><maml:name/></command:parameter>",
         "<TR><TD><P>-</P><P CLASS=\"indented\"><BR></P>\n</TD></TR>"},
    };
    for (const RowCase& c : rows) {
        // The table has pointers only, so the first literal is turned into a std::string before
        // the parameter is appended to it.
        const std::string xml = std::string("<command:command><command:parameters>") + c.parameter +
                                "</command:parameters></command:command>";
        EXPECT_EQ(RunWriter(AppendParameters, xml), start + c.row + "</TABLE>\n") << c.parameter;
    }

    // Two rows follow each other directly, in document order.
    const std::string two = std::string("<command:command><command:parameters>") +
                            rows[0].parameter + "<other/>" + rows[3].parameter +
                            "</command:parameters></command:command>";
    // The foreign element between the two parameters leaves no trace. Rows 0 and 3 are picked
    // because one is full and the other has neither name nor text, so an empty row must not be
    // dropped.
    EXPECT_EQ(RunWriter(AppendParameters, two), start + rows[0].row + rows[3].row + "</TABLE>\n");
}

// Both writers give one paragraph for each type: the name, three non-breaking spaces, then the
// first description paragraph. Unlike kEmpty, these paragraphs end without a line break. A type
// entry with nothing in it is still written, with the spaces alone, whereas a container without
// entries gives kEmpty.
TEST(CommandSections, AppendInputTypesAndReturnValues) {
    const Case inputs[] = {
        {"<command:command/>", kEmpty},
        {"<command:command><command:inputTypes/></command:command>", kEmpty},
        {"<command:command><command:inputTypes><command:inputType><dev:type><maml:name>"
         "System.String</maml:name></dev:type></command:inputType></command:inputTypes>"
         "</command:command>",
         "<P CLASS=\"indented\">System.String&nbsp;&nbsp;&nbsp;</P>"},
        {"<command:command><command:inputTypes><command:inputType/></command:inputTypes>"
         "</command:command>",
         "<P CLASS=\"indented\">&nbsp;&nbsp;&nbsp;</P>"},
        // A description beside dev:type is not shown; only the first paragraph of its own.
        {"<command:command><command:inputTypes><command:inputType><dev:type><maml:name>T"
         "</maml:name><maml:description><maml:para>First.</maml:para><maml:para>Second."
         "</maml:para></maml:description></dev:type><maml:description><maml:para>Beside."
         "</maml:para></maml:description></command:inputType></command:inputTypes>"
         "</command:command>",
         "<P CLASS=\"indented\">T&nbsp;&nbsp;&nbsp;First.</P>"},
    };
    // The first row has input types only and expects the empty paragraph, which proves that the
    // return value writer does not fall back to the other container.
    const Case returns[] = {
        {"<command:command><command:inputTypes><command:inputType><dev:type><maml:name>In"
         "</maml:name></dev:type></command:inputType></command:inputTypes></command:command>",
         kEmpty},
        {"<command:command><command:returnValues><command:returnValue><dev:type><maml:name>A"
         "</maml:name><maml:description><maml:para>One.</maml:para></maml:description>"
         "</dev:type></command:returnValue><command:returnValue><dev:type><maml:name>B"
         "</maml:name></dev:type></command:returnValue></command:returnValues>"
         "</command:command>",
         "<P CLASS=\"indented\">A&nbsp;&nbsp;&nbsp;One.</P>"
         "<P CLASS=\"indented\">B&nbsp;&nbsp;&nbsp;</P>"},
    };
    Check(AppendInputTypes, inputs);
    Check(AppendReturnValues, returns);
}

// The paragraphs of all alerts run on in document order, with no mark where one alert ends and the
// next begins, and the title of the set is left out. An alert whose only paragraph is empty counts
// as no notes.
TEST(CommandSections, AppendNotes) {
    const Case cases[] = {
        {"<command:command/>", kEmpty},
        {"<command:command><maml:alertSet><maml:alert><maml:para/></maml:alert>"
         "</maml:alertSet></command:command>",
         kEmpty},
        {"<command:command><maml:alertSet><maml:title>Ignored</maml:title><maml:alert>"
         "<maml:para>A1</maml:para><maml:para>A2</maml:para></maml:alert><maml:alert>"
         "<maml:para>B1</maml:para><maml:para>B2</maml:para></maml:alert></maml:alertSet>"
         "</command:command>",
         "<P CLASS=\"indented\">A1</P>\n<P CLASS=\"indented\">A2</P>\n"
         "<P CLASS=\"indented\">B1</P>\n<P CLASS=\"indented\">B2</P>\n"},
    };
    Check(AppendNotes, cases);
}

// Each example is one paragraph built in order: title, break, joined introduction, code block,
// break, formatted remarks. The breaks are written even when their neighbours are missing, so a
// title alone gives "T<BR><BR>". Code is trimmed at its ends, but the indentation of its later
// lines has to survive. A missing dev:code writes no block, while an empty one writes an empty
// block.
TEST(CommandSections, AppendExamples) {
    const Case cases[] = {
        {"<command:command/>", kEmpty},
        {"<command:command><command:examples/></command:command>", kEmpty},
        {"<command:command><command:examples><command:example><maml:title>--- EXAMPLE 1 ---"
         "</maml:title><maml:introduction><maml:para>PS C:\\&gt;</maml:para>"
         "</maml:introduction><dev:code>\nGet-Item .\n  | Select-Object\n    -First 1\n"
         "</dev:code><dev:remarks><maml:para>Shows it.</maml:para></dev:remarks>"
         "</command:example></command:examples></command:command>",
         "<P CLASS=\"indented\">--- EXAMPLE 1 ---<BR>PS C:\\&gt;<pre><code>Get-Item .\n"
         "  | Select-Object\n    -First 1</code></pre><BR>"
         "<P CLASS=\"indented\">Shows it.</P>\n</P>"},
        {"<command:command><command:examples><command:example><maml:title>T</maml:title>"
         "</command:example><command:example><maml:introduction><maml:para>a</maml:para>"
         "<maml:para>b</maml:para></maml:introduction><dev:code/></command:example>"
         "</command:examples></command:command>",
         "<P CLASS=\"indented\">T<BR><BR></P>"
         "<P CLASS=\"indented\"><BR>ab<pre><code></code></pre><BR></P>"},
    };
    Check(AppendExamples, cases);
}

// The href is the trimmed uri if there is one, otherwise an address built from the link text. A
// link without text is left out even if it has a uri, because nothing would be visible. Each link
// written is followed by a break.
TEST(CommandSections, AppendRelatedLinks) {
    // Wraps the links in maml:relatedLinks. With empty content this block still counts as present
    // and gives an open and closed paragraph without a line break, not kEmpty; an empty
    // command:relatedLinks in the rows above is treated as missing.
    auto links = [](const std::string& content) {
        return "<command:command><maml:relatedLinks>" + content +
               "</maml:relatedLinks></command:command>";
    };
    const std::string open = "<P CLASS=\"indented\">";
    struct LinkCase {
        std::string xml;
        std::string html;
    } cases[] = {
        {"<command:command/>", kEmpty},
        // Links in command:relatedLinks read as those in maml:relatedLinks do.
        {"<command:command><command:relatedLinks><maml:navigationLink><maml:linkText>X"
         "</maml:linkText></maml:navigationLink></command:relatedLinks></command:command>",
         open + "<a href=\"QuendraHelp://X\">X</a><BR></P>"},
        {"<command:command><COMMAND:RelatedLinks><maml:navigationLink><maml:linkText>Online"
         "</maml:linkText><maml:uri>https://example.org/x</maml:uri></maml:navigationLink>"
         "</COMMAND:RelatedLinks></command:command>",
         open + "<a href=\"https://example.org/x\">Online</a><BR></P>"},
        // An empty command:relatedLinks, as some writers leave, is no block at all.
        {"<command:command><command:relatedLinks/></command:command>", kEmpty},
        {"<command:command><command:relatedLinks> </command:relatedLinks></command:command>",
         kEmpty},
        // Both blocks: maml:relatedLinks is read, wherever it stands.
        {"<command:command><command:relatedLinks><maml:navigationLink><maml:linkText>C"
         "</maml:linkText></maml:navigationLink></command:relatedLinks><maml:relatedLinks>"
         "<maml:navigationLink><maml:linkText>M</maml:linkText></maml:navigationLink>"
         "</maml:relatedLinks></command:command>",
         open + "<a href=\"QuendraHelp://M\">M</a><BR></P>"},
        // Only a direct child counts.
        {"<command:command><command:details><command:relatedLinks><maml:navigationLink>"
         "<maml:linkText>X</maml:linkText></maml:navigationLink></command:relatedLinks>"
         "</command:details></command:command>",
         kEmpty},
        {links(""), open + "</P>"},
        {links("<maml:navigationLink><maml:linkText>Get-Item</maml:linkText><maml:uri/>"
               "</maml:navigationLink>"),
         open + "<a href=\"QuendraHelp://Get-Item\">Get-Item</a><BR></P>"},
        {links("<maml:navigationLink><maml:linkText>about_Item Names</maml:linkText>"
               "</maml:navigationLink>"),
         open + "<a href=\"QuendraHelp://about_Item Names\">about_Item Names</a><BR></P>"},
        {links("<maml:navigationLink><maml:linkText>Online Version:</maml:linkText><maml:uri>"
               " https://example.org/a?b=1&amp;c=2 </maml:uri></maml:navigationLink>"),
         open + "<a href=\"https://example.org/a?b=1&amp;c=2\">Online Version:</a><BR></P>"},
        {links("<maml:navigationLink><maml:uri>https://example.org</maml:uri>"
               "</maml:navigationLink><maml:navigationLink><maml:linkText>A</maml:linkText>"
               "</maml:navigationLink><other/><maml:navigationLink><maml:linkText>B"
               "</maml:linkText></maml:navigationLink>"),
         open + "<a href=\"QuendraHelp://A\">A</a><BR><a href=\"QuendraHelp://B\">B</a><BR></P>"},
        // A double quote never ends the href attribute early; the visible text stays.
        {links("<maml:navigationLink><maml:linkText>Say \"hi\"</maml:linkText>"
               "</maml:navigationLink><maml:navigationLink><maml:linkText>Web</maml:linkText>"
               "<maml:uri>https://example.org/\"x\" onclick=\"y</maml:uri></maml:navigationLink>"),
         open + "<a href=\"QuendraHelp://Say &quot;hi&quot;\">Say \"hi\"</a><BR>"
                "<a href=\"https://example.org/&quot;x&quot; onclick=&quot;y\">Web</a><BR></P>"},
    };
    // The table is made of strings built by the lambda, so it cannot go through Check, which takes
    // rows of character pointers.
    for (const LinkCase& c : cases) {
        EXPECT_EQ(RunWriter(AppendRelatedLinks, c.xml), c.html) << c.xml;
    }
}

}  // namespace
}  // namespace pshelp
