// maml_tree.h: a cmdlet page of markdown as the element tree the XML parser makes of the same
// command's MAML (a "command:command" element), which the MAML page builder then writes: one
// page layout for both forms. The tree is built as the document of a parser, in its node
// storage, and read as a parsed one is.
//
//   COXParser parser;
//   const COXParserElement& command = markdown::BuildCommandElement(page.command, parser);
//   WriteHelpPage(html, importer, command);
//
// Texts go into the tree as a parsed MAML file holds them: "&", "<" and ">" as references.
// Inline markup becomes plain text, a link to a web address a "maml:navigationLink" inside the
// paragraph (so the page shows it as a link), any other link its text. What MAML cannot hold
// keeps its shape on the page: a list item is a paragraph starting "- ", an alert a paragraph
// starting "Note: ", and a code block or a table inside a text is written as preformatted
// text or a table within its paragraph.
#pragma once

#include <string>
#include <string_view>

#include "import/markdown/platyps_page.h"
#include "xml/ox_builder.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace markdown {

using TreeNode = COXDocumentBuilder::Node;

// Builds the "command:command" element of a cmdlet page as the document of `parser` (which
// forgets the one it held) and returns it; it lives as long as the parser's document.
const COXParserElement& BuildCommandElement(const CommandPage& page, COXParser& parser);

// How AppendParagraphElements ends its paragraphs.
enum class ParagraphEnds {
    kAsWritten,
    // Each paragraph but the last ends with a line break ("<BR>"): the page runs the
    // paragraphs of an example's introduction together.
    kLineBreaks,
};

// Appends one "maml:para" child to `parent` for each paragraph, heading, list item, code
// block, table and quoted paragraph of `blocks`; placeholders and HTML comments give none.
void AppendParagraphElements(COXDocumentBuilder& tree, TreeNode parent, const Blocks& blocks,
                             ParagraphEnds ends = ParagraphEnds::kAsWritten);

// A child element named `name` holding `text` (UTF-8, already escaped), appended to `parent`;
// returns it.
TreeNode AppendTextElement(COXDocumentBuilder& tree, TreeNode parent, const char* name,
                           std::string_view text);

// The UTF-8 text escaped for the tree: "&", "<", ">" as references.
std::string EscapedText(std::string_view utf8);

}  // namespace markdown
}  // namespace pshelp
