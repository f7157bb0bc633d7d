// help_page_test.cpp: the readers of a stored help page (plain text, title, sections,
// synopsis, parameters, online address, whether a text is HTML) on tables of pages, odd and
// missing markup included; the page read as blocks and inline items; and pages written by
// the importer's own writers read back.
#include "htmlpage/help_page.h"

#include <gtest/gtest.h>

#include <string>

#include "import/about_converter.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "pshelp/types.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace {

using test_support::Utf8;
using test_support::Wide;

// A body in the layout the page writers use, one heading and content per pair.
String Page(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> sections) {
    String page = u"<HTML><HEAD><TITLE>T</TITLE></HEAD>\n<BODY>\n";
    for (const auto& section : sections) {
        page += kHeadingOpen;
        page += section.first;
        page += kHeadingClose;
        page += section.second;
    }
    return page + kPageEnd;
}

TEST(HelpPagePlainText, TagsAreBlanksAndReferencesDecoded) {
    struct Case {
        const char* html;
        std::size_t begin, end;
        const char* text;
    } cases[] = {
        {"", 0, String::npos, ""},
        {"plain words, no markup", 0, String::npos, "plain words, no markup"},
        {"  <P>Gets\n\tthe <b>items</b>&nbsp;&amp;&#160;child&#10;items.</P> ", 0, String::npos,
         "Gets the items & child items."},
        {"a<br>b", 0, String::npos, "a b"},
        {"&bogus; &lt;T&gt; &#x1F600;", 0, String::npos, "&bogus; <T> \xF0\x9F\x98\x80"},
        {"before <unclosed tag", 0, String::npos, "before"},
        // A tag whose '>' lies past the end ends the text; so does the end of the range.
        {"ab <i>cd</i>", 0, 5, "ab"},
        {"ab <i>cd</i>", 3, 8, "cd"},
        {"ab", 0, 99, "ab"},
        {"ab", 2, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(PlainText(Wide(c.html), c.begin, c.end)), c.text) << c.html;
    }
}

