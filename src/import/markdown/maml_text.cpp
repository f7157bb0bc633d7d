// maml_text.cpp: markdown blocks as the "maml:para" elements of a command page's texts.
#include <string>

#include "import/markdown/maml_tree.h"
#include "import/markdown/md_text.h"
#include "text/utf8.h"

namespace pshelp {
namespace markdown {

namespace {

std::unique_ptr<COXParserElement> NewElement(const char16_t* name) {
    return std::make_unique<COXParserElement>(String(name));
}

void AddText(COXParserElement& element, String text) {
    if (text.empty()) return;
    auto object = std::make_unique<COXParserObject>(COXParserObject::TEXT);
    object->SetText(std::move(text));
    element.AddObject(std::move(object));
}

// Builds one paragraph from spans: text escaped, web links as navigation links.
class ParagraphBuilder {
  public:
    explicit ParagraphBuilder(String prefix) : m_Text(std::move(prefix)) {}

    void Add(const std::vector<Span>& spans) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const Span& span = spans[i];
            switch (span.kind) {
                case Span::kText:
                case Span::kCode:
                    AppendEscapedHtml(span.text, Target());
                    break;
                case Span::kEntity:
                    text::AppendUtf8AsUtf16(span.text.data(), span.text.size(), Target());
                    break;
                case Span::kSoftBreak:
                case Span::kHardBreak:
                    Target() += u' ';
                    break;
                case Span::kHtml:
                    if (IsBreakTag(span.text)) Target() += u' ';
                    break;
                case Span::kLinkOpen:
                    if (m_LinkDepth++ == 0 && IsWebAddress(span.text)) {
                        m_LinkAddress = span.text;
                        m_LinkText.clear();
                        m_InWebLink = true;
                    }
                    break;
                case Span::kLinkClose:
                    if (m_LinkDepth > 0 && --m_LinkDepth == 0 && m_InWebLink) CloseWebLink();
                    break;
                default:
                    break;
            }
        }
    }

    // The paragraph, or null when it holds no text.
    std::unique_ptr<COXParserElement> Take() {
        if (m_InWebLink) CloseWebLink();
        Flush();
        if (!m_HasContent) return nullptr;
        return std::move(m_Para);
    }

  private:
    String& Target() { return m_InWebLink ? m_LinkText : m_Text; }

    void Flush() {
        for (const char16_t c : m_Text) {
            if (c != u' ' && c != u'\t' && c != u'\n') m_HasContent = true;
        }
        AddText(*m_Para, std::move(m_Text));
        m_Text.clear();
    }

    void CloseWebLink() {
        m_InWebLink = false;
        Flush();
        auto link = NewElement(u"maml:navigationLink");
        AppendTextElement(*link, u"maml:linkText", m_LinkText);
        AppendTextElement(*link, u"maml:uri", EscapedText(m_LinkAddress));
        m_Para->AddObject(std::move(link));
        m_HasContent = true;
    }

    std::unique_ptr<COXParserElement> m_Para = NewElement(u"maml:para");
    String m_Text;
    String m_LinkText;
    std::string m_LinkAddress;
    int m_LinkDepth = 0;
    bool m_InWebLink = false;
    bool m_HasContent = false;
};

// Adds paragraphs to `parent`; the first one made starts with `prefix`, which is then used up.
class ParagraphWriter {
  public:
    explicit ParagraphWriter(COXParserElement& parent) : m_Parent(parent) {}

    void Blocks(const markdown::Blocks& blocks, String& prefix) {
        for (const Block* block : blocks) One(*block, prefix);
    }

  private:
    void One(const Block& block, String& prefix) {
        switch (block.kind) {
            case Block::kParagraph:
            case Block::kHeading:
            case Block::kCell:
                if (!IsBlankOrPlaceholder(block.spans)) Spans(block.spans, prefix);
                break;
            case Block::kCode:
                if (!IsPlaceholder(block.literal)) Code(block.literal, prefix);
                break;
            case Block::kList:
                for (std::size_t i = 0; i < block.children.size(); ++i) {
                    String marker = block.ordered
                                        ? text::Utf8ToUtf16(std::to_string(block.start + i) + ". ")
                                        : String(u"- ");
                    String itemPrefix = prefix + marker;
                    prefix.clear();
                    for (const Block& child : block.children[i].children) One(child, itemPrefix);
                }
                break;
            case Block::kQuote:
                Quote(block, prefix);
                break;
            case Block::kTable:
                Table(block, prefix);
                break;
            case Block::kHtml: {
                const std::string text(TrimBlanks(HtmlTextOf(block.literal)));
                if (!text.empty()) Para(prefix + EscapedText(text), prefix);
                break;
            }
            default:
                break;
        }
    }

    void Spans(const std::vector<Span>& spans, String& prefix) {
        ParagraphBuilder builder(prefix);
        builder.Add(spans);
        if (std::unique_ptr<COXParserElement> para = builder.Take()) {
            m_Parent.AddObject(std::move(para));
            prefix.clear();
        }
    }

    void Para(String text, String& prefix) {
        auto para = NewElement(u"maml:para");
        AddText(*para, std::move(text));
        m_Parent.AddObject(std::move(para));
        prefix.clear();
    }

    void Code(const std::string& literal, String& prefix) {
        std::string_view code = literal;
        while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
        if (TrimBlanks(code).empty()) return;
        String text = prefix;
        text += u"<pre><code>";
        AppendEscapedHtml(code, text);
        text += u"</code></pre>";
        Para(std::move(text), prefix);
    }

    // An alert's marker becomes a label in front of its first paragraph.
    void Quote(const Block& quote, String& prefix) {
        std::vector<Block> children = quote.children;
        if (!children.empty() && children.front().kind == Block::kParagraph) {
            const std::string label = TakeAlertMarker(children.front().spans);
            if (!label.empty()) prefix += text::Utf8ToUtf16(label + ": ");
        }
        for (const Block& child : children) One(child, prefix);
    }

    void Table(const Block& table, String& prefix) {
        String text = prefix;
        text += u"<TABLE BORDER=1>";
        for (const Block& row : table.children) {
            text += u"<TR>";
            for (const Block& cell : row.children) {
                text += cell.header ? u"<TH>" : u"<TD>";
                AppendEscapedHtml(PlainText(cell.spans), text);
                text += cell.header ? u"</TH>" : u"</TD>";
            }
            text += u"</TR>";
        }
        text += u"</TABLE>";
        Para(std::move(text), prefix);
    }

    COXParserElement& m_Parent;
};

}  // namespace

String EscapedText(std::string_view utf8) {
    String text;
    AppendEscapedHtml(utf8, text);
    return text;
}

COXParserElement& AppendTextElement(COXParserElement& parent, const char16_t* name,
                                    const String& text) {
    auto element = NewElement(name);
    COXParserElement& added = *element;
    AddText(added, text);
    parent.AddObject(std::move(element));
    return added;
}

void AppendParagraphElements(COXParserElement& parent, const Blocks& blocks) {
    String prefix;
    ParagraphWriter(parent).Blocks(blocks, prefix);
}

}  // namespace markdown
}  // namespace pshelp
