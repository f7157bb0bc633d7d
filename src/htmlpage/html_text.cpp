// html_text.cpp: a small HTML tokenizer that keeps only what a reader sees.
#include "htmlpage/html_text.h"

#include <algorithm>
#include <cstring>

#include "htmlpage/html_entities.h"
#include "text/char_class.h"

namespace pshelp {

namespace {

// Tags after which (and before which) a reader sees a new line.
const char* const kBlockTags[] = {
    "address", "article", "aside",   "blockquote", "br",    "caption",  "center",     "dd",
    "details", "dir",     "div",     "dl",         "dt",    "fieldset", "figcaption", "figure",
    "footer",  "form",    "h1",      "h2",         "h3",    "h4",       "h5",         "h6",
    "header",  "hr",      "li",      "main",       "menu",  "nav",      "ol",         "option",
    "p",       "pre",     "section", "summary",    "table", "tbody",    "td",         "tfoot",
    "th",      "thead",   "tr",      "ul",
};

constexpr std::size_t kMaxTagName = 15;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool IsBlockTag(const char* name) {
    for (const char* tag : kBlockTags) {
        if (std::strcmp(tag, name) == 0) return true;
    }
    return false;
}

// Builds the text with HTML's white-space rules.
class TextBuilder {
  public:
    explicit TextBuilder(String& out) : m_Out(out) {}

    void Append(char16_t c, bool preformatted) {
        if (preformatted) {
            if (c == u'\r') {
                m_LastWasCr = true;
                m_Out.push_back(u'\n');
                return;
            }
            if (c == u'\n' && m_LastWasCr) {
                m_LastWasCr = false;
                return;
            }
            m_LastWasCr = false;
            m_PendingBlank = false;
            m_Out.push_back(c);
            return;
        }
        m_LastWasCr = false;
        if (text::IsHtmlBlank(c)) {
            m_PendingBlank = true;
            return;
        }
        if (m_PendingBlank && !m_Out.empty() && m_Out.back() != u'\n') m_Out.push_back(u' ');
        m_PendingBlank = false;
        m_Out.push_back(c);
    }

    void LineBreak() {
        m_PendingBlank = false;
        m_LastWasCr = false;
        if (!m_Out.empty() && m_Out.back() != u'\n') m_Out.push_back(u'\n');
    }

  private:
    String& m_Out;
    bool m_PendingBlank = false;
    bool m_LastWasCr = false;
};

class Tokenizer {
  public:
    Tokenizer(const String& html, String& title, String& text)
        : m_Html(html), m_Size(html.size()), m_Title(title), m_Builder(text) {}

    void Run() {
        std::size_t i = 0;
        while (i < m_Size) {
            const char16_t c = m_Html[i];
            if (c == u'<') {
                i = Markup(i);
            } else if (c == u'&') {
                i = Reference(i, m_Builder);
            } else {
                m_Builder.Append(c, m_PreDepth > 0);
                ++i;
            }
        }
    }

  private:
    // Decodes a reference at i into the builder; returns the position after it.
    std::size_t Reference(std::size_t i, TextBuilder& builder) {
        std::size_t used = 0;
        m_Decoded.clear();
        if (DecodeCharacterReference(m_Html.data() + i, m_Size - i, used, m_Decoded)) {
            for (char16_t d : m_Decoded) builder.Append(d, m_PreDepth > 0);
            return i + used;
        }
        builder.Append(u'&', m_PreDepth > 0);
        return i + 1;
    }

    // Position after the first `what` at or after `from`, or the end.
    std::size_t SkipPast(std::size_t from, const char16_t* what) const {
        const std::size_t at = m_Html.find(what, from);
        return at == String::npos ? m_Size : at + std::char_traits<char16_t>::length(what);
    }

    // Reads a tag name (lower case) at i into name; returns the position after it.
    std::size_t TagName(std::size_t i, char* name) const {
        std::size_t n = 0;
        while (i < m_Size) {
            const char16_t c = m_Html[i];
            if (text::IsHtmlBlank(c) || c == u'>' || c == u'/') break;
            if (n < kMaxTagName) {
                name[n] = c < 0x80 ? static_cast<char>(AsciiLower(c)) : '?';
            }
            ++n;
            ++i;
        }
        name[n <= kMaxTagName ? n : 0] = '\0';
        return i;
    }

    // The closing quote q at or after from, remembering when none is left, so that many
    // unclosed quotes cost one scan.
    std::size_t FindQuote(std::size_t from, char16_t q) {
        std::size_t& none = q == u'"' ? m_NoDoubleQuoteFrom : m_NoSingleQuoteFrom;
        if (from >= none) return String::npos;
        const std::size_t at = m_Html.find(q, from);
        if (at == String::npos) none = from;
        return at;
    }

