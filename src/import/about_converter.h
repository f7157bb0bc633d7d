// about_converter.h: turns the text of one about topic into its HTML about page: headings
// at the left margin in bold, indented text as indented paragraphs with its line breaks, the
// text made safe for HTML, known names, "about_" words and web addresses linked, and a title
// from the TOPIC or SHORT DESCRIPTION section.
//
//   String text = u"TOPIC\n    about_Foo\n";
//   ConvertAboutText(importer, text, knownNames, 1);  // text now holds the page
#pragma once

#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;
class CAboutLinker;

// The title placeholder of the page head, replaced by the title when the page is done.
extern const char16_t kAboutTitlePlaceholder[];  // "##@##ABOUTTITLE##@##"

// Converts `text` into the page, in place. `knownNames` is the sorted known-names list; a
// non-zero `titleFlag` takes the title from the TOPIC section, zero from SHORT DESCRIPTION.
void ConvertAboutText(const CHelpImporter& importer, String& text, const StringArray& knownNames,
                      int titleFlag);
// The same with a linker prepared once for many pages of one import.
void ConvertAboutText(const CHelpImporter& importer, String& text, const CAboutLinker& linker,
                      int titleFlag);
// The same page, linked by the plain reference sequence (for comparisons).
void ConvertAboutTextReference(const CHelpImporter& importer, String& text,
                               const StringArray& knownNames, int titleFlag);

// The page before linking: the head with the placeholder, the body and the page end.
String BuildAboutPage(const CHelpImporter& importer, const String& text);

// Reads one line at `cursor` into `line` and moves the cursor past it and past the run of
// CR and LF after it. Leading spaces and tabs are skipped (1 and 8 to the indentation, which
// is returned). The line is folded (en dash, curly quotes, ellipsis), entity-encoded, and
// gets one "<BR>" for every LF of the run after the first.
int ReadAboutLine(const char16_t*& cursor, const char16_t* end, String& line);

// The text of the indented paragraph after the TOPIC heading, without "&nbsp;", LF and
// "<BR>"; empty when the page has no such heading or no paragraph after it.
String GetTopicText(const String& page);
// The same for the SHORT DESCRIPTION heading, or the SYNOPSIS heading on a page without one.
String GetShortDescription(const String& page);

}  // namespace pshelp
