// Tests of the HTML page object: visible text, title, text search, and reading pages from
// HTML files and MIME archives in their charsets.
#include "htmlpage/html_file.h"

#include <gtest/gtest.h>

#include <string>

#include "htmlpage/html_entities.h"
#include "htmlpage/page_source.h"
#include "support/bytes.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::TempFolderTest;
using test_support::Utf16Be;
using test_support::Utf16Le;
using test_support::Utf8;

String TextOf(const String& html) {
    CHTMLFile page;
    page.SetHTML(html);
    return page.GetText();
}

using PageFiles = TempFolderTest;

// Block tags such as P and TD part their contents with one newline, inline tags join without a
// gap, and runs of blanks collapse to one space and vanish at both ends. PRE keeps its blanks but
// turns CR LF into LF, and the text after it starts a new line.
TEST(VisibleText, KeepsWhatAReaderSees) {
    // In the entity rows, code 150 is read as a windows-1252 byte and gives U+2013, and code 0
    // becomes U+FFFD. A known name decodes without its semicolon, so copy2 gives the sign and then
    // a 2, while an unknown name stays as written.
    struct Case {
        const char16_t* html;
        const char16_t* text;
    } cases[] = {
        {u"<P>one</P><P>two</P>", u"one\ntwo"},
        {u"a<BR>b<br/>c", u"a\nb\nc"},
        {u"<b>bold</b> and <i>it</i>alic", u"bold and italic"},
        {u"  lots   of\n\t space  ", u"lots of space"},
        {u"<PRE>a  b\r\n c</PRE>after", u"a  b\n c\nafter"},
        {u"x<script>var s = '<p>no</p>';</script>y", u"xy"},
        {u"x<SCRIPT type=\"t\">if (a </b) {}</SCRIPT >y", u"xy"},
        {u"x<style>P { FONT-FAMILY: Arial }</style>y", u"xy"},
        {u"x<!-- hidden <b>text</b> -->y", u"xy"},
        {u"a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;", u"a <b> & \"c\" 'd'"},
        {u"&eacute;&yuml;&nbsp;&euro;&hellip;&Omega;", u"\u00E9\u00FF\u00A0\u20AC\u2026\u03A9"},
        {u"&#65;&#x42;&#X43;&#150;&#128512;&#0;", u"ABC\u2013\U0001F600\uFFFD"},
        {u"&amp &lt x &unknown; &copy2 & ;", u"& < x &unknown; \u00A92 & ;"},
        {u"a < b and c<>d", u"a < b and c<>d"},
        {u"<TD>cell1</TD><TD>cell2</TD>", u"cell1\ncell2"},
        {u"<a href=\"x>y\">link</a>", u"link"},
        {u"<!DOCTYPE html><?xml version=\"1.0\"?>text", u"text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(TextOf(c.html)), Utf8(c.text)) << Utf8(c.html);
    }
}

TEST(VisibleText, TitleComesFirstAndIsTrimmed) {
    CHTMLFile page;
    page.SetHTML(
        u"<HTML><HEAD><TITLE>\n  Get-Item &amp;  co </TITLE><STYLE>BODY{}</STYLE></HEAD>"
        u"<BODY><P>Gets the item.</P><title>second</title></BODY></HTML>");
    EXPECT_EQ(Utf8(page.GetTitle()), "Get-Item & co");
    EXPECT_EQ(Utf8(page.GetText()), "Get-Item & co\nGets the item.\nsecond");
}

// What is left open decides how much is lost. An unclosed comment or script swallows the rest,
// whereas an unclosed quote counts as a plain character, so the tag ends at the next '>' and the
// text after it survives. Incomplete character references stay as written.
TEST(VisibleText, BrokenMarkupEndsTheTextButNeverCrashes) {
    struct Case {
        String html;
        const char16_t* text;
    } cases[] = {
        {u"before<!-- never closed <p>x</p>", u"before"},
        {u"before<script>never closed", u"before"},
        {u"before<div class=\"never closed>text", u"before\ntext"},
        {u"before<p", u"before"},
        {u"<title>unclosed", u"unclosed"},
        {u"x&#", u"x&#"},
        {u"x&#x;", u"x&#x;"},
        {u"&", u"&"},
        {u"<a b='1' c=\"2\" d=3>ok</a>", u"ok"},
        {u"<p title=\"" + String(200000, u'a') + u"\">after huge attribute</p>",
         u"after huge attribute"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(TextOf(c.html)), Utf8(c.text)) << Utf8(c.html.substr(0, 60));
    }
}

// Each round adds 13 characters, 260,000 in all. Scanning to the end from each of the 20,000 tags
// would cost about 2.6 billion steps and show as a very long run; the expectation itself checks
// that text between the tags comes through.
TEST(VisibleText, ManyUnclosedQuotesStayLinear) {
    String html;
    for (int i = 0; i < 20000; ++i) html += u"<a b=\"x>word ";
    // Only the first quote pairs with a later one; the rest has no closing quote, which must
    // not make every tag scan to the end again.
    const String text = TextOf(html);
    EXPECT_NE(text.find(u"word"), String::npos);
}

TEST(FindText, MatchOptions) {
    struct Case {
        const char16_t* needle;
        int matchCase;
        int wholeWord;
        bool found;
    } cases[] = {
        {u"Get-Item", 1, 0, true},
        {u"get-item", 1, 0, false},
        {u"get-item", 0, 0, true},
        {u"ITEMS", 0, 0, true},
        {u"ITEMS", 0, 1, false},  // only in "items_x"
        {u"item", 0, 1, true},    // "Get-Item" ends the word at '-' and '.'
        {u"tem", 0, 1, false},
        {u"caf\u00E9", 1, 1, false},  // only inside "caf\u00E9s"
        {u"caf\u00E9s", 1, 1, true},
        {u"\u00C9CAF\u00C9", 0, 0, true},  // folds \u00E9 to \u00C9
        {u"FONT-FAMILY", 0, 0, false},     // in the style block only
        {u"indented", 0, 0, false},        // in a class attribute only
        {u"", 1, 0, false},
        {u"", 0, 1, false},
        {u"G", 1, 0, true},
        {u"Gets the items of a location: Get-Item, and caf\u00E9s \u00E9caf\u00E9 more text than "
         u"the page",
         0, 0, false},
    };
    CHTMLFile page;
    page.m_Option = 1;
    page.SetHTML(
        u"<STYLE>P { FONT-FAMILY: Arial }</STYLE><P CLASS=\"indented\">Gets the items_x of a "
        u"location: Get-Item. And caf\u00E9s \u00E9caf\u00E9 item</P>");
    for (const Case& c : cases) {
        EXPECT_EQ(page.FindTextW(c.needle, c.matchCase, c.wholeWord) != 0, c.found)
            << Utf8(c.needle) << " case " << c.matchCase << " word " << c.wholeWord;
    }
}

// The letters log turn up first inside catalog and then in log_x, neither of them a whole word.
// The search has to go on past such hits to the one in the second paragraph.
TEST(FindText, AnyWholeWordOccurrenceCounts) {
    CHTMLFile page;
    page.SetHTML(u"<P>catalog log_x</P><P>then log alone</P>");
    EXPECT_TRUE(page.FindTextW(u"log", 0, 1));
    page.SetHTML(u"<P>catalog log_x</P>");
    EXPECT_FALSE(page.FindTextW(u"log", 0, 1));
}

// Names are case sensitive: yuml and Yuml are different characters, and Amp is unknown. An unknown
// name gives 0.
TEST(Entities, Html4NamesDecode) {
    struct Case {
        const char16_t* name;
        char32_t code;
    } cases[] = {
        {u"nbsp", 0xA0},  {u"yuml", 0xFF},    {u"Yuml", 0x178}, {u"AElig", 0xC6},
        {u"szlig", 0xDF}, {u"quot", 34},      {u"amp", 38},     {u"lt", 60},
        {u"gt", 62},      {u"apos", 39},      {u"mdash", 8212}, {u"trade", 8482},
        {u"diams", 9830}, {u"thetasym", 977}, {u"Amp", 0},      {u"nosuch", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookUpEntity(c.name, std::char_traits<char16_t>::length(c.name)), c.code)
            << Utf8(c.name);
    }
}

// A byte order mark or a charset named in a meta tag decides the reading. Without either, C3 A9 is
// read as UTF-8, while E9 before '<' is not valid UTF-8 and gets the ANSI reading. Byte A4 proves
// that the named charset is used: it is the euro sign in iso-8859-15 but the currency sign in
// windows-1252.
TEST_F(PageFiles, HtmlFileCharsets) {
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* title;
    } cases[] = {
        {"utf8.htm", "<title>caf\xC3\xA9</title>", u"caf\u00E9"},
        {"ansi.htm", "<title>caf\xE9</title>", u"caf\u00E9"},
        {"bom8.htm", "\xEF\xBB\xBF<title>caf\xC3\xA9</title>", u"caf\u00E9"},
        {"le.htm", Utf16Le(u"\uFEFF<title>\u00E9</title>"), u"\u00E9"},
        {"be.htm", Utf16Be(u"\uFEFF<title>\u00E9</title>"), u"\u00E9"},
        {"meta.htm", "<meta charset=\"iso-8859-15\"><title>\xA4</title>", u"\u20AC"},
        {"equiv.html",
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
         "<title>\xC4\xE0</title>",
         u"\u0414\u0430"},
        {"unknown.htm", "<meta charset=\"x-no-such\"><title>caf\xE9</title>", u"caf\u00E9"},
    };
    for (const Case& c : cases) {
        CHTMLFile page(m_Temp.Write(c.name, c.bytes));
        EXPECT_EQ(Utf8(page.GetTitle()), Utf8(c.title)) << c.name;
    }
}

