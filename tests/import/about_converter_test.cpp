// about_converter_test.cpp: whole about pages, the line reader, the entity table and the
// section readers.
#include "import/about_converter.h"

#include <gtest/gtest.h>

#include <set>

#include "import/about_entities.h"
#include "import/help_importer.h"
#include "support/bytes.h"
#include "support/data_home.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::Utf8;

class AboutConverterTest : public ::testing::Test {
  protected:
    AboutConverterTest() {
        m_Importer.m_AboutFontFace = u"Lucida Console";
        m_Importer.m_AboutFontSize = 9;
        m_Importer.m_RightIndent = 5;
        m_Importer.m_LeftIndent = 15;
        // These two are decoys. About pages use the m_About settings, so neither this face nor the
        // size 77 may turn up in a page.
        m_Importer.m_HelpFontFace = u"Unused Face";
        m_Importer.m_HelpFontSize = 77;
    }

    // The head of an about page with the fixture's settings, written out row by row.
    static String ExpectedHead(const String& title) {
        // Nothing here is read from m_Importer, so new values in the constructor need the same
        // change in this text: font size 9 appears as 9pt, the left indent as 15pt and the right
        // one as 5pt. The title goes in as given, so callers pass it already encoded.
        return String(u"<HTML>\n\t<HEAD>\n") +
               u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n" +
               u"<META name=\"GENERATOR\" content=\"Quendra PowerShellHelp\">\n" +
               u"<META name=\"source\">\n" + u"<BASEFONT face=\"Lucida Console\" size=\"2\">\n" +
               u"<TITLE>" + title +
               u"</TITLE><STYLE>BODY { FONT-FAMILY:Lucida Console; FONT-SIZE:9pt }\n" +
               u"P { FONT-FAMILY:Lucida Console; FONT-SIZE:9pt }\n" +
               u"DIV { FONT-FAMILY:Lucida Console; FONT-SIZE:9pt }\n" +
               u"TD { FONT-FAMILY:Lucida Console; FONT-SIZE:9pt }\n" + u"</STYLE>\n" +
               u"<STYLE TYPE=\"text/css\">\n" + u"<!--\n" + u".indented\n" + u"   {\n" +
               u"   padding-left: 15pt;\n" + u"   padding-right: 5pt;\n" + u"   }\n" + u"-->\n" +
               u"</STYLE>\n" + u"</HEAD>\n" + u"<BODY>\n";
    }

    // Going through here makes each expected page a check of both converters. They rewrite their
    // argument in place, so each gets its own copy of the text. A difference is reported without
    // ending the test, and the production page goes back for the caller's own comparison.
    String Convert(const String& text, const StringArray& names, int titleFlag) {
        String page = text;
        ConvertAboutText(m_Importer, page, names, titleFlag);
        String reference = text;
        ConvertAboutTextReference(m_Importer, reference, names, titleFlag);
        EXPECT_EQ(Utf8(page), Utf8(reference)) << "production and reference differ";
        return page;
    }

    // Declared before the importer, so it is set up first and torn down last.
    PrivateDataHome m_Home;
    CHelpImporter m_Importer;
};

TEST_F(AboutConverterTest, TopicAndShortDescription_GivesWholePage_TitleByFlag) {
    const String text = u"TOPIC\n    about_Foo\n\nSHORT DESCRIPTION\n    Does things\n";
    // A line without indentation becomes a heading, and indented lines form a paragraph. A
    // paragraph line ends in one BR and a blank line after it adds another, which is why about_Foo
    // has two and Does things has one.
    const String body =
        u"<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n"
        u"<P CLASS=\"indented\">about_Foo<BR><BR>\n"
        u"</P>\n"
        u"<DIV><STRONG>SHORT DESCRIPTION</STRONG></DIV><BR>\n"
        u"<P CLASS=\"indented\">Does things<BR>\n"
        u"</P>\n"
        u"</BODY>\n</HTML>\n";
    // Flag 1 takes the title from the topic, flag 0 from the short description.
    EXPECT_EQ(Utf8(Convert(text, {}, 1)), Utf8(ExpectedHead(u"about_Foo") + body));
    EXPECT_EQ(Utf8(Convert(text, {}, 0)), Utf8(ExpectedHead(u"Does things") + body));
    // The page's own topic stays unlinked even when it is a known name.
    EXPECT_EQ(Utf8(Convert(text, {u"about_Foo"}, 0)), Utf8(ExpectedHead(u"Does things") + body));
}

