// md_text.h: the text rules that the command page and about page writers of markdown share:
// placeholders, alert markers, web addresses, raw HTML and escaping.
//
//   if (markdown::IsPlaceholder(markdown::PlainText(paragraph.spans))) continue;
//   std::string label = markdown::TakeAlertMarker(quote.children.front().spans);  // "Note"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/markdown/md_document.h"

namespace pshelp {
namespace markdown {

// True for text that is nothing but a template's placeholder, "{{ Fill in the Synopsis }}":
// help written from a template that nobody filled in.
bool IsPlaceholder(std::string_view plain);

// True for spans that hold no visible text (or only a placeholder).
bool IsBlankOrPlaceholder(const std::vector<Span>& spans);

// A paragraph that starts with an alert marker ("[!NOTE]", "[!WARNING]", ...) loses the
// marker and the line break after it; returns the marker's word as a label ("Note",
// "Warning"), or "" (spans untouched) when the paragraph has no marker.
std::string TakeAlertMarker(std::vector<Span>& spans);

// True for an address a browser can follow from anywhere: a scheme with "//" (http, https,
// ftp, file) or "mailto:". Relative paths ("Get-Item.md", "../About/about_X.md") and site
// paths ("/powershell/...") are not.
bool IsWebAddress(std::string_view address);

// Raw HTML without its comments; "" for a comment alone.
std::string WithoutHtmlComments(std::string_view html);
// The text of raw HTML: comments and tags left out, what is between them kept.
std::string HtmlTextOf(std::string_view html);
// True for inline HTML that is a line break tag (<br>, <BR/>, <br />).
bool IsBreakTag(std::string_view html);

// Appends UTF-8 text with "&", "<" and ">" written as references (what a parsed XML text
// holds, so a command page shows markdown text as it shows MAML).
void AppendEscapedHtml(std::string_view utf8, std::string& out);
// The place of the first '&', '<' or '>' of `utf8` at or after `from`, npos when none.
std::size_t FirstEscaped(std::string_view utf8, std::size_t from = 0);

// The name a command's heading or a link's text gives: the plain text, trimmed.
std::string HeadingText(const Block& heading);

}  // namespace markdown
}  // namespace pshelp