TEST_F(PageFiles, MimeArchives) {
    // Several archives share this opening. The boundary stands on a folded header line, and a
    // delimiter is that value with two more dashes in front, so its four dashes become six below.
    // The sentence after the blank line is preamble and belongs to no part.
    const std::string head =
        "From: <Saved>\r\nSubject: Guide\r\nMIME-Version: 1.0\r\n"
        "Content-Type: "
        "multipart/related;\r\n\tboundary=\"----=_Part_1\";\r\n\ttype=\"text/html\"\r\n\r\n"
        "This is a multi-part message in MIME format.\r\n\r\n";
    // The HTML may follow another part, sit in a nested multipart or be cut off by the end of the
    // file. A file without MIME headers is taken as plain HTML. The garbage row states its length
    // of 18, since its leading zero byte would otherwise end the string at once.
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* title;  // null: an empty page
    } cases[] = {
        {"qp.mht",
         head + "------=_Part_1\r\nContent-Type: text/html;\r\n\tcharset=\"utf-8\"\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                "<html><title>Caf=C3=A9 Intro</title><body><p class=3D\"x\">Long "
                "li=\r\nne</p></body></html>\r\n"
                "------=_Part_1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: "
                "base64\r\n\r\niVBO\r\n"
                "------=_Part_1--\r\n",
         u"Caf\u00E9 Intro"},
        {"b64.mhtml",
         head + "------=_Part_1\r\nContent-Type: image/gif\r\n\r\nGIF89a\r\n"
                "------=_Part_1\r\nContent-Type: text/html; charset=windows-1252\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n"
                "PHRpdGxlPkNhZukgODA8L3RpdGxlPg==\r\n------=_Part_1--\r\n",
         u"Caf\u00E9 80"},
        {"nested.mht",
         "Content-Type: multipart/alternative; boundary=outer\r\n\r\n--outer\r\n"
         "Content-Type: multipart/related; boundary=inner\r\n\r\n--inner\r\n"
         "Content-Type: text/html\r\n\r\n<title>deep</title>\r\n--inner--\r\n--outer--\r\n",
         u"deep"},
        {"single.mht", "Content-Type: text/html; charset=us-ascii\r\n\r\n<title>single</title>",
         u"single"},
        {"unknowncs.mht",
         "Content-Type: text/html; charset=x-unheard-of\r\n\r\n<title>caf\xE9</title>",
         u"caf\u00E9"},
        {"utf16.mht",
         "Content-Type: text/html; charset=utf-16\r\n\r\n" + Utf16Le(u"\uFEFF<title>z</title>"),
         u"z"},
        {"nohtml.mht",
         head + "------=_Part_1\r\nContent-Type: text/plain\r\n\r\nplain\r\n------=_Part_1--\r\n",
         nullptr},
        {"noboundary.mht",
         "Content-Type: multipart/related\r\n\r\n--x\r\nContent-Type: text/html\r\n\r\n<p>a</p>",
         nullptr},
        {"garbage.mht", std::string("\x00\x01\x02 binary \xFF\xFE junk", 18), nullptr},
        {"plainhtml.mht", "<html><title>not mime</title></html>", u"not mime"},
        {"truncated.mht",
         head + "------=_Part_1\r\nContent-Type: text/html\r\n\r\n<title>cut</title><p>no end",
         u"cut"},
    };
    for (const Case& c : cases) {
        CHTMLFile page(m_Temp.Write(c.name, c.bytes));
        if (c.title == nullptr) {
            EXPECT_EQ(Utf8(page.GetText()), "") << c.name;
        } else {
            EXPECT_EQ(Utf8(page.GetTitle()), Utf8(c.title)) << c.name;
        }
    }
    // This relies on cases[0] being the quoted-printable row. Its soft break splits a word into li
    // and ne, and the search proves they are joined again; class stands in an attribute and must
    // stay hidden.
    CHTMLFile qp(m_Temp.Write("qp2.mht", cases[0].bytes));
    EXPECT_TRUE(qp.FindTextW(u"Long line", 1, 1));
    EXPECT_FALSE(qp.FindTextW(u"class", 0, 0));
}