    // Skips the attributes of a start tag from i; returns the position after its '>'.
    std::size_t SkipAttributes(std::size_t i) {
        while (i < m_Size) {
            const char16_t c = m_Html[i];
            if (c == u'>') return i + 1;
            if (c == u'=') {
                ++i;
                while (i < m_Size && text::IsHtmlBlank(m_Html[i])) ++i;
                if (i < m_Size && (m_Html[i] == u'"' || m_Html[i] == u'\'')) {
                    const std::size_t close = FindQuote(i + 1, m_Html[i]);
                    if (close != String::npos)
                        i = close + 1;
                    else
                        ++i;
                }
                continue;
            }
            ++i;
        }
        return m_Size;
    }

    // Position of the end tag </name (any case) at or after from, or the end.
    std::size_t FindEndTag(std::size_t from, const char* name) const {
        const std::size_t length = std::strlen(name);
        for (std::size_t at = m_Html.find(u"</", from); at != String::npos;
             at = m_Html.find(u"</", at + 2)) {
            std::size_t k = 0;
            while (k < length && at + 2 + k < m_Size &&
                   AsciiLower(m_Html[at + 2 + k]) == static_cast<char16_t>(name[k])) {
                ++k;
            }
            if (k < length) continue;
            const std::size_t after = at + 2 + length;
            if (after >= m_Size || text::IsHtmlBlank(m_Html[after]) || m_Html[after] == u'>' ||
                m_Html[after] == u'/') {
                return at;
            }
        }
        return m_Size;
    }

    void Title(std::size_t from, std::size_t to) {
        String raw;
        TextBuilder builder(raw);
        const int pre = m_PreDepth;
        m_PreDepth = 0;
        for (std::size_t i = from; i < to;) {
            if (m_Html[i] == u'&') {
                i = Reference(i, builder);
            } else {
                builder.Append(m_Html[i], false);
                ++i;
            }
        }
        m_PreDepth = pre;
        if (!m_HaveTitle) {
            m_Title = raw;
            m_HaveTitle = true;
        }
        m_Builder.LineBreak();
        for (char16_t c : raw) m_Builder.Append(c, false);
        m_Builder.LineBreak();
    }

    // Handles markup starting with '<' at i; returns the position after it.
    std::size_t Markup(std::size_t i) {
        const char16_t next = i + 1 < m_Size ? m_Html[i + 1] : u'\0';
        if (next == u'!') {
            if (m_Html.compare(i, 4, u"<!--") == 0) return SkipPast(i + 4, u"-->");
            return SkipPast(i + 2, u">");
        }
        if (next == u'?') return SkipPast(i + 2, u">");
        if (next == u'/' && i + 2 < m_Size && IsAsciiLetter(m_Html[i + 2])) {
            char name[kMaxTagName + 1];
            TagName(i + 2, name);
            if (std::strcmp(name, "pre") == 0 && m_PreDepth > 0) --m_PreDepth;
            if (IsBlockTag(name)) m_Builder.LineBreak();
            return SkipPast(i + 2, u">");
        }
        if (!IsAsciiLetter(next)) {
            m_Builder.Append(u'<', m_PreDepth > 0);
            return i + 1;
        }
        char name[kMaxTagName + 1];
        const std::size_t afterName = TagName(i + 1, name);
        const std::size_t afterTag = SkipAttributes(afterName);
        const bool selfClosing = afterTag >= 2 && afterTag <= m_Size &&
                                 m_Html[afterTag - 1] == u'>' && m_Html[afterTag - 2] == u'/';
        if (std::strcmp(name, "script") == 0 || std::strcmp(name, "style") == 0) {
            if (selfClosing) return afterTag;
            const std::size_t end = FindEndTag(afterTag, name);
            return end >= m_Size ? m_Size : SkipPast(end, u">");
        }
        if (std::strcmp(name, "title") == 0) {
            if (selfClosing) return afterTag;
            const std::size_t end = FindEndTag(afterTag, name);
            Title(afterTag, end);
            return end >= m_Size ? m_Size : SkipPast(end, u">");
        }
        if (IsBlockTag(name)) m_Builder.LineBreak();
        if (std::strcmp(name, "pre") == 0 && !selfClosing) ++m_PreDepth;
        return afterTag;
    }

    const String& m_Html;
    const std::size_t m_Size;
    String& m_Title;
    TextBuilder m_Builder;
    String m_Decoded;
    int m_PreDepth = 0;
    bool m_HaveTitle = false;
    std::size_t m_NoDoubleQuoteFrom = static_cast<std::size_t>(-1);
    std::size_t m_NoSingleQuoteFrom = static_cast<std::size_t>(-1);
};

}  // namespace

void ExtractVisibleText(const String& html, String& title, String& text) {
    title.clear();
    text.clear();
    Tokenizer(html, title, text).Run();
    while (!text.empty() && (text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    if (!title.empty() && title.back() == u' ') title.pop_back();
}

}  // namespace pshelp
