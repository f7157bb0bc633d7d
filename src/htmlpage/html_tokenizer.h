// html_tokenizer.h: splits an HTML page into its character data and its tags, in order, as
// a browser reads broken markup: a '<' that opens no tag is text; comments, declarations
// and processing instructions are left out; the content of TITLE, SCRIPT and STYLE is raw
// text up to its end tag; a tag or comment left open runs to the end of the page, and a
// quote left open is an ordinary character.
//
//   HtmlTokenizer tokenizer(page);
//   HtmlToken token;
//   while (tokenizer.Next(token)) {
//       if (token.kind == HtmlToken::kStartTag && token.Is("p")) ...
//   }
#pragma once

#include <cstddef>
#include <string_view>

namespace pshelp {

// One piece of a page, as HtmlTokenizer::Next gives it.
struct HtmlToken {
    enum Kind { kText, kStartTag, kEndTag };

    // Tag names are kept up to this length; a longer name reads as "".
    static constexpr std::size_t kMaxName = 15;

    Kind kind = kText;
    // kText: character data as written (references not decoded), never empty.
    // kStartTag of TITLE, SCRIPT or STYLE that is not self-closing: the element's content
    // up to its end tag, which the tokenizer passes over. Otherwise empty.
    std::u16string_view text;
    // Tags: the name in lower-case ASCII, '?' for any other character.
    char name[kMaxName + 1] = {};
    // kStartTag: what stands between the name and the '>' that ends the tag (or the end of
    // the page when none does).
    std::u16string_view attributes;
    // kStartTag: the tag ends in "/>".
    bool selfClosing = false;

    // The tag's name is `tagName` (given in lower case).
    bool Is(const char* tagName) const;
};

// The value of the first attribute called `name` (lower-case ASCII; attribute names match
// without regard to ASCII case) of a start tag, quotes removed, references not decoded.
// False when the tag has no such attribute; a name without '=' has the value "".
bool FindAttribute(const HtmlToken& tag, const char* name, std::u16string_view& value);

class HtmlTokenizer {
  public:
    // The page must outlive the tokenizer and the tokens it gives.
    explicit HtmlTokenizer(std::u16string_view html) : m_Html(html), m_Size(html.size()) {}

    // Reads the next token into `token`; false at the end of the page. A whole page takes
    // time linear in its size, whatever its markup.
    bool Next(HtmlToken& token);

  private:
    bool OpensMarkup(std::size_t lt) const;
    std::size_t SkipPast(std::size_t from, const char16_t* what) const;
    std::size_t TagName(std::size_t i, char* name) const;
    std::size_t FindQuote(std::size_t from, char16_t quote);
    std::size_t FindTagEnd(std::size_t from);
    std::size_t FindEndTag(std::size_t from, const char* name) const;
    // Reads the markup at m_Pos ('<'); true when it gave a tag.
    bool Markup(HtmlToken& token);

    std::u16string_view m_Html;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
    // Where no closing quote of each kind is left: many unclosed quotes cost one scan.
    std::size_t m_NoDoubleQuoteFrom = static_cast<std::size_t>(-1);
    std::size_t m_NoSingleQuoteFrom = static_cast<std::size_t>(-1);
};

}  // namespace pshelp
