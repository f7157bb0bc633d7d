// page_frame.h: the HTML head, style block and body frame shared by command, provider and
// about pages, and the section heading and placeholder the section writers use.
#pragma once

#include <cstddef>

#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

// Appends a string literal, its length known when compiled (`out += literal` measures it each
// time).
template <std::size_t N>
inline void AppendLiteral(String& out, const char16_t (&literal)[N]) {
    out.append(literal, N - 1);
}

// The empty-section placeholder.
extern const char16_t kEmptySection[];  // "<P CLASS=\"indented\"></P>\n"

// "<DIV><STRONG>" heading "</STRONG></DIV>\n".
void AppendSectionHeading(String& out, const char16_t* heading);

// Rows 1 to 27 of a command or provider page: head with the help font, TITLE = pageName,
// the hyperlink rules, the .indented class, up to and including "<BODY>\n".
void AppendCommandPageHead(String& out, const CHelpImporter& importer, const String& pageName);
// The head of an about page: the about font, the title placeholder, no hyperlink rules.
String AboutPageHead(const CHelpImporter& importer);
// "</BODY>\n</HTML>\n".
extern const char16_t kPageEnd[];

// Decimal without leading zeros or spaces ("%d").
String FormatInt(int value);

}  // namespace pshelp
