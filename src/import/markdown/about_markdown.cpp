// about_markdown.cpp: the about page of a markdown topic, written block by block, then titled
// and linked as the about converter titles and links a classic topic.
#include "import/markdown/about_markdown.h"

#include <string>
#include <vector>

#include "import/about_converter.h"
#include "import/about_entities.h"
#include "htmlpage/help_page.h"
#include "import/about_linking.h"
#include "import/markdown/md_text.h"
#include "import/page_frame.h"
#include "text/case.h"
#include "text/replace.h"
#include "text/utf8.h"

namespace pshelp {
namespace markdown {

namespace {

// The about converter's forms of a heading and of an indented paragraph (the help page's
// markup), and the blocks that markdown adds to them.
constexpr const char16_t* kHeadingClose = kAboutHeadingClose;
constexpr const char16_t* kParagraphOpen = kIndentedParagraphOpen;
constexpr const char16_t* kParagraphClose = kParagraphEnd;
const char16_t kCodeOpen[] = u"<PRE CLASS=\"indented\">";
const char16_t kCodeClose[] = u"</PRE>\n";
const char16_t kBulletListOpen[] = u"<UL CLASS=\"indented\">\n";
const char16_t kBulletListClose[] = u"</UL>\n";
const char16_t kNumberedListClose[] = u"</OL>\n";
const char16_t kItemOpen[] = u"<LI>";
const char16_t kItemClose[] = u"</LI>\n";
const char16_t kQuoteOpen[] = u"<BLOCKQUOTE>\n";
const char16_t kQuoteClose[] = u"</BLOCKQUOTE>\n";
const char16_t kTableOpen[] = u"<TABLE BORDER=1 CLASS=\"indented\">\n";
const char16_t kTableClose[] = u"</TABLE>\n";
const char16_t kRule[] = u"<HR>\n";
const char16_t kLineBreak[] = u"<BR>";
const char16_t kTopicHeading[] = u"TOPIC";
const char16_t kShortDescriptionHeading[] = u"SHORT DESCRIPTION";

// A web link waits in the page as "<" U+E000 digits ">" (the digits U+E010 to U+E019) while
// the linker runs: the linker takes "<" and ">" for the edges of markup, as at a real tag,
// and finds no name or address inside.
constexpr char16_t kLinkMark = 0xE000;
// Digits have a range apart from kLinkMark, so the mark itself never reads as a digit. Link number
// 12, for example, stands in the page as "<" U+E000 U+E011 U+E012 ">".
constexpr char16_t kLinkDigitZero = 0xE010;

// Both strings are already encoded when stored, so RestoreLinks can paste them into a page or a
// title as they are.
struct WebLink {
    String anchor;  // "<a href=\"...\">text</a>"
    String text;    // the text alone, for the page title
};

// Upper-casing comes before EncodeEntities, because afterwards it would also change the letters of
// entity names such as "&amp;". It touches only a to z; an accented letter keeps its case.
void AppendEncoded(std::string_view utf8, String& out, bool upper = false) {
    String text = text::Utf8ToUtf16(utf8);
    if (upper) {
        for (char16_t& c : text) {
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    EncodeEntities(text);
    out += text;
}

// Appends to a page that the caller owns and that must outlive the writer. The marks in the page
// are indexes into this writer's own m_Links, so the writer that wrote a page has to be the one
// that restores its links.
class AboutWriter {
  public:
    explicit AboutWriter(String& page) : m_Page(page) {}

    // The text goes in unchanged, here and in Paragraph, so callers must encode it first.
    void Heading(const String& text) {
        m_Page += kHeadingOpen;
        m_Page += text;
        m_Page += kHeadingClose;
    }

    void Paragraph(const String& text) {
        m_Page += kParagraphOpen;
        m_Page += text;
        m_Page += kParagraphClose;
    }

    void Blocks(const markdown::Blocks& blocks) {
        for (const Block* block : blocks) One(*block);
    }

    // Only the paragraph case uses `label`; every other kind of block drops it.
    void One(const Block& block, const String& label = String()) {
        switch (block.kind) {
            case Block::kHeading: {
                String text;
                // A level 2 heading is upper-cased, which gives "Short description" the same look
                // as kShortDescriptionHeading. Other levels keep their case, and so do code spans
                // inside a level 2 heading: "See `Get-Item`" becomes "SEE Get-Item".
                Inline(block.spans, text, block.level == 2);
                Heading(text);
                break;
            }
            case Block::kParagraph:
                // Leaving here avoids an empty paragraph in the page, but it loses the label too,
                // so Quote handles a blank labelled paragraph itself.
                if (IsBlankOrPlaceholder(block.spans)) break;
                m_Page += kParagraphOpen;
                m_Page += label;
                Inline(block.spans, m_Page);
                m_Page += kParagraphClose;
                break;
            case Block::kCode:
                Code(block.literal);
                break;
            case Block::kList:
                List(block);
                break;
            case Block::kQuote:
                Quote(block);
                break;
            case Block::kTable:
                Table(block);
                break;
            case Block::kHtml: {
                const std::string_view text = TrimBlanks(HtmlTextOf(block.literal));
                if (text.empty()) break;
                String encoded;
                AppendEncoded(text, encoded);
                Paragraph(encoded);
                break;
            }
            case Block::kRule:
                m_Page += kRule;
                break;
            default:
                break;
        }
    }

    // Puts the web links back in place of their marks; `textOnly` writes their texts.
    void RestoreLinks(String& text, bool textOnly) const {
        String restored;
        restored.reserve(text.size());
        std::size_t from = 0;
        // Traced for "See <mark 1 2>.": "<" is at 4, the mark at 5, the digits at 6 and 7, and
        // `end` stops at 8 on ">". The index is 1 * 10 + 2 = 12, "See " is copied, link 12
        // follows, and copying resumes at 9 with the full stop.
        for (std::size_t mark = text.find(kLinkMark); mark != String::npos;
             mark = text.find(kLinkMark, mark + 1)) {
            std::size_t end = mark + 1;
            std::size_t index = 0;
            while (end < text.size() && text[end] >= kLinkDigitZero &&
                   text[end] <= kLinkDigitZero + 9) {
                index = index * 10 + (text[end] - kLinkDigitZero);
                ++end;
            }
            // A private-use character of the topic's own text is no mark.
            if (mark == 0 || text[mark - 1] != u'<' || end == mark + 1 || end >= text.size() ||
                text[end] != u'>' || index >= m_Links.size())
                continue;
            // The copied piece stops before the "<" at mark - 1, and `from` then skips the ">", so
            // neither bracket of the mark survives.
            restored.append(text, from, mark - 1 - from);
            restored += textOnly ? m_Links[index].text : m_Links[index].anchor;
            from = end + 1;
            mark = end;
        }
        // Copies what follows the last mark, which is the whole text when there was none.
        restored.append(text, from, String::npos);
        text.swap(restored);
    }

  private:
    // Writes spans through `target`, which points at `out` except inside a web link, where the
    // text gathers in `linkText` until the link closes. AppendLink then stores it and leaves only
    // a mark in `out`.
    void Inline(const std::vector<Span>& spans, String& out, bool upper = false) {
        String* target = &out;
        String linkText;
        std::string address;
        int depth = 0;
        for (const Span& span : spans) {
            switch (span.kind) {
                case Span::kText:
                    AppendEncoded(span.text, *target, upper);
                    break;
                case Span::kCode:
                    AppendEncoded(span.text, *target);
                    break;
                // Entity text bypasses EncodeEntities, which would encode the ampersand of a
                // reference such as "&lt;" a second time.
                case Span::kEntity:
                    *target += text::Utf8ToUtf16(span.text);
                    break;
                case Span::kSoftBreak:
                    *target += u' ';
                    break;
                case Span::kHardBreak:
                    *target += kLineBreak;
                    *target += u'\n';
                    break;
                // Inline tags other than a line break are dropped, while the text between them
                // arrives in spans of its own and stays.
                case Span::kHtml:
                    if (IsBreakTag(span.text)) *target += kLineBreak;
                    break;
                case Span::kLinkOpen:
                    // The depth rises for every opening, web address or not, so that closings pair
                    // up. Only an outermost link can become an anchor: a web link nested in
                    // another link adds just its text.
                    if (depth++ == 0 && IsWebAddress(span.text)) {
                        address = span.text;
                        linkText.clear();
                        target = &linkText;
                    }
                    break;
                case Span::kLinkClose:
                    // A closing without an opening is ignored. When the outermost link was no web
                    // link, `target` never left `out`, so its text is already in place.
                    if (depth > 0 && --depth == 0 && target == &linkText) {
                        target = &out;
                        AppendLink(address, linkText, out);
                    }
                    break;
                default:
                    break;
            }
        }
        // A link still open when the spans end is written anyway; otherwise the text gathered so
        // far would be lost.
        if (target == &linkText) AppendLink(address, linkText, out);
    }

    // `text` comes encoded from Inline, while the address is still raw UTF-8 and is encoded here.
    void AppendLink(const std::string& address, const String& text, String& out) {
        WebLink link;
        link.text = text;
        link.anchor = u"<a href=\"";
        AppendEncoded(address, link.anchor);
        link.anchor += u"\">";
        link.anchor += text;
        link.anchor += u"</a>";
        out += u'<';
        out += kLinkMark;
        // The number is the list's size before push_back below, which is the index the new link
        // will get. Pushing first would make each mark point one past its link.
        for (const char digit : std::to_string(m_Links.size()))
            out += static_cast<char16_t>(kLinkDigitZero + (digit - '0'));
        out += u'>';
        m_Links.push_back(std::move(link));
    }

    void Code(const std::string& literal) {
        std::string_view code = literal;
        while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
        // The blank test looks at a trimmed view, but the code is written untrimmed, so the
        // indentation of its first line survives.
        if (TrimBlanks(code).empty() || IsPlaceholder(code)) return;
        m_Page += kCodeOpen;
        AppendEncoded(code, m_Page);
        m_Page += kCodeClose;
    }

    // An ordered list keeps its first number: one that starts at 3 opens with START=3.
    void List(const Block& list) {
        if (list.ordered) {
            m_Page += u"<OL CLASS=\"indented\" START=";
            m_Page += text::Utf8ToUtf16(std::to_string(list.start));
            m_Page += u">\n";
        } else {
            m_Page += kBulletListOpen;
        }
        for (const Block& item : list.children) {
            m_Page += kItemOpen;
            // True while the last thing written in the item is a paragraph. Paragraphs "a" and "b"
            // followed by code give "a<BR><BR>", "b", then the PRE block on a new line; a
            // paragraph after that block needs no break.
            bool text = false;
            for (const Block& child : item.children) {
                if (child.kind == Block::kParagraph) {
                    if (IsBlankOrPlaceholder(child.spans)) continue;
                    // The paragraphs of an item stand in it without markup of their own.
                    if (text) m_Page += u"<BR><BR>\n";
                    Inline(child.spans, m_Page);
                    text = true;
                } else {
                    if (text) m_Page += u'\n';
                    // Nested lists, quotes and tables come back through One and keep their own
                    // markup inside the item.
                    One(child);
                    text = false;
                }
            }
            // An item whose paragraphs were all skipped still gets its LI pair, so the numbers of
            // later items do not shift.
            m_Page += kItemClose;
        }
        m_Page += list.ordered ? kNumberedListClose : kBulletListClose;
    }

    // An alert's label leads its first paragraph.
    void Quote(const Block& quote) {
        // A copy, because the quote is const and the alert marker has to come out of the first
        // paragraph's spans before they are written.
        std::vector<Block> children = quote.children;
        String label;
        if (!children.empty() && children.front().kind == Block::kParagraph) {
            const std::string word = TakeAlertMarker(children.front().spans);
            if (!word.empty()) {
                label = u"<STRONG>";
                AppendEncoded(word + ":", label);
                label += u"</STRONG> ";
            }
        }
        m_Page += kQuoteOpen;
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A marker with no text after it, say one followed directly by a list, leaves a blank
            // first paragraph. One would skip that and the label with it.
            if (i == 0 && !label.empty() && IsBlankOrPlaceholder(children[i].spans) &&
                children[i].kind == Block::kParagraph) {
                Paragraph(label);  // the label alone when nothing follows it
                continue;
            }
            One(children[i], i == 0 ? label : String());
        }
        m_Page += kQuoteClose;
    }

    // Each cell is written even when it has no content, since leaving one out would move the rest
    // of its row a column to the left.
    void Table(const Block& table) {
        m_Page += kTableOpen;
        for (const Block& row : table.children) {
            m_Page += u"<TR>";
            for (const Block& cell : row.children) {
                m_Page += cell.header ? u"<TH>" : u"<TD>";
                Inline(cell.spans, m_Page);
                m_Page += cell.header ? u"</TH>" : u"</TD>";
            }
            m_Page += u"</TR>\n";
        }
        m_Page += kTableClose;
    }

    String& m_Page;
    // Entries are only added, never removed or reordered, because the marks already in the page
    // refer to them by position.
    std::vector<WebLink> m_Links;
};

// Looks only at level 2 headings, so a "Short description" at another level does not count and
// ConvertAboutTopic still adds its own section.
bool HasShortDescription(const Blocks& blocks) {
    for (const Block* block : blocks) {
        if (block->kind == Block::kHeading && block->level == 2 &&
            SameAsciiNoCase(HeadingText(*block), "Short description"))
            return true;
    }
    return false;
}

}  // namespace

// Builds the whole page with marks in place of web links, then finishes it in a fixed order: take
// the title, run the linker, restore the links, fill in the title.
String ConvertAboutTopic(const CHelpImporter& importer, const AboutPage& about,
                         const CAboutLinker& linker, int titleFlag) {
    String page = AboutPageHead(importer);
    AboutWriter writer(page);
    writer.Heading(kTopicHeading);
    String topic;
    AppendEncoded(about.topic, topic);
    writer.Paragraph(topic);
    // A title that differs from the topic's name only in ASCII case would merely repeat the TOPIC
    // section, so it gets no heading.
    if (!about.title.empty() && !SameAsciiNoCase(about.title, about.topic)) {
        String title;
        AppendEncoded(about.title, title);
        writer.Heading(title);
    }
    // The topic's own section wins; the description from `about` only fills the gap, so the page
    // does not show two.
    if (!HasShortDescription(about.blocks) && !about.shortDescription.empty()) {
        writer.Heading(kShortDescriptionHeading);
        String description;
        AppendEncoded(about.shortDescription, description);
        writer.Paragraph(description);
    }
    writer.Blocks(about.blocks);
    page += kPageEnd;

    // As the about converter finishes a page: the title taken first, then the links.
    String title = titleFlag != 0 ? GetTopicText(page) : GetShortDescription(page);
    // The title was cut from a page that still holds marks, and a page title can carry no anchors,
    // so each mark becomes its link's plain text.
    writer.RestoreLinks(title, true);
    linker.LinkPage(page, text::ToLower(GetTopicText(page)));
    // Must follow LinkPage: with the anchors already back, the linker could find known names in
    // their addresses and texts and put links inside links.
    writer.RestoreLinks(page, false);
    // Comes last so that the linker never sees the title and cannot put markup into it.
    text::ReplaceAll(page, kAboutTitlePlaceholder, title);
    return page;
}

}  // namespace markdown
}  // namespace pshelp
