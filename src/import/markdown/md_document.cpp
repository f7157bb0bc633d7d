// md_document.cpp: the md4c callbacks that build the block tree, and the plain text of spans.
#include "import/markdown/md_document.h"

#include <md4c.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "htmlpage/html_entities.h"
#include "text/utf8.h"

namespace pshelp {
namespace markdown {

namespace {

// md4c's dialect: CommonMark with the pipe tables and strikethrough the help sources use.
// Bare addresses are not turned into links: help text quotes them in prose and in code.
constexpr unsigned kParserFlags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH;

std::string AttributeText(const MD_ATTRIBUTE& attribute) {
    return std::string(attribute.text, attribute.size);
}

std::string_view AttributeView(const MD_ATTRIBUTE& attribute) {
    return std::string_view(attribute.text, attribute.size);
}

class TreeBuilder {
  public:
    // Parses a copy of `text` kept in the document, which the spans are views of.
    TreeBuilder(std::string_view text, int firstLine, Document& document)
        : m_Text(document.storage.emplace_back(text)),
          m_Document(document),
          m_CountedLine(firstLine) {}

    // The text md4c parses.
    std::string_view Text() const { return m_Text; }

    int EnterBlock(MD_BLOCKTYPE type, void* detail) {
        if (type == MD_BLOCK_DOC) return 0;
        if (type == MD_BLOCK_THEAD || type == MD_BLOCK_TBODY) {
            // Rows carry the head flag themselves; the sections make no block.
            m_InTableHead = type == MD_BLOCK_THEAD;
            m_Open.push_back(nullptr);
            return 0;
        }
        Block block;
        switch (type) {
            case MD_BLOCK_QUOTE:
                block.kind = Block::kQuote;
                break;
            case MD_BLOCK_UL:
                block.kind = Block::kList;
                break;
            case MD_BLOCK_OL:
                block.kind = Block::kList;
                block.ordered = true;
                block.start = static_cast<const MD_BLOCK_OL_DETAIL*>(detail)->start;
                break;
            case MD_BLOCK_LI:
                block.kind = Block::kItem;
                break;
            case MD_BLOCK_HR:
                block.kind = Block::kRule;
                break;
            case MD_BLOCK_H:
                block.kind = Block::kHeading;
                block.level =
                    static_cast<int>(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level);
                break;
            case MD_BLOCK_CODE:
                block.kind = Block::kCode;
                block.info = AttributeText(static_cast<const MD_BLOCK_CODE_DETAIL*>(detail)->info);
                break;
            case MD_BLOCK_HTML:
                block.kind = Block::kHtml;
                break;
            case MD_BLOCK_P:
                block.kind = Block::kParagraph;
                break;
            case MD_BLOCK_TABLE:
                block.kind = Block::kTable;
                break;
            case MD_BLOCK_TR:
                block.kind = Block::kRow;
                block.header = m_InTableHead;
                break;
            case MD_BLOCK_TH:
            case MD_BLOCK_TD:
                block.kind = Block::kCell;
                block.header = type == MD_BLOCK_TH;
                break;
            default:
                m_Open.push_back(nullptr);
                return 0;
        }
        m_ImplicitParagraph = false;
        std::vector<Block>& siblings = Siblings();
        siblings.push_back(std::move(block));
        m_Open.push_back(&siblings.back());
        m_Unlined = true;
        return 0;
    }

    int LeaveBlock(MD_BLOCKTYPE type) {
        if (type == MD_BLOCK_DOC) return 0;
        if (!m_Open.empty()) m_Open.pop_back();
        m_ImplicitParagraph = false;
        return 0;
    }

    int EnterSpan(MD_SPANTYPE type, void* detail) {
        switch (type) {
            case MD_SPAN_A:
                AddSpan(Span::kLinkOpen,
                        AttributeView(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href));
                break;
            case MD_SPAN_IMG:
                AddSpan(Span::kImageOpen,
                        AttributeView(static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src));
                break;
            case MD_SPAN_STRONG:
                AddSpan(Span::kStrongOpen, {});
                break;
            case MD_SPAN_EM:
                AddSpan(Span::kEmphasisOpen, {});
                break;
            case MD_SPAN_DEL:
                AddSpan(Span::kStrikeOpen, {});
                break;
            default:
                break;  // code spans show as kCode texts
        }
        return 0;
    }