TEST_F(PageFiles, MissingOrUnreadableFileIsAnEmptyPage) {
    CHTMLFile missing(m_Temp.Wide("none.htm"));
    EXPECT_EQ(missing.GetText(), u"");
    EXPECT_EQ(missing.GetTitle(), u"");
    EXPECT_FALSE(missing.FindTextW(u"x", 0, 0));
    CHTMLFile folder(m_Temp.Wide());
    EXPECT_EQ(folder.GetText(), u"");
    CHTMLFile page;
    page.SetHTML(u"<p>x</p>");
    // An empty address drops the text that SetHTML gave the page.
    page.SetURL(u"");
    EXPECT_EQ(page.GetText(), u"");
}

// An equals sign is an escape when two hex digits follow: a=3Db takes 3D and leaves the b. Before
// a line end, even with a blank between, it is a soft break and disappears. In the other rows,
// including those where the input ends too early, it stays as written.
TEST(TransferEncodings, DecodeEdgeCases) {
    struct Case {
        std::string input;
        std::string qp;
    } qpCases[] = {
        {"a=3Db", "a=b"},
        {"soft=\r\nbreak", "softbreak"},
        {"soft=\nbreak", "softbreak"},
        {"blank= \r\nx", "blankx"},
        {"stray=zz", "stray=zz"},
        {"end=", "end="},
        {"=4", "=4"},
    };
    for (const Case& c : qpCases) {
        EXPECT_EQ(DecodeQuotedPrintable(c.input.data(), c.input.size()), c.qp) << c.input;
    }
    // The line break inside is skipped, and the eight characters up to the pad make 5 bytes. The
    // pad ends the data: the word after it consists of valid base64 letters and would add bytes if
    // decoding went on.
    const std::string b64 = "SGVs\r\nbG8=\r\nignored";
    EXPECT_EQ(DecodeBase64(b64.data(), b64.size()), "Hello");
}

}  // namespace
}  // namespace pshelp
