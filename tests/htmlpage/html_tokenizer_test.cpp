// html_tokenizer_test.cpp: the tokens a page splits into (character data, start and end
// tags, raw text elements) on well-formed and broken markup, and attribute lookup.
#include "htmlpage/html_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "pshelp/types.h"
#include "support/bytes.h"

namespace pshelp {
namespace {

using test_support::Utf8;

// The tokens of a page, space separated: T'text'; <name [attributes]>, with " /" before
// the '>' when self-closing and R'content' after a raw text element; </name>.
std::string Describe(const String& html) {
    std::string out;
    HtmlTokenizer tokenizer(html);
    HtmlToken token;
    while (tokenizer.Next(token)) {
        if (!out.empty()) out += ' ';
        switch (token.kind) {
            case HtmlToken::kText:
                out += "T'" + Utf8(String(token.text)) + "'";
                break;
            case HtmlToken::kStartTag:
                out += "<" + std::string(token.name);
                if (!token.attributes.empty()) out += " [" + Utf8(String(token.attributes)) + "]";
                out += token.selfClosing ? " />" : ">";
                if ((token.Is("title") || token.Is("script") || token.Is("style")) &&
                    !token.selfClosing) {
                    out += " R'" + Utf8(String(token.text)) + "'";
                }
                break;
            case HtmlToken::kEndTag:
                out += "</" + std::string(token.name) + ">";
                break;
        }
    }
    return out;
}

TEST(HtmlTokenizer, SplitsPagesIntoTextAndTags) {
    struct Case {
        const char16_t* html;
        const char* tokens;
    } cases[] = {
        {u"", ""},
        {u"plain &amp; text", "T'plain &amp; text'"},
        {u"<P CLASS=\"a\">x</P>", "<p [ CLASS=\"a\"]> T'x' </p>"},
        {u"a<BR/>b<br />c", "T'a' <br [/] /> T'b' <br [ /] /> T'c'"},
        // '<' that opens no tag is character data, also before a digit or a dash.
        {u"a < b <1> <-- </ p> </2> c<", "T'a < b <1> <-- </ p> </2> c<'"},
        {u"x<!-- <p> -->y<!DOCTYPE html><?xml v?>z", "T'x' T'y' T'z'"},
        {u"x<!-- never closed <p>y", "T'x'"},
        // A quoted value after '=' may hold '>'; an unclosed quote is a plain character.
        {u"<a href=\"x>y\">t</a>", "<a [ href=\"x>y\"]> T't' </a>"},
        {u"<a title=\"open>t", "<a [ title=\"open]> T't'"},
        {u"<a b = 'c>d' e>f", "<a [ b = 'c>d' e]> T'f'"},
        {u"<p", "<p>"},
        {u"<p x=1", "<p [ x=1]>"},
        // End tags end at the first '>'; their names stop at a blank, '/' or '>'.
        {u"</p x=\">\">t", "</p> T'\">t'"},
        {u"</Div/>", "</div>"},
        // Names: lower case, '?' for characters beyond ASCII, "" when too long.
        {u"<\u00e9l>", "T'<\xC3\xA9l>'"},
        {u"<a\u00e9b>", "<a?b>"},
        {u"<abcdefghijklmnop>x", "<> T'x'"},
        {u"<abcdefghijklmno>x", "<abcdefghijklmno> T'x'"},
        // Raw text elements run to their own end tag, in any case, with a delimiter after
        // the name; a self-closing one has no content.
        {u"<script>if (a<b) {}</SCRIPT >t", "<script> R'if (a<b) {}' T't'"},
        {u"<style>p{}</styles></style>t", "<style> R'p{}</styles>' T't'"},
        {u"<TITLE>A &amp; B</TITLE>", "<title> R'A &amp; B'"},
        {u"<title>never closed", "<title> R'never closed'"},
        {u"<title/>t", "<title [/] /> T't'"},
        {u"<script/><p>", "<script [/] /> <p>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.html), c.tokens) << Utf8(c.html);
    }
}

TEST(HtmlTokenizer, FindAttribute_ValuesAsWritten) {
    struct Case {
        const char16_t* tag;
        const char* name;
        bool found;
        const char16_t* value;
    } cases[] = {
        {u"<a href=\"QuendraHelp://Get-X\">", "href", true, u"QuendraHelp://Get-X"},
        {u"<A HREF='x y'>", "href", true, u"x y"},
        {u"<a href=page.htm?x=1&amp;y=2>", "href", true, u"page.htm?x=1&amp;y=2"},
        {u"<a href = \"spaced\">", "href", true, u"spaced"},
        {u"<p class=indented>", "class", true, u"indented"},
        {u"<p class>", "class", true, u""},
        {u"<p Class=\"a\" class=\"b\">", "class", true, u"a"},
        {u"<p classes=\"a\">", "class", false, u""},
        {u"<p>", "class", false, u""},
        {u"<p/class=x>", "class", true, u"x"},
        {u"<a title=\"open>", "title", true, u"open"},
    };
    for (const Case& c : cases) {
        HtmlTokenizer tokenizer(c.tag);
        HtmlToken token;
        ASSERT_TRUE(tokenizer.Next(token)) << Utf8(c.tag);
        ASSERT_EQ(token.kind, HtmlToken::kStartTag) << Utf8(c.tag);
        std::u16string_view value = u"untouched";
        EXPECT_EQ(FindAttribute(token, c.name, value), c.found) << Utf8(c.tag);
        EXPECT_EQ(String(value), c.found ? c.value : u"untouched") << Utf8(c.tag);
    }
}

}  // namespace
}  // namespace pshelp
