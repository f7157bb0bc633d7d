// html_tokenizer.cpp: the markup rules of the tokenizer: where tags, comments, quotes and
// raw text elements begin and end.
#include "htmlpage/html_tokenizer.h"

#include <cstring>
#include <string>

#include "text/char_class.h"

namespace pshelp {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

// `attribute` as written equals the lower-case `name` without regard to ASCII case.
bool SameName(std::u16string_view attribute, const char* name) {
    const std::size_t length = std::strlen(name);
    if (attribute.size() != length) return false;
    for (std::size_t k = 0; k < length; ++k) {
        // Just the page's side is folded, so `name` must already be lower-case ASCII.
        if (AsciiLower(attribute[k]) != static_cast<char16_t>(name[k])) return false;
    }
    return true;
}

}  // namespace

bool HtmlToken::Is(const char* tagName) const { return std::strcmp(name, tagName) == 0; }

// Walks the name and value pairs in order and stops at the first match. `value` is a view into the
// page, not a copy, and stays unchanged when the result is false.
bool FindAttribute(const HtmlToken& tag, const char* name, std::u16string_view& value) {
    const std::u16string_view text = tag.attributes;
    const std::size_t size = text.size();
    std::size_t p = 0;
    while (p < size && text[p] != u'>') {
        // The '/' of a closing "/>" is still part of the attributes text, so it is skipped like a
        // blank.
        if (text::IsHtmlBlank(text[p]) || text[p] == u'/') {
            ++p;
            continue;
        }
        const std::size_t nameStart = p;
        while (p < size && !text::IsHtmlBlank(text[p]) && text[p] != u'=' && text[p] != u'>') ++p;
        // Empty when the text here starts with '='. The branch below then still consumes the '='
        // and its value, so the loop moves on.
        const std::u16string_view attribute = text.substr(nameStart, p - nameStart);
        while (p < size && text::IsHtmlBlank(text[p])) ++p;
        std::u16string_view written;
        if (p < size && text[p] == u'=') {
            ++p;
            while (p < size && text::IsHtmlBlank(text[p])) ++p;
            if (p < size && (text[p] == u'"' || text[p] == u'\'')) {
                const char16_t quote = text[p++];
                const std::size_t end = text.find(quote, p);
                // Without a closing quote the value is the rest of the attributes.
                const std::size_t stop = end == kNone ? size : end;
                written = text.substr(p, stop - p);
                p = end == kNone ? size : end + 1;
            } else {
                const std::size_t valueStart = p;
                while (p < size && !text::IsHtmlBlank(text[p]) && text[p] != u'>') ++p;
                written = text.substr(valueStart, p - valueStart);
            }
        }
        if (!attribute.empty() && SameName(attribute, name)) {
            value = written;
            return true;
        }
    }
    return false;
}

// For comments and declarations Markup returns false but has moved m_Pos, so the loop tries again
// from there. Text on the two sides of a comment therefore comes as two kText tokens.
bool HtmlTokenizer::Next(HtmlToken& token) {
    while (m_Pos < m_Size) {
        if (m_Html[m_Pos] == u'<' && OpensMarkup(m_Pos)) {
            if (Markup(token)) return true;
            continue;
        }
        // Character data, literal '<' included, up to the next '<' that opens markup.
        std::size_t end = m_Html.find(u'<', m_Pos + 1);
        while (end != kNone && !OpensMarkup(end)) end = m_Html.find(u'<', end + 1);
        // The search began one past m_Pos, so the token holds at least one character and the
        // position advances.
        if (end == kNone) end = m_Size;
        token.kind = HtmlToken::kText;
        token.text = m_Html.substr(m_Pos, end - m_Pos);
        token.name[0] = '\0';
        token.attributes = {};
        token.selfClosing = false;
        m_Pos = end;
        return true;
    }
    return false;
}

// "<3", "< b" and "</ p>" fail both tests and stay text. The '\0' stands for a '<' that is the
// last character of the page.
bool HtmlTokenizer::OpensMarkup(std::size_t lt) const {
    const char16_t next = lt + 1 < m_Size ? m_Html[lt + 1] : u'\0';
    if (next == u'!' || next == u'?' || IsAsciiLetter(next)) return true;
    return next == u'/' && lt + 2 < m_Size && IsAsciiLetter(m_Html[lt + 2]);
}

std::size_t HtmlTokenizer::SkipPast(std::size_t from, const char16_t* what) const {
    const std::size_t at = m_Html.find(what, from);
    return at == kNone ? m_Size : at + std::char_traits<char16_t>::length(what);
}

std::size_t HtmlTokenizer::TagName(std::size_t i, char* name) const {
    // `n` goes on counting past the limit; that is how a name of 16 or more characters is
    // recognised at the end and stored as "". The returned position is past the whole name in
    // either case.
    std::size_t n = 0;
    while (i < m_Size) {
        const char16_t c = m_Html[i];
        if (text::IsHtmlBlank(c) || c == u'>' || c == u'/') break;
        if (n < HtmlToken::kMaxName) {
            name[n] = c < 0x80 ? static_cast<char>(AsciiLower(c)) : '?';
        }
        ++n;
        ++i;
    }
    name[n <= HtmlToken::kMaxName ? n : 0] = '\0';
    return i;
}