    int LeaveSpan(MD_SPANTYPE type) {
        switch (type) {
            case MD_SPAN_A:
                AddSpan(Span::kLinkClose, {});
                break;
            case MD_SPAN_IMG:
                AddSpan(Span::kImageClose, {});
                break;
            case MD_SPAN_STRONG:
                AddSpan(Span::kStrongClose, {});
                break;
            case MD_SPAN_EM:
                AddSpan(Span::kEmphasisClose, {});
                break;
            case MD_SPAN_DEL:
                AddSpan(Span::kStrikeClose, {});
                break;
            default:
                break;
        }
        return 0;
    }

    int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
        NoteLine(text);
        Block* block = Top();
        if (block && (block->kind == Block::kCode || block->kind == Block::kHtml)) {
            block->literal.append(text, size);
            return 0;
        }
        switch (type) {
            case MD_TEXT_NULLCHAR:
                AddText(Span::kText, "\xEF\xBF\xBD");
                break;
            case MD_TEXT_BR:
                AddSpan(Span::kHardBreak, {});
                break;
            case MD_TEXT_SOFTBR:
                AddSpan(Span::kSoftBreak, {});
                break;
            case MD_TEXT_ENTITY:
                AddSpan(Span::kEntity, std::string_view(text, size));
                break;
            case MD_TEXT_CODE:
                AddText(Span::kCode, std::string_view(text, size));
                break;
            case MD_TEXT_HTML:
                AddText(Span::kHtml, std::string_view(text, size));
                break;
            default:
                AddText(Span::kText, std::string_view(text, size));
                break;
        }
        return 0;
    }

  private:
    Block* Top() const {
        for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it) {
            if (*it) return *it;
        }
        return nullptr;
    }

    std::vector<Block>& Siblings() {
        Block* top = Top();
        return top ? top->children : m_Document.blocks;
    }

    // The block that takes inline content: the open block itself, or for the item of a
    // tight list (whose text md4c hands over without a paragraph) an implicit paragraph.
    Block* SpanOwner() {
        Block* top = Top();
        if (!top) return nullptr;
        if (top->kind != Block::kItem && top->kind != Block::kQuote) return top;
        if (!m_ImplicitParagraph || top->children.empty() ||
            top->children.back().kind != Block::kParagraph) {
            Block paragraph;
            paragraph.kind = Block::kParagraph;
            paragraph.line = PendingLine();
            top->children.push_back(std::move(paragraph));
            m_ImplicitParagraph = true;
        }
        return &top->children.back();
    }

    void AddSpan(Span::Kind kind, std::string_view text) {
        if (Block* owner = SpanOwner()) owner->spans.push_back(Span{kind, Kept(text)});
    }

    // Consecutive texts of one kind make one span.
    void AddText(Span::Kind kind, std::string_view text) {
        Block* owner = SpanOwner();
        if (!owner) return;
        if (owner->spans.empty() || owner->spans.back().kind != kind) {
            owner->spans.push_back(Span{kind, Kept(text)});
            return;
        }
        std::string_view& joined = owner->spans.back().text;
        if (Within(joined) && Within(text) && joined.data() + joined.size() == text.data()) {
            joined = std::string_view(joined.data(), joined.size() + text.size());
            return;
        }
        // Texts apart in the document ("a\\*b" gives "a" and "*b") are put together in a
        // string of their own, which the texts after them may join too.
        const std::string& last = m_Document.storage.back();
        if (Within(joined) || joined.data() != last.data() || joined.size() != last.size())
            m_Document.storage.emplace_back(joined);
        std::string& together = m_Document.storage.back();
        together.append(text);
        joined = together;
    }

    // True for text that lies in the parsed text.
    bool Within(std::string_view text) const {
        const std::less_equal<const char*> notAfter;
        return !text.empty() && notAfter(m_Text.data(), text.data()) &&
               notAfter(text.data() + text.size(), m_Text.data() + m_Text.size());
    }

    // A text handed over by md4c as a span keeps it: a view of the parsed text when it lies
    // there, else of a copy (md4c makes some texts, such as the address of a reference link,
    // in its own memory, for the length of the call).
    std::string_view Kept(std::string_view text) {
        if (text.empty() || Within(text)) return text;
        return m_Document.storage.emplace_back(text);
    }

    // Gives the open blocks that have no line yet the line of a text that lies in the
    // document (md4c hands over some texts, such as indentation, from elsewhere). Lines are
    // counted only when a block waits for one.
    void NoteLine(const MD_CHAR* text) {
        if (text < m_Text.data() || text >= m_Text.data() + m_Text.size()) return;
        m_PendingOffset = static_cast<std::size_t>(text - m_Text.data());
        m_HasPending = true;
        if (!m_Unlined) return;
        const int line = LineAt(m_PendingOffset);
        for (Block* block : m_Open) {
            if (block && block->line == 0) block->line = line;
        }
        m_Unlined = false;
    }

