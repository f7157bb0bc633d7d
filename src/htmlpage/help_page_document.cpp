// help_page_document.cpp: a page read as blocks and inline items: which tags open which
// blocks and how deep they stand, where bold and links start and end, and the text with its
// references decoded.
#include <cstring>
#include <string>

#include "htmlpage/help_page.h"
#include "htmlpage/html_entities.h"
#include "htmlpage/html_tokenizer.h"

namespace pshelp {

namespace {

using View = std::u16string_view;

// Turns the tokens of an HTML page into a flat list of PageItem values in page order.
// ReadPageItems makes a PageReader, whose Read pulls tokens one at a time, passes tags to StartTag
// and EndTag and sends text through DecodeText. The reader's own state, a stack of open block
// names, a bold depth and a link flag, decides when a start or end item is added. Tags that match
// no branch, such as SCRIPT, add nothing, so the raw content the tokenizer attaches to them is
// dropped.
char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Position of `needle` in `text` without regard to ASCII case, or npos.
std::size_t FindIgnoreCase(View text, View needle) {
    if (needle.size() > text.size()) return View::npos;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && LowerAscii(text[i + k]) == LowerAscii(needle[k])) ++k;
        // An empty needle matches at once, so the result is then 0.
        if (k == needle.size()) return i;
    }
    return View::npos;
}

