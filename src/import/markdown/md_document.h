// md_document.h: a markdown text as a tree of blocks with their inline spans, read by md4c
// (CommonMark with pipe tables and strikethrough), each block with the line it starts on.
//
//   markdown::Document document;
//   markdown::ParseDocument(text, 12, document);   // text begins on line 12 of its file
//   for (const markdown::Block& block : document.blocks) ...
//
// Text is UTF-8 as md4c hands it over: markdown escapes are resolved ("\<" is "<"), character
// references stay as written ("&amp;"), link reference definitions are applied to the links
// that use them and leave no block of their own. The texts of spans are views into the
// document's own storage: a copy of the parsed text, and the texts md4c put together.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace pshelp {
namespace markdown {

struct Span {
    enum Kind {
        kText,       // plain text
        kCode,       // the text of a code span (`code`)
        kEntity,     // a character reference as written ("&nbsp;", "&#169;")
        kHtml,       // inline raw HTML ("<br>", "<!-- c -->")
        kSoftBreak,  // a line end inside a paragraph
        kHardBreak,  // a line end marked as a break (two spaces or a backslash)
        kLinkOpen,   // a link begins; `text` is its address
        kLinkClose,
        kImageOpen,  // an image begins; its description follows as spans; `text` is its source
        kImageClose,
        kStrongOpen,
        kStrongClose,
        kEmphasisOpen,
        kEmphasisClose,
        kStrikeOpen,
        kStrikeClose,
    };
    Kind kind;
    std::string_view text;  // into the Document's storage
};

struct Block {
    enum Kind {
        kHeading,    // level 1 to 6; spans
        kParagraph,  // spans
        kCode,       // literal (line ends included); info: the fence's info string
        kHtml,       // literal: raw HTML as written
        kRule,       // a thematic break
        kQuote,      // children
        kList,       // children are kItem; ordered, start
        kItem,       // children (a tight list's item text is an implicit kParagraph)
        kTable,      // children are kRow
        kRow,        // children are kCell; header for the table's head row
        kCell,       // spans; header for a head cell
    };
    Kind kind;
    int line = 0;  // the line of the block's first text in the file, 0 when it has none
    int level = 0;
    bool ordered = false;
    bool header = false;
    unsigned start = 1;
    std::string info;
    std::string literal;
    std::vector<Span> spans;
    std::vector<Block> children;
};

struct Document {
    Document() = default;
    // The spans point into the storage: a copy would point into this one's.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    std::vector<Block> blocks;
    // The texts the spans are views of (strings of a deque stay where they are).
    std::deque<std::string> storage;
};

// Parses `text`, whose first line is line `firstLine` of its file, into `document` (emptied
// first). False only when md4c gives up (out of memory); what was read until then stays.
bool ParseDocument(std::string_view text, int firstLine, Document& document);

// The text of spans as plain text: texts and code spans as they are, character references
// decoded, line breaks as one space, images by their description, raw HTML left out.
std::string PlainText(const std::vector<Span>& spans);

// The same for a block and everything inside it; blocks are separated by one space.
std::string PlainText(const Block& block);

// Appends the UTF-8 form of what a character reference ("&amp;", "&#x41;") stands for; false,
// appending nothing, for text that is no known reference.
bool AppendDecodedEntity(std::string_view entity, std::string& out);

// `text` without spaces, tabs and line ends at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace markdown
}  // namespace pshelp
