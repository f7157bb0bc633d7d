// maml_text.cpp: markdown blocks as the "maml:para" elements of a command page's texts.
#include <string>

#include "import/markdown/maml_tree.h"
#include "import/markdown/md_text.h"

namespace pshelp {
namespace markdown {

namespace {

// One paragraph made from spans: text escaped, web links as navigation links. It is held
// until it is known to show anything, then appended.
class ParagraphBuilder {
  public:
    // The first piece is plain text and holds the prefix, so m_Pieces is never empty and Target()
    // can use back() without a check.
    explicit ParagraphBuilder(std::string prefix) {
        m_Pieces.push_back(Piece{std::move(prefix), false, {}, {}});
    }

    void Add(const std::vector<Span>& spans) {
        for (const Span& span : spans) {
            switch (span.kind) {
                case Span::kText:
                case Span::kCode:
                    AppendEscapedHtml(span.text, Target());
                    break;
                case Span::kEntity:
                    // An entity is already a reference and goes in as it stands. Escaping it would
                    // turn "&lt;" into "&amp;lt;", which shows as the source instead of the
                    // character.
                    Target() += span.text;
                    break;
                case Span::kSoftBreak:
                case Span::kHardBreak:
                    Target() += ' ';
                    break;
                case Span::kHtml:
                    if (IsBreakTag(span.text)) Target() += ' ';
                    break;
                case Span::kLinkOpen:
                    // The depth counts every link, web or not, so that each close matches its own
                    // open; only an outermost web link starts a new piece. For any other link
                    // m_InWebLink stays false, and its text joins the running text.
                    if (m_LinkDepth++ == 0 && IsWebAddress(span.text)) {
                        m_Pieces.push_back(Piece{{}, true, {}, std::string(span.text)});
                        m_InWebLink = true;
                    }
                    break;
                case Span::kLinkClose:
                    if (m_LinkDepth > 0 && --m_LinkDepth == 0) m_InWebLink = false;
                    break;
                // Emphasis and image marks add nothing themselves. The text between them comes as
                // spans of its own and is kept.
                default:
                    break;
            }
        }
    }

    // Appends the paragraph to `parent` unless it holds no text; returns it, or a null node.
    TreeNode AppendTo(COXDocumentBuilder& tree, TreeNode parent) {
        // The prefix is part of the first piece's text, so one such as "- " counts as content. A
        // link counts even when its text is blank.
        bool content = false;
        for (const Piece& piece : m_Pieces) {
            content |= piece.isLink || piece.text.find_first_not_of(" \t\n") != std::string::npos;
        }
        if (!content) return {};
        const TreeNode para = tree.AppendElement(parent, "maml:para");
        // A piece's link is written before its text, which keeps the source order. "See [docs](web
        // address) now" is held as "See " and then a link "docs" followed by " now".
        for (const Piece& piece : m_Pieces) {
            if (piece.isLink) {
                const TreeNode link = tree.AppendElement(para, "maml:navigationLink");
                AppendTextElement(tree, link, "maml:linkText", piece.linkText);
                if (FirstEscaped(piece.address) == std::string::npos) {
                    AppendTextElement(tree, link, "maml:uri", piece.address);
                } else {
                    AppendTextElement(tree, link, "maml:uri", EscapedText(piece.address));
                }
            }
            tree.AppendText(para, piece.text);
        }
        return para;
    }

  private:
    // A run of text, or a web link followed by the text after it.
    struct Piece {
        std::string text;
        bool isLink = false;
        std::string linkText;
        std::string address;
    };

    // Inside a web link the text goes to the link, otherwise behind it. The reference is good only
    // until the next piece is pushed, since the vector may move its pieces, so callers ask for it
    // anew each time.
    std::string& Target() {
        Piece& last = m_Pieces.back();
        return m_InWebLink ? last.linkText : last.text;
    }

    std::vector<Piece> m_Pieces;
    int m_LinkDepth = 0;
    bool m_InWebLink = false;
};

// Adds paragraphs to `parent`; the first one made starts with `prefix`, which is then used up.
class ParagraphWriter {
  public:
    ParagraphWriter(COXDocumentBuilder& tree, TreeNode parent, ParagraphEnds ends)
        : m_Tree(tree), m_Parent(parent), m_Ends(ends) {}

    // The prefix is passed by reference through all the blocks: one that makes no paragraph leaves
    // it for the next, and the first that does clears it.
    void Blocks(const markdown::Blocks& blocks, std::string& prefix) {
        for (const Block* block : blocks) One(*block, prefix);
    }