// The tag's class attribute holds "indented" (in any case).
bool IsIndented(const HtmlToken& tag) {
    View value;
    // The match is by substring, so the word may stand anywhere in a list of several classes.
    return FindAttribute(tag, "class", value) &&
           FindIgnoreCase(value, View(kIndentedClass)) != View::npos;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Text with its character references decoded and each unpaired surrogate U+FFFD.
String DecodeText(View text) {
    String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        std::size_t used = 0;
        if (c == u'&' && DecodeCharacterReference(text.data() + i, text.size() - i, used, out)) {
            // The loop adds the last step itself. In "a&amp;b" the reference starts at 1 and uses
            // 5 units, so i becomes 5 and the next pass reads 'b' at 6.
            i += used - 1;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A proper pair is copied as two units; the second is consumed here so that the next
            // pass does not take it for an unpaired one.
            out.push_back(c);
            out.push_back(text[++i]);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// True when the address names a help item (kHelpLinkScheme, ASCII case ignored).
bool IsHelpAddress(const String& address) {
    const View scheme(kHelpLinkScheme);
    // The text searched is cut to the length of the scheme, so a match can only be at 0 and a long
    // address costs no more than a short one.
    return address.size() >= scheme.size() &&
           FindIgnoreCase(View(address).substr(0, scheme.size()), scheme) == 0;
}

struct BlockTag {
    const char* name;
    PageBlockKind kind;
    bool indented;  // always a step in; else only with the "indented" class (P, TABLE)
};

// The tags that open a block.
constexpr BlockTag kBlockTags[] = {
    {"p", PageBlockKind::kParagraph, false},
    {"div", PageBlockKind::kHeading, false},
    {"h1", PageBlockKind::kHeading, false},
    {"h2", PageBlockKind::kHeading, false},
    {"h3", PageBlockKind::kHeading, false},
    {"h4", PageBlockKind::kHeading, false},
    {"h5", PageBlockKind::kHeading, false},
    {"h6", PageBlockKind::kHeading, false},
    {"table", PageBlockKind::kTable, false},
    {"tr", PageBlockKind::kRow, false},
    {"td", PageBlockKind::kCell, false},
    {"th", PageBlockKind::kCell, false},
    {"pre", PageBlockKind::kPreformatted, true},
    {"blockquote", PageBlockKind::kQuote, true},
    {"ul", PageBlockKind::kList, true},
    {"ol", PageBlockKind::kList, true},
    {"dl", PageBlockKind::kDefinitionList, false},
    {"dt", PageBlockKind::kTerm, false},
    {"dd", PageBlockKind::kDefinition, true},
    {"li", PageBlockKind::kListItem, false},
};

const BlockTag* FindBlockTag(const HtmlToken& tag) {
    for (const BlockTag& block : kBlockTags) {
        if (tag.Is(block.name)) return &block;
    }
    return nullptr;
}

class PageReader {
  public:
    std::vector<PageItem> Read(View html) {
        HtmlTokenizer tokenizer(html);
        HtmlToken token;
        while (tokenizer.Next(token)) {
            switch (token.kind) {
                case HtmlToken::kText:
                    // Only character data is held back inside the head; tags there still go
                    // through StartTag and EndTag.
                    if (!m_InHead) Add(PageItem::kText).text = DecodeText(token.text);
                    break;
                case HtmlToken::kStartTag:
                    StartTag(token);
                    break;
                case HtmlToken::kEndTag:
                    EndTag(token);
                    break;
            }
        }
        // A member is not moved by a plain return, hence the explicit move. It leaves the reader
        // without its items, so a reader serves one page.
        return std::move(m_Items);
    }

  private:
    PageItem& Add(PageItem::Kind kind) {
        // The reference returned holds only until the next Add, which may reallocate the vector.
        m_Items.emplace_back();
        m_Items.back().kind = kind;
        return m_Items.back();
    }

    void StartTag(const HtmlToken& tag) {
        if (tag.Is("head")) {
            m_InHead = true;
        } else if (tag.Is("body")) {
            m_InHead = false;
        } else if (tag.Is("br")) {
            Add(PageItem::kLineBreak);
        } else if (tag.Is("hr")) {
            Add(PageItem::kRule);
        } else if (tag.Is("strong") || tag.Is("b")) {
            // Only the outermost bold tag gives an item. For <b><strong>x</strong></b> the depth
            // goes 1, 2, 1, 0, with one kBoldStart and one kBoldEnd.
            if (m_BoldDepth++ == 0) Add(PageItem::kBoldStart);
        } else if (tag.Is("a")) {
            StartLink(tag);
        } else if (const BlockTag* block = FindBlockTag(tag)) {
            PageItem& item = Add(PageItem::kBlockStart);
            item.block = block->kind;
            item.indented = block->indented || ((block->kind == PageBlockKind::kParagraph ||
                                                 block->kind == PageBlockKind::kTable) &&
                                                IsIndented(tag));
            m_Open.emplace_back(tag.name);
        }
    }

    void EndTag(const HtmlToken& tag) {
        if (tag.Is("head")) {
            m_InHead = false;
        } else if (tag.Is("strong") || tag.Is("b")) {
            // A stray end tag at depth 0 is ignored, so the depth never goes negative.
            if (m_BoldDepth > 0 && --m_BoldDepth == 0) Add(PageItem::kBoldEnd);
        } else if (tag.Is("a")) {
            EndLink();
        } else {
            // The innermost open block of this name ends, and every block inside it.
            for (std::size_t k = m_Open.size(); k-- > 0;) {
                if (m_Open[k] != tag.name) continue;
                // With ul, li and p open, </li> matches at k = 1: two kBlockEnd items are added,
                // for p and li, and ul stays open. An end tag that matches no open block adds
                // nothing.
                for (std::size_t closed = m_Open.size(); closed > k; --closed)
                    Add(PageItem::kBlockEnd);
                m_Open.resize(k);
                break;
            }
        }
    }

    void StartLink(const HtmlToken& tag) {
        // Links do not nest: a new <a> ends the one before it, even when the new tag has no href
        // and opens no link itself.
        EndLink();
        View href;
        if (!FindAttribute(tag, "href", href)) return;
        // References are decoded before the scheme is tested, so an address written with them is
        // still recognised.
        String address = DecodeText(href);
        PageItem& item = Add(PageItem::kLinkStart);
        item.helpLink = IsHelpAddress(address);
        if (item.helpLink) address.erase(0, View(kHelpLinkScheme).size());
        item.text = std::move(address);
        m_LinkOpen = true;
    }

    void EndLink() {
        // Keeps kLinkEnd paired with kLinkStart: the </a> of an anchor without href, or a second
        // </a>, adds nothing.
        if (!m_LinkOpen) return;
        Add(PageItem::kLinkEnd);
        m_LinkOpen = false;
    }

    std::vector<PageItem> m_Items;
    std::vector<std::string> m_Open;  // the tag names of the open blocks, outermost first
    bool m_InHead = false;
    int m_BoldDepth = 0;
    bool m_LinkOpen = false;
};

}  // namespace

// A fresh reader for each call, so no open block, bold depth or head state carries over from
// another page.
std::vector<PageItem> ReadPageItems(const String& html) { return PageReader().Read(html); }

}  // namespace pshelp
