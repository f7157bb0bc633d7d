// maml_tree.h: a cmdlet page of markdown as the element tree the XML parser makes of the same
// command's MAML (a "command:command" element), which the MAML page builder then writes: one
// page layout for both forms.
//
//   std::unique_ptr<COXParserElement> command = markdown::BuildCommandElement(page.command);
//   String html = BuildHelpPage(importer, *command);
//
// Texts go into the tree as a parsed MAML file holds them: "&", "<" and ">" as references.
// Inline markup becomes plain text, a link to a web address a "maml:navigationLink" inside the
// paragraph (so the page shows it as a link), any other link its text. What MAML cannot hold
// keeps its shape on the page: a list item is a paragraph starting "- ", an alert a paragraph
// starting "Note: ", and a code block or a table inside a text is written as preformatted
// text or a table within its paragraph.
#pragma once

#include <memory>

#include "import/markdown/platyps_page.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace markdown {

// The "command:command" element of a cmdlet page.
std::unique_ptr<COXParserElement> BuildCommandElement(const CommandPage& page);

// Appends one "maml:para" child to `parent` for each paragraph, heading, list item, code
// block, table and quoted paragraph of `blocks`; placeholders and HTML comments give none.
void AppendParagraphElements(COXParserElement& parent, const Blocks& blocks);

// A child element named `name` holding `text` (UTF-16, already escaped), appended to
// `parent`; returns it.
COXParserElement& AppendTextElement(COXParserElement& parent, const char16_t* name,
                                    const String& text);

// The UTF-8 text escaped for the tree: "&", "<", ">" as references.
String EscapedText(std::string_view utf8);

}  // namespace markdown
}  // namespace pshelp