TEST_F(AboutConverterTest, LinksEntitiesAndLineEnds_GiveWholePage) {
    const String text =
        u"TOPIC\r\n\tabout_Bar\r\n\r\n"
        u"SHORT DESCRIPTION\r\n    Uses Get-Item (see about_foo) and about_Bar, Items.\r\n\r\n\r\n"
        u"NOTES\r\n  a <script block> b\r\n"
        u"  <x> & \u00e9 \u201Cq\u201D \u2026 http://example.com/a. https://no\r\n";
    // Sorted as the import sorts: "Item" comes before "Get-Item" and claims its end first.
    const StringArray names = {u"about_Foo", u"Item", u"Get-Item"};
    const String expected =
        ExpectedHead(u"Uses Get-Item (see about_foo) and about_Bar, Items.") +
        u"<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n"
        u"<P CLASS=\"indented\">about_Bar<BR><BR>\n"
        u"</P>\n"
        u"<DIV><STRONG>SHORT DESCRIPTION</STRONG></DIV><BR>\n"
        u"<P CLASS=\"indented\">Uses Get-<a href=\"QuendraHelp://Item\">Item</a> (see "
        u"<a href=\"QuendraHelp://About_Foo\">About_Foo</a>) and "
        u"<a href=\"QuendraHelp://about_Bar,\">about_Bar,</a> Items.<BR><BR><BR>\n"
        u"</P>\n"
        u"<DIV><STRONG>NOTES</STRONG></DIV><BR>\n"
        u"<P CLASS=\"indented\">a (script block) b<BR>\n"
        u"&lt;x&gt; &amp; &eacute; &quot;q&quot; ... "
        u"<a href=\"http://example.com/a\">http://example.com/a</a>. https://no<BR>\n"
        u"</P>\n"
        u"</BODY>\n</HTML>\n";
    EXPECT_EQ(Utf8(Convert(text, names, 0)), Utf8(expected));
}

// An empty line at the start has no indentation and so counts as a heading: of three line ends,
// the first closes that line and the other two become its BRs. Lines of blanks are indented and go
// into a paragraph with one BR each. A lone CR ends a line too.
TEST_F(AboutConverterTest, BodyLayout_Table) {
    struct Case {
        const char16_t* text;
        const char16_t* body;  // between "<BODY>\n" and "</BODY>"
    } cases[] = {
        {u"", u""},
        {u"\n\n\n", u"<DIV><STRONG><BR><BR></STRONG></DIV><BR>\n"},
        {u"\r\n\r\nTOPIC",
         u"<DIV><STRONG><BR></STRONG></DIV><BR>\n<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n"},
        {u"   \n   \n", u"<P CLASS=\"indented\"><BR>\n<BR>\n</P>\n"},
        {u"  one\n\ttwo", u"<P CLASS=\"indented\">one<BR>\ntwo<BR>\n</P>\n"},
        {u"A\rB\n", u"<DIV><STRONG>A</STRONG></DIV><BR>\n<DIV><STRONG>B</STRONG></DIV><BR>\n"},
        {u" x\nHEAD & CO\n y\n",
         u"<P CLASS=\"indented\">x<BR>\n</P>\n<DIV><STRONG>HEAD &amp; CO</STRONG></DIV><BR>\n"
         u"<P CLASS=\"indented\">y<BR>\n</P>\n"},
        {u"X\n  <script block>\n",
         u"<DIV><STRONG>X</STRONG></DIV><BR>\n<P CLASS=\"indented\">(script block)<BR>\n</P>\n"},
    };
    for (const Case& c : cases) {
        const String page = Convert(c.text, {}, 0);
        const std::size_t start = page.find(u"<BODY>\n");
        const std::size_t end = page.rfind(u"</BODY>\n</HTML>\n");
        ASSERT_NE(start, String::npos);
        // The closing BODY and HTML tags with their line ends make 16 characters, so this proves
        // that nothing follows them. If they were missing, npos plus 16 would wrap round to 15,
        // which is shorter than the head and fails as well.
        ASSERT_EQ(end + 16, page.size()) << Utf8(c.text);
        EXPECT_EQ(Utf8(page.substr(start + 7, end - start - 7)), Utf8(c.body)) << Utf8(c.text);
    }
}