std::size_t HtmlTokenizer::FindQuote(std::size_t from, char16_t quote) {
    // `none` is a position from which an earlier search found no such quote, so a search that
    // starts there or later can fail at once. Without it, each unclosed quote would scan to the
    // end of the page again.
    std::size_t& none = quote == u'"' ? m_NoDoubleQuoteFrom : m_NoSingleQuoteFrom;
    if (from >= none) return kNone;
    const std::size_t at = m_Html.find(quote, from);
    if (at == kNone) none = from;
    return at;
}

// The '>' that ends a start tag whose attributes begin at `from`, or the end of the page.
// A quoted value after '=' may hold '>'; an unclosed quote is taken as a plain character.
std::size_t HtmlTokenizer::FindTagEnd(std::size_t from) {
    std::size_t i = from;
    while (i < m_Size) {
        const char16_t c = m_Html[i];
        if (c == u'>') return i;
        // Quotes matter just after '='. In `<a title="x>y">` the first '>' is passed over, while
        // an apostrophe elsewhere in the tag changes nothing.
        if (c == u'=') {
            ++i;
            while (i < m_Size && text::IsHtmlBlank(m_Html[i])) ++i;
            if (i < m_Size && (m_Html[i] == u'"' || m_Html[i] == u'\'')) {
                const std::size_t close = FindQuote(i + 1, m_Html[i]);
                if (close != kNone)
                    i = close + 1;
                else
                    ++i;
            }
            // The character after an unquoted '=' is left for the next round, so the '>' of `<a
            // href=>` still ends the tag.
            continue;
        }
        ++i;
    }
    return m_Size;
}

// Position of the end tag </name (any case, followed by a blank, '>', '/' or the end of
// the page) at or after `from`, or the end of the page.
std::size_t HtmlTokenizer::FindEndTag(std::size_t from, const char* name) const {
    const std::size_t length = std::strlen(name);
    for (std::size_t at = m_Html.find(u"</", from); at != kNone; at = m_Html.find(u"</", at + 2)) {
        std::size_t k = 0;
        while (k < length && at + 2 + k < m_Size &&
               AsciiLower(m_Html[at + 2 + k]) == static_cast<char16_t>(name[k])) {
            ++k;
        }
        if (k < length) continue;
        const std::size_t after = at + 2 + length;
        // What follows the name is checked so that "</titles>" does not end a TITLE.
        if (after >= m_Size || text::IsHtmlBlank(m_Html[after]) || m_Html[after] == u'>' ||
            m_Html[after] == u'/') {
            return at;
        }
    }
    return m_Size;
}

// Expects m_Pos at a '<' that OpensMarkup accepted, which guarantees that a character follows it.
// m_Pos moves forward whatever the result.
bool HtmlTokenizer::Markup(HtmlToken& token) {
    const std::size_t i = m_Pos;
    const char16_t next = m_Html[i + 1];
    if (next == u'!') {
        m_Pos =
            m_Html.compare(i, 4, u"<!--") == 0 ? SkipPast(i + 4, u"-->") : SkipPast(i + 2, u">");
        return false;
    }
    if (next == u'?') {
        m_Pos = SkipPast(i + 2, u">");
        return false;
    }
    token.text = {};
    token.attributes = {};
    token.selfClosing = false;
    if (next == u'/') {
        token.kind = HtmlToken::kEndTag;
        TagName(i + 2, token.name);
        m_Pos = SkipPast(i + 2, u">");
        return true;
    }
    token.kind = HtmlToken::kStartTag;
    const std::size_t afterName = TagName(i + 1, token.name);
    const std::size_t end = FindTagEnd(afterName);
    // When no '>' ends the tag, `end` is the page size, and adding 1 would go past the page.
    const std::size_t afterTag = end < m_Size ? end + 1 : m_Size;
    token.attributes = m_Html.substr(afterName, end - afterName);
    // A "<br/" cut off by the end of the page is not self-closing, because its last character is
    // not '>'.
    token.selfClosing =
        afterTag >= 2 && m_Html[afterTag - 1] == u'>' && m_Html[afterTag - 2] == u'/';
    m_Pos = afterTag;
    // The content is taken whole, so a '<' inside a script opens no tag. The end tag is swallowed
    // with it and gives no kEndTag token. When there is no end tag, the rest of the page is the
    // content.
    if (!token.selfClosing && (token.Is("script") || token.Is("style") || token.Is("title"))) {
        const std::size_t endTag = FindEndTag(afterTag, token.name);
        token.text = m_Html.substr(afterTag, endTag - afterTag);
        m_Pos = endTag >= m_Size ? m_Size : SkipPast(endTag, u">");
    }
    return true;
}

}  // namespace pshelp