  private:
    void One(const Block& block, std::string& prefix) {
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
                    // The first item takes over what is still waiting and adds its own marker, so
                    // a numbered list opening a bulleted item starts "- 1. ". The others get just
                    // their marker. With a start of 3, the second item (i = 1) is "4. ".
                    std::string itemPrefix = prefix;
                    itemPrefix += block.ordered ? std::to_string(block.start + i) + ". " : "- ";
                    prefix.clear();
                    // The item's blocks share one prefix, so its marker stands before the first
                    // paragraph only and later ones follow unmarked.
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

    void Spans(const std::vector<Span>& spans, std::string& prefix) {
        // The builder works on a copy of the prefix. The caller's is cleared only once a paragraph
        // is really in the tree.
        ParagraphBuilder builder(prefix);
        builder.Add(spans);
        if (const TreeNode para = builder.AppendTo(m_Tree, m_Parent); Appended(para))
            prefix.clear();
    }

    // The text must hold the prefix already and be escaped where it needs to be; tags in it go to
    // the tree as markup.
    void Para(const std::string& text, std::string& prefix) {
        const TreeNode para = m_Tree.AppendElement(m_Parent, "maml:para");
        m_Tree.AppendText(para, text);
        Appended(para);
        prefix.clear();
    }

    // Notes a paragraph appended (a null node when there was none); true for one.
    bool Appended(TreeNode para) {
        if (!para) return false;
        // The break is added to the previous paragraph when the next one arrives, so the last
        // never gets one without anyone knowing it is the last. Three paragraphs become "A<BR>",
        // "B<BR>" and "C".
        if (m_Ends == ParagraphEnds::kLineBreaks && m_Last) m_Tree.AppendText(m_Last, "<BR>");
        m_Last = para;
        return true;
    }

    void Code(const std::string& literal, std::string& prefix) {
        std::string_view code = literal;
        while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
        // A blank code block makes no paragraph and leaves the prefix waiting. Only line ends at
        // the end are cut from the code; its indentation stays.
        if (TrimBlanks(code).empty()) return;
        std::string text = prefix;
        text += "<pre><code>";
        // Only the code is escaped. The tags around it have to stay markup for the page to show
        // preformatted text.
        AppendEscapedHtml(code, text);
        text += "</code></pre>";
        Para(text, prefix);
    }

    // An alert's marker becomes a label in front of its first paragraph.
    void Quote(const Block& quote, std::string& prefix) {
        if (quote.children.empty() || quote.children.front().kind != Block::kParagraph) {
            for (const Block& child : quote.children) One(child, prefix);
            return;
        }
        // Taking the marker out changes the spans, and the quote is const, so this works on a copy
        // of the first paragraph.
        Block first = quote.children.front();
        const std::string label = TakeAlertMarker(first.spans);
        // The label goes after a waiting list marker, as in "- Note: ". If the paragraph holds
        // nothing but the marker, One() skips it and the label waits for the quote's next block.
        if (!label.empty()) prefix += label + ": ";
        One(first, prefix);
        for (std::size_t i = 1; i < quote.children.size(); ++i) One(quote.children[i], prefix);
    }

    void Table(const Block& table, std::string& prefix) {
        std::string text = prefix;
        text += "<TABLE BORDER=1>";
        for (const Block& row : table.children) {
            text += "<TR>";
            for (const Block& cell : row.children) {
                text += cell.header ? "<TH>" : "<TD>";
                // PlainText drops the cell's inline markup and decodes its entities, so the result
                // has to be escaped again: "&lt;" becomes "<" and then "&lt;" once more.
                AppendEscapedHtml(PlainText(cell.spans), text);
                text += cell.header ? "</TH>" : "</TD>";
            }
            text += "</TR>";
        }
        text += "</TABLE>";
        Para(text, prefix);
    }

    COXDocumentBuilder& m_Tree;
    TreeNode m_Parent;
    ParagraphEnds m_Ends;
    // Null until the first paragraph is appended, which is how Appended() knows there is nothing
    // to break after.
    TreeNode m_Last;
};

}  // namespace

std::string EscapedText(std::string_view utf8) {
    std::string text;
    AppendEscapedHtml(utf8, text);
    return text;
}

TreeNode AppendTextElement(COXDocumentBuilder& tree, TreeNode parent, const char* name,
                           std::string_view text) {
    const TreeNode element = tree.AppendElement(parent, name);
    tree.AppendText(element, text);
    return element;
}

void AppendParagraphElements(COXDocumentBuilder& tree, TreeNode parent, const Blocks& blocks,
                             ParagraphEnds ends) {
    std::string prefix;
    ParagraphWriter(tree, parent, ends).Blocks(blocks, prefix);
}

}  // namespace markdown
}  // namespace pshelp
