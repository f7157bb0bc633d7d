// about_markdown.h: an about topic written in markdown as an about page: the about page head,
// the TOPIC and SHORT DESCRIPTION sections and the topic's own, in the about converter's
// heading and paragraph forms, its links made by the about converter's linker.
//
//   CAboutLinker linker(knownNames);
//   String html = markdown::ConvertAboutTopic(importer, page.about, linker, 0);
//
// Markdown keeps its shape: code blocks are preformatted, tables are tables, lists are lists,
// alerts ("> [!NOTE]") are quotes led by their label, HTML comments are left out. Inline
// markup is plain text, as in a classic topic; links to web addresses stay links, any other
// link is its text, which the linker links when it names a known command or topic.
#pragma once

#include "import/markdown/platyps_page.h"
#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;
class CAboutLinker;

namespace markdown {

// The whole page. `titleFlag` as for classic topics: nonzero puts the topic's name into the
// page title, zero its short description.
String ConvertAboutTopic(const CHelpImporter& importer, const AboutPage& about,
                         const CAboutLinker& linker, int titleFlag);

}  // namespace markdown
}  // namespace pshelp
