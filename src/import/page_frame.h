// page_frame.h: the HTML head, style block and body frame shared by command, provider and
// about pages, and the section heading the section writers use (the markup itself, the
// empty-section placeholder and the page end are in htmlpage/help_page.h).
#pragma once

#include <cstddef>

#include "htmlpage/help_page.h"
#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

// Appends a string literal, its length known when compiled (`out += literal` measures it each
// time).
template <std::size_t N>
inline void AppendLiteral(String& out, const char16_t (&literal)[N]) {
    out.append(literal, N - 1);
}

// kHeadingOpen heading kHeadingClose: "<DIV><STRONG>" heading "</STRONG></DIV>\n".
void AppendSectionHeading(String& out, const char16_t* heading);

// Rows 1 to 27 of a command or provider page: head with the help font, TITLE = pageName,
// the hyperlink rules, the .indented class, up to and including "<BODY>\n".
void AppendCommandPageHead(String& out, const CHelpImporter& importer, const String& pageName);
// The head of an about page: the about font, the title placeholder, no hyperlink rules.
String AboutPageHead(const CHelpImporter& importer);
// The page ends with kPageEnd: "</BODY>\n</HTML>\n".

// Decimal without leading zeros or spaces ("%d").
String FormatInt(int value);

}  // namespace pshelp
