// html_text.cpp: the visible text of a page, built from the tokenizer's character data and
// tags with HTML's white-space rules.
#include "htmlpage/html_text.h"

#include <cstring>
#include <string_view>

#include "htmlpage/html_entities.h"
#include "htmlpage/html_tokenizer.h"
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

bool IsBlockTag(const char* name) {
    // The comparison is exact, which works because the tokenizer gives tag names in lower case. A
    // name over its length limit reads as "" and matches no entry.
    for (const char* tag : kBlockTags) {
        if (std::strcmp(tag, name) == 0) return true;
    }
    return false;
}

// Builds the text with HTML's white-space rules.
class TextBuilder {
  public:
    explicit TextBuilder(String& out) : m_Out(out) {}

    // Collapsed blanks are not written when they come: m_PendingBlank holds them until the next
    // visible character, so "a \n b" gives "a b" and blanks at the end of the text leave no trace.
    void Append(char16_t c, bool preformatted) {
        if (preformatted) {
            // CR turns into LF at once, and the flag makes an LF right after it vanish, so both CR
            // LF and a lone CR give one line break.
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
        // The held blank is dropped at the start of the text and at the start of a line.
        if (m_PendingBlank && !m_Out.empty() && m_Out.back() != u'\n') m_Out.push_back(u' ');
        m_PendingBlank = false;
        m_Out.push_back(c);
    }

    // Appends `size` characters none of which is blank, as many Append calls would.
    void AppendWord(const char16_t* text, std::size_t size) {
        m_LastWasCr = false;
        if (m_PendingBlank && !m_Out.empty() && m_Out.back() != u'\n') m_Out.push_back(u' ');
        m_PendingBlank = false;
        m_Out.append(text, size);
    }

    // Adds LF unless the text is empty or already ends in one, so "</p><p>" or two BR in a row
    // give a single break. Dropping the held blank keeps it from starting the next line.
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

// Appends character data to a builder, decoding its references.
void AppendText(std::u16string_view text, TextBuilder& builder, bool preformatted,
                String& decoded) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != u'&') {
            if (preformatted || text::IsHtmlBlank(text[i])) {
                builder.Append(text[i], preformatted);
                ++i;
                continue;
            }
            // A run of ordinary characters goes in at once.
            std::size_t end = i + 1;
            // A control character that is not blank stays in the run; '&' ends it, so that the
            // reference is decoded on the next round.
            while (end < text.size() &&
                   (text[end] > u' ' ? text[end] != u'&' : !text::IsHtmlBlank(text[end]))) {
                ++end;
            }
            builder.AppendWord(text.data() + i, end - i);
            i = end;
            continue;
        }
        std::size_t used = 0;
        // DecodeCharacterReference appends, so the reused buffer has to be emptied first.
        decoded.clear();
        if (DecodeCharacterReference(text.data() + i, text.size() - i, used, decoded)) {
            for (char16_t d : decoded) builder.Append(d, preformatted);
            i += used;
        } else {
            // Not a known reference: the '&' is kept as text and scanning goes on with the
            // character after it.
            builder.Append(u'&', preformatted);
            ++i;
        }
    }
}

// Walks the page's tokens into the visible text.
class VisibleText {
  public:
    VisibleText(const String& html, String& title, String& text)
        : m_Html(html), m_Title(title), m_Builder(text) {}

    void Run() {
        HtmlTokenizer tokenizer(m_Html);
        HtmlToken token;
        while (tokenizer.Next(token)) {
            switch (token.kind) {
                case HtmlToken::kText:
                    AppendText(token.text, m_Builder, m_PreDepth > 0, m_Decoded);
                    break;
                case HtmlToken::kEndTag:
                    // The guard keeps a stray "</pre>" from taking the depth below zero, after
                    // which a real PRE would have its white space collapsed.
                    if (token.Is("pre") && m_PreDepth > 0) --m_PreDepth;
                    if (IsBlockTag(token.name)) m_Builder.LineBreak();
                    break;
                case HtmlToken::kStartTag:
                    StartTag(token);
                    break;
            }
        }
    }

  private:
    void StartTag(const HtmlToken& tag) {
        // Their content came along in the token's text and is dropped here.
        if (tag.Is("script") || tag.Is("style")) return;
        if (tag.Is("title")) {
            if (!tag.selfClosing) Title(tag.text);
            return;
        }
        if (IsBlockTag(tag.name)) m_Builder.LineBreak();
        if (tag.Is("pre") && !tag.selfClosing) ++m_PreDepth;
    }

    // The first title is the page's title; every title also stands on a line of its own.
    void Title(std::u16string_view content) {
        // A builder of its own collapses the title's blanks independently of the text before it,
        // even when the tag stands inside a PRE.
        String raw;
        TextBuilder builder(raw);
        AppendText(content, builder, false, m_Decoded);
        // An empty first title counts too, so a later one does not replace it.
        if (!m_HaveTitle) {
            m_Title = raw;
            m_HaveTitle = true;
        }
        m_Builder.LineBreak();
        for (char16_t c : raw) m_Builder.Append(c, false);
        m_Builder.LineBreak();
    }

    const String& m_Html;
    String& m_Title;
    TextBuilder m_Builder;
    String m_Decoded;
    // A count and not a flag, so the inner end tag of nested PRE elements does not end the outer
    // one.
    int m_PreDepth = 0;
    bool m_HaveTitle = false;
};

}  // namespace

void ExtractVisibleText(const String& html, String& title, String& text) {
    // The builders append, so both strings must start empty. `html` has to be a different string
    // from both, or it would be wiped here before it is read.
    title.clear();
    text.clear();
    VisibleText(html, title, text).Run();
    while (!text.empty() && (text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    if (!title.empty() && title.back() == u' ') title.pop_back();
}

}  // namespace pshelp
