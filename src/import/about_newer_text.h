// about_newer_text.h: about topics in the newer text layout, as tools generate them from
// markdown: section headings flush left with bodies just as flush left, the TOPIC line often
// missing, the title sometimes upper-cased on the first line. The about converter takes
// every flush-left line for a heading, so such a topic is first rewritten into the classic
// layout it reads (headings flush left, bodies indented).
//
//   String text = LoadedTopic();
//   RewriteNewerAboutText(text, u"about_Crescendo");  // classic topics stay as they are
//   ConvertAboutText(importer, text, linker, titleFlag);
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// True when the text is in the newer layout: its first SHORT DESCRIPTION or LONG
// DESCRIPTION heading stands flush left and so does the first line with text after it. In a
// classic topic that line is indented, which is how the converter tells a body from a
// heading.
bool IsNewerAboutText(const String& text);

// Rewrites a topic in the newer layout into the classic one, in place: a flush-left TOPIC,
// SHORT DESCRIPTION or LONG DESCRIPTION line, and a flush-left line in capitals with a blank
// line (or the start or end) on either side, stay headings; every
// other line with text becomes an indented body line; blank lines after a heading go and
// other runs of them become one; line ends become LF. Without a TOPIC heading the text gets
// one first, naming `topicName`. Returns false, the text untouched, for a classic topic.
bool RewriteNewerAboutText(String& text, const String& topicName);

// The topic's name as the catalog lists it: the file's title up to ".help"
// ("about_Crescendo.help.txt" gives "about_Crescendo").
String AboutTopicName(const String& path);

}  // namespace pshelp
