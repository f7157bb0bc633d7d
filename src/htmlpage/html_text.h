// html_text.h: the visible text of an HTML page, as a reader sees it: title and body,
// tags removed, script, style and comments left out, character references decoded.
//
//   String title, text;
//   ExtractVisibleText(u"<TITLE>A</TITLE><P>x&amp;y</P>", title, text);  // "A", "A\nx&y"
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// Fills `title` with the text of the first TITLE element (decoded, blanks collapsed and
// trimmed) and `text` with the visible text: runs of white space become one blank (kept
// as written inside PRE), block tags and BR become one line break (LF). Linear in the size
// of the page whatever its markup: unclosed tags, comments and quotes run to the end.
void ExtractVisibleText(const String& html, String& title, String& text);

}  // namespace pshelp