TEST(HelpPagePlainText, TagsRemovedJoinTheirNeighbours) {
    struct Case {
        const char16_t* markup;
        const char* text;
    } cases[] = {
        {u"", ""},
        {u"Get-<b>Item</b>", "Get-Item"},
        {u"<P CLASS=\"indented\">  one\r\n two </P>", "one two"},
        // A decoded no-break space is a blank, one after a blank makes two spaces; other
        // decoded blanks are kept as they are.
        {u"a &nbsp; b", "a  b"},
        {u"&nbsp;a&nbsp;", "a"},
        {u"a&#10;b", "a\nb"},
        {u"x &amp; y &unknown;", "x & y &unknown;"},
        {u"kept <until an unclosed tag", "kept"},
        {u"pair \xD83D\xDE00 lone \xD83D<b>\xDE00",
         "pair \xF0\x9F\x98\x80 lone \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(PlainTextTagsRemoved(c.markup)), c.text) << Utf8(c.markup);
    }
}

TEST(HelpPageTitle, FirstTitleElementInAnyCase) {
    struct Case {
        const char16_t* html;
        const char* title;
    } cases[] = {
        {u"", ""},
        {u"no markup at all", ""},
        {u"<HTML><HEAD><TITLE> Get-Item &amp; more </TITLE></HEAD>", "Get-Item & more"},
        {u"<title>lower</title><TITLE>second</TITLE>", "lower"},
        {u"<TiTlE>mixed</tItLe>", "mixed"},
        {u"<TITLE>never closed", "never closed"},
        {u"<TITLE></TITLE>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(PageTitle(c.html)), c.title) << Utf8(c.html);
}

TEST(HelpPageBody, StartsAtBodyElseHeadEnd) {
    struct Case {
        const char16_t* html;
        std::size_t start;
    } cases[] = {
        {u"", 0},
        {u"text", 0},
        {u"<HEAD></HEAD><body class=x>", 13},
        {u"<HEAD><TITLE>t</TITLE></head><P>", 22},
    };
    for (const Case& c : cases) EXPECT_EQ(PageBodyStart(c.html), c.start) << Utf8(c.html);
}

TEST(HelpPageSections, ContentRunsToTheNextHeadingOrThePageEnd) {
    const String page = Page({{u"Name", u"<P CLASS=\"indented\">Get-X</P>\n"},
                              {u"Synopsis", u"<P CLASS=\"indented\">Gets x.</P>\n"},
                              {u"Related Links", u"<P CLASS=\"indented\"></P>"}});
    struct Case {
        String html;
        const char16_t* heading;
        bool found;
        const char* content;
    } cases[] = {
        {page, kNameHeading, true, "<P CLASS=\"indented\">Get-X</P>\n"},
        {page, kSynopsisHeading, true, "<P CLASS=\"indented\">Gets x.</P>\n"},
        {page, kRelatedLinksHeading, true, "<P CLASS=\"indented\"></P>"},
        {page, kParametersHeading, false, ""},
        {page, u"synopsis", false, ""},  // headings match in their exact case
        {u"", kNameHeading, false, ""},
        {u"Synopsis as plain text", kSynopsisHeading, false, ""},
        // An about page's heading carries a BR; a page without the frame runs to its end.
        {u"<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n<P>about_X</P>\n", u"TOPIC", true,
         "<P>about_X</P>\n"},
        // A bare STRONG heading, and one at the very end of the text.
        {u"<STRONG>Notes</STRONG>n<DIV><STRONG>Next", kNotesHeading, true, "n"},
        {u"x<STRONG>Notes</STRONG>", kNotesHeading, true, ""},
        // The page's end before a later heading (a bundle's next page) ends the section.
        {u"<STRONG>Notes</STRONG>n</BODY>\n</HTML>\n<DIV><STRONG>Next", kNotesHeading, true, "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.html) + " / " + Utf8(c.heading));
        const PageRange range = FindSection(c.html, c.heading);
        EXPECT_EQ(range.found, c.found);
        EXPECT_EQ(Utf8(SectionContent(c.html, c.heading)), c.content);
        EXPECT_LE(range.begin, range.end);
        EXPECT_LE(range.end, c.html.size());
    }
}

// The two synopsis readers agree on the pages the writers make and differ, as their callers
// expect, on others.
TEST(HelpPageSynopsis, IndexAndListReaders) {
    struct Case {
        String html;
        const char* index;  // PageSynopsis
        const char* list;   // PageSynopsisTagsRemoved
    } cases[] = {
        {Page({{u"Synopsis", u"<P CLASS=\"indented\">Gets  the\nitems.</P>\n"}}), "Gets the items.",
         "Gets the items."},
        {Page({{u"Synopsis", u"<P CLASS=\"indented\">see <a href=\"http://e\">Foo</a>.</P>\n"}}),
         "see Foo .", "see Foo."},
        {Page({{u"Synopsis", u"<P CLASS=\"indented\">a &nbsp; b</P>\n"}}), "a b", "a  b"},
        {Page({{u"Synopsis", kEmptySection}}), "", ""},
        {Page({{u"Name", u"<P CLASS=\"indented\">x</P>"}}), "", ""},
        {u"", "", ""},
        {u"Synopsis: not a page", "", ""},
        // No paragraph in the section: the index reader takes the next section's.
        {Page({{u"Synopsis", u""}, {u"Syntax", u"<P CLASS=\"indented\">Get-X</P>"}}), "Get-X", ""},
        // A paragraph of another class, and one never closed.
        {u"<STRONG>Synopsis</STRONG><P>plain</P>", "", "plain"},
        {u"<STRONG>Synopsis</STRONG><P CLASS=\"indented\">open to the end", "open to the end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.html));
        EXPECT_EQ(Utf8(PageSynopsis(c.html)), c.index);
        EXPECT_EQ(Utf8(PageSynopsisTagsRemoved(c.html)), c.list);
    }
}

TEST(HelpPageParameters, NamesOfTheRowsOfTheSection) {
    const char16_t* table =
        u"<TABLE BORDER=0 CLASS=\"indented\">\n"
        u"<TR><TD><P>-Path &lt;String[]&gt;</P><P CLASS=\"indented\">Required: true<BR><BR></P>\n"
        u"</TD></TR><TR><TD><P>-Name_2</P><P CLASS=\"indented\"><BR></P>\n</TD></TR>"
        u"<TR><TD><P>- &lt;Nameless&gt;</P><P CLASS=\"indented\"><BR></P>\n</TD></TR></TABLE>\n";
    struct Case {
        String html;
        std::vector<const char*> names;
    } cases[] = {
        {Page({{u"Parameters", table}, {u"Input Type", kEmptySection}}), {"Path", "Name_2"}},
        // Rows past the section belong to another.
        {Page({{u"Parameters", u""}, {u"Examples", table}}), {}},
        {Page({{u"Synopsis", table}}), {}},
        {u"", {}},
        {u"-Path -Name", {}},
        {u"<STRONG>Parameters</STRONG><TR><TD><P>-Last", {"Last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.html));
        std::vector<std::string> names;
        for (const String& name : PageParameters(c.html)) names.push_back(Utf8(name));
        EXPECT_EQ(names, std::vector<std::string>(c.names.begin(), c.names.end()));
    }
}

TEST(HelpPageParameters, RowsGiveTypeDescriptionAndFacts) {
    const String page = Page(
        {{u"Parameters",
          u"<TABLE BORDER=0 CLASS=\"indented\">\n"
          u"<TR><TD><P>-Path &lt;String[]&gt;</P><P CLASS=\"indented\">Specifies the path.</P>\n"
          u"<P CLASS=\"indented\">A second &amp; last.</P>\n"
          u"<P CLASS=\"indented\">Required: true<BR>Position: 0<BR>Default value: None<BR>"
          u"Accept pipeline input: true (ByValue)<BR>Accept wildcard characters: "
          u"false<BR><BR></P>\n</TD></TR>"
          u"<TR><TD><P>-Force</P><P CLASS=\"indented\">Position: named<BR><BR></P>\n</TD></TR>"
          u"<TR><TD><P>-Cut &lt;Int32&gt;</P><P CLASS=\"indented\">Required: false"},
         {u"Input Type", kEmptySection}});
    const std::vector<PageParameter> rows = PageParameterRows(page);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Utf8(rows[0].name), "Path");
    EXPECT_EQ(Utf8(rows[0].valueType), "String[]");
    EXPECT_EQ(Utf8(rows[0].description), "Specifies the path. A second & last.");
    EXPECT_EQ(Utf8(rows[0].required), "true");
    EXPECT_EQ(Utf8(rows[0].position), "0");
    EXPECT_EQ(Utf8(rows[0].defaultValue), "None");
    EXPECT_EQ(Utf8(rows[0].pipelineInput), "true (ByValue)");
    EXPECT_EQ(Utf8(rows[0].wildcards), "false");
    EXPECT_EQ(Utf8(rows[1].name), "Force");
    EXPECT_EQ(rows[1].valueType, u"");
    EXPECT_EQ(rows[1].description, u"");
    EXPECT_EQ(rows[1].required, u"");
    EXPECT_EQ(Utf8(rows[1].position), "named");
    // A row cut short ends with its section.
    EXPECT_EQ(Utf8(rows[2].name), "Cut");
    EXPECT_EQ(Utf8(rows[2].valueType), "Int32");
    EXPECT_EQ(Utf8(rows[2].required), "false");

    EXPECT_TRUE(PageParameterRows(Page({{u"Synopsis", u"x"}})).empty());
    EXPECT_TRUE(PageParameterRows(u"").empty());
}

TEST(HelpPageOnline, FirstWebLinkAfterRelatedLinks) {
    struct Case {
        String html;
        const char* address;
    } cases[] = {
        {Page({{u"Related Links",
                u"<P CLASS=\"indented\"><a href=\"QuendraHelp://Get-X\">Get-X</a><BR>"
                u"<a href=\"https://e.org/x?a=1&amp;b\">Online Version:</a><BR>"
                u"<a href=\"http://second\">2</a></P>"}}),
         "https://e.org/x?a=1&amp;b"},
        {Page({{u"Synopsis", u"<a href=\"http://before\">b</a>"},
               {u"Related Links", u"<a href=\"http://after\">a</a>"}}),
         "http://after"},
        {Page({{u"Synopsis", u"<a href=\"http://before\">b</a>"}}), ""},
        {Page({{u"Related Links", u"<a href=\"HTTP://upper\">u</a><a href=\"ftp://x\">f</a>"}}),
         ""},
        {Page({{u"Related Links", kEmptySection}}), ""},
        {u"<STRONG>Related Links</STRONG><a href=\"http://unclosed", ""},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(PageOnlineAddress(c.html)), c.address) << Utf8(c.html);
}

TEST(HelpPageIsHtml, TextStartsWithATagBytesNameADocument) {
    struct TextCase {
        const char16_t* text;
        bool html;
    } texts[] = {
        {u"", false},       {u"plain text <b>later</b>", false},
        {u"<P>x", true},    {u"\xFEFF \t\r\n\f<HTML>", true},
        {u"\xFEFF", false}, {u"\xFEFF\xFEFF<P>", false},
        {u"\v<P>", false},
    };
    for (const TextCase& c : texts) EXPECT_EQ(LooksLikeHtml(c.text), c.html) << Utf8(c.text);

    struct BytesCase {
        std::string bytes;
        bool html;
    } files[] = {
        {"", false},
        {"<P>only a fragment</P>", false},
        {"junk\r\n<HTML><BODY>", true},
        {"<!DOCTYPE Html>", true},
        {"<htm>", false},
        {std::string(1019, ' ') + "<html>", true},   // "<html" within the first 1024 bytes
        {std::string(1020, ' ') + "<html>", false},  // cut at the 1024th byte
    };
    for (const BytesCase& c : files) EXPECT_EQ(HasHtmlDocumentStart(c.bytes), c.html) << c.bytes;
}

// The items of a page, space separated: <kind> (<kind+> when indented) and </> for blocks,
// 'text', | for BR, -- for HR, *[ ]* for bold, @name( and ~address( for links, ) at their end.
std::string Describe(const String& html) {
    static const char* const kKinds[] = {"h",     "p",    "table", "tr", "td", "pre",
                                         "quote", "list", "li",    "dl", "dt", "dd"};
    std::string out;
    for (const PageItem& item : ReadPageItems(html)) {
        if (!out.empty()) out += ' ';
        switch (item.kind) {
            case PageItem::kBlockStart:
                out += std::string("<") + kKinds[static_cast<int>(item.block)] +
                       (item.indented ? "+>" : ">");
                break;
            case PageItem::kBlockEnd:
                out += "</>";
                break;
            case PageItem::kText:
                out += "'" + Utf8(item.text) + "'";
                break;
            case PageItem::kLineBreak:
                out += "|";
                break;
            case PageItem::kRule:
                out += "--";
                break;
            case PageItem::kBoldStart:
                out += "*[";
                break;
            case PageItem::kBoldEnd:
                out += "]*";
                break;
            case PageItem::kLinkStart:
                out += (item.helpLink ? "@" : "~") + Utf8(item.text) + "(";
                break;
            case PageItem::kLinkEnd:
                out += ")";
                break;
        }
    }
    return out;
}

TEST(HelpPageItems, BlocksInlineItemsAndText) {
    struct Case {
        const char16_t* html;
        const char* items;
    } cases[] = {
        {u"", ""},
        {u"just text", "'just text'"},
        {u"<DIV><STRONG>Name</STRONG></DIV><P CLASS=\"indented\">Get-X</P>",
         "<h> *[ 'Name' ]* </> <p+> 'Get-X' </>"},
        // Indented: a P or TABLE by its class (any case, anywhere in it); PRE, BLOCKQUOTE,
        // UL, OL and DD always; a DIV never.
        {u"<p class=Indented><table class=\"x notindented\"><div class=indented><p class=other>",
         "<p+> <table+> <h> <p>"},
        {u"<pre><blockquote><ul><ol><dl><dt><dd><li><h3><tr><th><td>",
         "<pre+> <quote+> <list+> <list+> <dl> <dt> <dd+> <li> <h> <tr> <td> <td>"},
        // An end tag ends its block and the blocks inside it; one that matches none is
        // ignored, and a heading ends only by its own name.
        {u"<table><tr><td>a</table>b", "<table> <tr> <td> 'a' </> </> </> 'b'"},
        {u"<ul><li>a<li>b</ul>", "<list+> <li> 'a' <li> 'b' </> </> </>"},
        {u"<p>a</li></div>b</p>", "<p> 'a' 'b' </>"},
        {u"<h2>T</h3>x</h2>", "<h> 'T' 'x' </>"},
        // The head's text is left out, its tags are not; script, style and comments are.
        {u"<HEAD><TITLE>T</TITLE>x<BR></HEAD>y", "| 'y'"},
        {u"<head>a<body>b", "'b'"},
        {u"<!-- c --><script>s</script><style>y</style>z", "'z'"},
        {u"a<hr>b<br/>c", "'a' -- 'b' | 'c'"},
        // Bold counts its nesting; an end without a start is ignored.
        {u"</b><b>a<strong>b</strong>c</b></b>d", "*[ 'a' 'b' 'c' ]* 'd'"},
        // A link ends at its end tag or the next A; an A without href is no link.
        {u"<a href=\"QuendraHelp://Get-X\">x<a href=\"http://e\">y</a></a>",
         "@Get-X( 'x' ) ~http://e( 'y' )"},
        {u"<a name=top>t</a>", "'t'"},
        {u"<a href='quendrahelp://about_A B'>", "@about_A B("},
        {u"<a href=\"http://a?b=1&amp;c\"></a>", "~http://a?b=1&c( )"},
        {u"<a href=\"\">e</a>", "~( 'e' )"},
        // References decoded; surrogates paired or replaced.
        {u"a &amp; &#x1F600; &bogus; \xD800x\xD83D\xDE00",
         "'a & \xF0\x9F\x98\x80 &bogus; \xEF\xBF\xBDx\xF0\x9F\x98\x80'"},
        // What the page leaves open has no end.
        {u"<p><b><a href=\"http://x\">t", "<p> *[ ~http://x( 't'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(c.html), c.items) << Utf8(c.html);
}

// Pages the importer's writers make, read back: every reader finds what the MAML said.
TEST(HelpPageRoundTrip, CommandPageFromTheWriters) {
    test_support::PrivateDataHome home;
    CHelpImporter importer;
    const char* maml =
        "<command:command><command:details><command:name>Get-Round</command:name>"
        "<maml:description><maml:para>Gets a round &amp; trip.</maml:para></maml:description>"
        "</command:details>"
        "<command:syntax><command:syntaxItem><maml:name>Get-Round</maml:name>"
        "<command:parameter required=\"true\" position=\"0\"><maml:name>Path</maml:name>"
        "<command:parameterValue>String[]</command:parameterValue></command:parameter>"
        "</command:syntaxItem></command:syntax>"
        "<command:parameters>"
        "<command:parameter required=\"true\" position=\"0\" pipelineInput=\"false\" "
        "globbing=\"true\"><maml:name>Path</maml:name><maml:description><maml:para>Where "
        "to look.</maml:para></maml:description><command:parameterValue>String[]"
        "</command:parameterValue><dev:defaultValue>.</dev:defaultValue></command:parameter>"
        "<command:parameter required=\"false\" position=\"named\"><maml:name>Force_It"
        "</maml:name></command:parameter></command:parameters>"
        "<maml:relatedLinks><maml:navigationLink><maml:linkText>Set-Round</maml:linkText>"
        "</maml:navigationLink><maml:navigationLink><maml:linkText>Online Version:"
        "</maml:linkText><maml:uri>https://example.org/get-round</maml:uri>"
        "</maml:navigationLink></maml:relatedLinks></command:command>";
    COXParser parser;
    ASSERT_TRUE(parser.ParseText(Wide(maml)));
    const COXParserElement* command = parser.Root()->FindElement(u"command:command", false);
    ASSERT_NE(command, nullptr);
    const String page = BuildHelpPage(importer, *command);

    EXPECT_TRUE(LooksLikeHtml(page));
    EXPECT_EQ(Utf8(PageTitle(page)), "Get-Round");
    EXPECT_EQ(Utf8(PageSynopsis(page)), "Gets a round & trip.");
    EXPECT_EQ(Utf8(PageSynopsisTagsRemoved(page)), "Gets a round & trip.");
    EXPECT_EQ(Utf8(PageOnlineAddress(page)), "https://example.org/get-round");
    for (const char16_t* heading :
         {kNameHeading, kSynopsisHeading, kSyntaxHeading, kDescriptionHeading, kParametersHeading,
          kInputTypeHeading, kReturnTypeHeading, kNotesHeading, kExamplesHeading,
          kRelatedLinksHeading}) {
        EXPECT_TRUE(FindSection(page, heading).found) << Utf8(heading);
    }
    EXPECT_EQ(SectionContent(page, kNotesHeading), kEmptySection);
    EXPECT_EQ(Utf8(PlainText(SectionContent(page, kSyntaxHeading))),
              "Get-Round [-Path] <String[]> [<CommonParameters>]");

    const StringArray names = PageParameters(page);
    EXPECT_EQ(names, (StringArray{u"Path", u"Force_It"}));
    const std::vector<PageParameter> rows = PageParameterRows(page);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Utf8(rows[0].name), "Path");
    EXPECT_EQ(Utf8(rows[0].valueType), "String[]");
    EXPECT_EQ(Utf8(rows[0].description), "Where to look.");
    EXPECT_EQ(Utf8(rows[0].required), "true");
    EXPECT_EQ(Utf8(rows[0].position), "0");
    EXPECT_EQ(Utf8(rows[0].defaultValue), ".");
    EXPECT_EQ(Utf8(rows[0].pipelineInput), "false");
    EXPECT_EQ(Utf8(rows[0].wildcards), "true");
    EXPECT_EQ(Utf8(rows[1].name), "Force_It");
    EXPECT_EQ(Utf8(rows[1].position), "named");
    EXPECT_EQ(rows[1].valueType, u"");

    // Each section heading reads as a heading block in bold; the help link keeps its name.
    std::size_t headings = 0;
    bool helpLink = false;
    const std::vector<PageItem> items = ReadPageItems(page);
    for (std::size_t i = 0; i + 2 < items.size(); ++i) {
        if (items[i].kind == PageItem::kBlockStart && items[i].block == PageBlockKind::kHeading &&
            items[i + 1].kind == PageItem::kBoldStart && items[i + 2].kind == PageItem::kText)
            ++headings;
        if (items[i].kind == PageItem::kLinkStart && items[i].helpLink)
            helpLink = items[i].text == u"Set-Round";
    }
    EXPECT_EQ(headings, 10u);
    EXPECT_TRUE(helpLink);
}

TEST(HelpPageRoundTrip, AboutPageFromTheWriters) {
    test_support::PrivateDataHome home;
    CHelpImporter importer;
    const String page =
        BuildAboutPage(importer, u"TOPIC\n    about_Round\n\nSHORT DESCRIPTION\n    Goes round.\n");
    EXPECT_EQ(Utf8(PlainText(SectionContent(page, u"TOPIC"))), "about_Round");
    EXPECT_EQ(Utf8(PlainText(SectionContent(page, u"SHORT DESCRIPTION"))), "Goes round.");
    EXPECT_FALSE(FindSection(page, u"LONG DESCRIPTION").found);
    EXPECT_EQ(PageSynopsis(page), u"");
}

}  // namespace
}  // namespace pshelp