TEST_F(AboutConverterTest, EmptyText_GivesHeadAndPageEndWithEmptyTitle) {
    EXPECT_EQ(Utf8(Convert(u"", {u"Get-Item"}, 1)),
              Utf8(ExpectedHead(u"") + u"</BODY>\n</HTML>\n"));
}

// A tab counts 8 columns, so a tab and a blank give 9. Blank lines after a line are consumed with
// it and appended as BRs, and CR CR LF is a single line end. Blanks in front are measured and
// removed, while those at the end of a text line stay.
TEST(AboutLineTest, ReadAboutLine_Table) {
    struct Case {
        const char16_t* text;
        const char16_t* line;
        int indentation;
        const char16_t* rest;
    } cases[] = {
        {u"  abc\r\ndef", u"abc", 2, u"def"},
        {u"\t x\n\n\nnext", u"x<BR><BR>", 9, u"next"},
        {u"x\r\r\ny", u"x", 0, u"y"},
        {u"x\n\r\n\r\n", u"x<BR><BR>", 0, u""},
        {u"x\ry", u"x", 0, u"y"},
        {u"   ", u"", 3, u""},
        {u"\n\ny", u"<BR>", 0, u"y"},
        {u"a  b\t\n", u"a  b\t", 0, u""},
        {u"a\u2013b \u2018c\u2019 \u201Cd\u201D e\u2026\u2026", u"a-b 'c' &quot;d&quot; e......", 0,
         u""},
        {u"<&>\"\u00a0\u00e9\u00ff\u0100'\U0001F600",
         u"&lt;&amp;&gt;&quot;&nbsp;&eacute;&yuml;\u0100'\U0001F600", 0, u""},
    };
    for (const Case& c : cases) {
        const String text = c.text;
        const char16_t* cursor = text.data();
        // The old content must be replaced, not appended to.
        String line = u"stale";
        const int indentation = ReadAboutLine(cursor, text.data() + text.size(), line);
        EXPECT_EQ(Utf8(line), Utf8(c.line)) << Utf8(c.text);
        EXPECT_EQ(indentation, c.indentation) << Utf8(c.text);
        EXPECT_EQ(Utf8(String(cursor, text.data() + text.size())), Utf8(c.rest)) << Utf8(c.text);
    }
}

// The ampersand of an existing entity is encoded again, so a line may go through this just once.
// Characters without an entity, such as U+0100 and the en dash, pass unchanged.
TEST(AboutEntitiesTest, EncodeEntities_Table) {
    struct Case {
        const char16_t* line;
        const char16_t* encoded;
    } cases[] = {
        {u"", u""},
        {u"plain 'text' \u0100\u2013", u"plain 'text' \u0100\u2013"},
        {u"\"&<>", u"&quot;&amp;&lt;&gt;"},
        {u"&amp;", u"&amp;amp;"},
        {u"\u00a0\u00a1\u00ad\u00bf", u"&nbsp;&iexcl;&shy;&iquest;"},
        {u"\u00c6\u00d0\u00d7\u00de\u00df", u"&AElig;&ETH;&times;&THORN;&szlig;"},
        {u"\u00e0\u00f0\u00f7\u00fe\u00ff", u"&agrave;&eth;&divide;&thorn;&yuml;"},
        {u"x\u00e9y", u"x&eacute;y"},
    };
    for (const Case& c : cases) {
        String line = c.line;
        EncodeEntities(line);
        EXPECT_EQ(Utf8(line), Utf8(c.encoded)) << Utf8(c.line);
    }
}

