// html_text.h: renders a help page (HTML) as text for a terminal: headings on their own
// lines, paragraphs indented as the page indents them and wrapped to the width, code
// blocks kept line by line, help links as [NAME] (or [TEXT -> NAME]) and web links as
// TEXT <URL>.
//
//   std::string text = cli::RenderHtmlAsText(page, {80, false});
#pragma once

#include <string>

#include "htmlpage/help_page.h"
#include "pshelp/types.h"

namespace cli {

struct TextStyle {
    int width = 80;      // wrap paragraphs at this many columns (at least 20 are used)
    bool bold = false;   // mark <STRONG> and <B> with terminal bold
    bool links = false;  // make web links openable in the terminal (OSC 8 sequences)
};

// The page as UTF-8 text, each line ended by "\n"; empty for a page without visible text.
// Never fails: unknown tags are ignored, unclosed ones end with the page.
std::string RenderHtmlAsText(const pshelp::String& html, const TextStyle& style);

// True when the text looks like an HTML page (a tag at its start, after blanks).
using pshelp::LooksLikeHtml;

}  // namespace cli