    // The line of the last text noted, 0 before any.
    int PendingLine() { return m_HasPending ? LineAt(m_PendingOffset) : 0; }

    // The line of a place in the text. md4c hands texts over in document order nearly
    // always, so the lines are counted on from the place asked for before.
    int LineAt(std::size_t offset) {
        if (offset >= m_CountedTo) {
            m_CountedLine += LineEnds(m_CountedTo, offset);
        } else {
            m_CountedLine -= LineEnds(offset, m_CountedTo);
        }
        m_CountedTo = offset;
        return m_CountedLine;
    }

    // The number of line ends in [from, to) of the text, found line by line (lines are long
    // enough for a search per line to beat a look at every byte).
    int LineEnds(std::size_t from, std::size_t to) const {
        int count = 0;
        const char* at = m_Text.data() + from;
        const char* const end = m_Text.data() + to;
        while (at < end) {
            const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            if (!found) break;
            ++count;
            at = static_cast<const char*>(found) + 1;
        }
        return count;
    }

    std::string_view m_Text;
    Document& m_Document;
    // The line at m_CountedTo.
    std::size_t m_CountedTo = 0;
    int m_CountedLine;
    // The open blocks, innermost last; null for the levels that make no block. The pointers
    // stay valid: a block's children grow only while it is the innermost open block, and
    // then no pointer to one of them is held.
    std::vector<Block*> m_Open;
    bool m_InTableHead = false;
    bool m_ImplicitParagraph = false;
    // The place of the last text that lay in the document, and whether there was one.
    std::size_t m_PendingOffset = 0;
    bool m_HasPending = false;
    // True when a block opened since the last line was given out may wait for one.
    bool m_Unlined = false;
};

int OnEnterBlock(MD_BLOCKTYPE type, void* detail, void* user) {
    return static_cast<TreeBuilder*>(user)->EnterBlock(type, detail);
}
int OnLeaveBlock(MD_BLOCKTYPE type, void*, void* user) {
    return static_cast<TreeBuilder*>(user)->LeaveBlock(type);
}
int OnEnterSpan(MD_SPANTYPE type, void* detail, void* user) {
    return static_cast<TreeBuilder*>(user)->EnterSpan(type, detail);
}
int OnLeaveSpan(MD_SPANTYPE type, void*, void* user) {
    return static_cast<TreeBuilder*>(user)->LeaveSpan(type);
}
int OnText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
    return static_cast<TreeBuilder*>(user)->Text(type, text, size);
}

void AppendPlain(const std::vector<Span>& spans, std::string& out) {
    for (const Span& span : spans) {
        switch (span.kind) {
            case Span::kText:
            case Span::kCode:
                out += span.text;
                break;
            case Span::kEntity:
                if (!AppendDecodedEntity(span.text, out)) out += span.text;
                break;
            case Span::kSoftBreak:
            case Span::kHardBreak:
                out += ' ';
                break;
            default:
                break;
        }
    }
}

void AppendPlain(const Block& block, std::string& out) {
    if (!out.empty() && out.back() != ' ') out += ' ';
    if (block.kind == Block::kCode) {
        out += block.literal;
        return;
    }
    AppendPlain(block.spans, out);
    for (const Block& child : block.children) AppendPlain(child, out);
}

}  // namespace

bool ParseDocument(std::string_view text, int firstLine, Document& document) {
    document.blocks.clear();
    document.storage.clear();
    TreeBuilder builder(text, firstLine, document);
    MD_PARSER parser{};
    parser.flags = kParserFlags;
    parser.enter_block = OnEnterBlock;
    parser.leave_block = OnLeaveBlock;
    parser.enter_span = OnEnterSpan;
    parser.leave_span = OnLeaveSpan;
    parser.text = OnText;
    const std::string_view parsed = builder.Text();
    return md_parse(parsed.data(), static_cast<MD_SIZE>(parsed.size()), &parser, &builder) == 0;
}

std::string PlainText(const std::vector<Span>& spans) {
    std::string out;
    AppendPlain(spans, out);
    return out;
}

std::string PlainText(const Block& block) {
    std::string out;
    AppendPlain(block, out);
    return std::string(TrimBlanks(out));
}

bool AppendDecodedEntity(std::string_view entity, std::string& out) {
    const String wide = text::Utf8ToUtf16(entity);
    std::size_t used = 0;
    String decoded;
    if (!DecodeCharacterReference(wide.data(), wide.size(), used, decoded) || used != wide.size())
        return false;
    out += text::Utf16ToUtf8(decoded);
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

}  // namespace markdown
}  // namespace pshelp