// The hundred are the 96 characters from A0 to FF and four from ASCII: the double quote, the
// ampersand and the two angle brackets.
TEST(AboutEntitiesTest, Table_HasOneDistinctNamedEntityForEachOfTheHundredCharacters) {
    std::set<String> entities;
    int count = 0;
    // The counter is wider than char16_t because a 16-bit one would wrap from FFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const char16_t* entity = AboutEntity(static_cast<char16_t>(c));
        if (entity == nullptr) continue;
        ++count;
        const String text = entity;
        EXPECT_TRUE(text.size() > 2 && text.front() == u'&' && text.back() == u';') << Utf8(text);
        entities.insert(text);
        EXPECT_TRUE(c >= 0xA0 || c == u'"' || c == u'&' || c == u'<' || c == u'>') << int(c);
    }
    EXPECT_EQ(count, 100);
    EXPECT_EQ(entities.size(), 100u);
}

// The topic is the paragraph after its heading, even past another heading, as the NOTES row shows.
// The heading is matched by its beginning and by case, so TOPICS counts and topic does not. Line
// breaks and nbsp are dropped with no blank in their place, while the amp entity stays encoded.
TEST(AboutSectionTest, GetTopicTextAndShortDescription_Table) {
    const String topic = u"<DIV><STRONG>TOPIC</STRONG></DIV><BR>\n";
    const String shortDescription = u"<DIV><STRONG>SHORT DESCRIPTION</STRONG></DIV><BR>\n";
    const String synopsis = u"<DIV><STRONG>SYNOPSIS</STRONG></DIV><BR>\n";
    const String other = u"<DIV><STRONG>NOTES</STRONG></DIV><BR>\n";
    auto paragraph = [](const String& lines) {
        return u"<P CLASS=\"indented\">" + lines + u"</P>\n";
    };
    // SYNOPSIS stands in when there is no SHORT DESCRIPTION heading. If that heading exists but no
    // paragraph follows it, the result is empty even though the synopsis has text.
    struct Case {
        String page;
        const char16_t* topic;
        const char16_t* shortDescription;
    } cases[] = {
        {u"", u"", u""},
        {topic + paragraph(u"about_X<BR><BR>\n"), u"about_X", u""},
        {topic + other + paragraph(u"later<BR>\n"), u"later", u""},
        {topic, u"", u""},
        {topic + paragraph(u"a&nbsp;b<BR>\nc &amp; d<BR>\n"), u"abc &amp; d", u""},
        {shortDescription + paragraph(u"Does things.<BR>\n") + synopsis + paragraph(u"no<BR>\n"),
         u"", u"Does things."},
        {synopsis + paragraph(u"From the synopsis<BR>\n"), u"", u"From the synopsis"},
        {synopsis + paragraph(u"s<BR>\n") + shortDescription, u"", u""},
        {u"<STRONG>TOPICS</STRONG>" + paragraph(u"prefix matches<BR>\n"), u"prefix matches", u""},
        {u"<STRONG>topic</STRONG>" + paragraph(u"case matters<BR>\n"), u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(GetTopicText(c.page)), Utf8(c.topic)) << Utf8(c.page);
        EXPECT_EQ(Utf8(GetShortDescription(c.page)), Utf8(c.shortDescription)) << Utf8(c.page);
    }
}

}  // namespace
}  // namespace pshelp
