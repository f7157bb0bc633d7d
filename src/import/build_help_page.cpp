// build_help_page.cpp: one whole page: the frame, then the ten sections of a command or the
// nine of a provider.
#include <algorithm>

#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

struct CommandSection {
    const char16_t* heading;
    void (*writer)(String&, const COXParserElement&);
};

// The sections of a command page, in the order they are written.
const CommandSection kCommandSections[] = {
    {u"Name", AppendName},
    {u"Synopsis", AppendSynopsis},
    {u"Syntax", AppendSyntax},
    {u"Detailed Description", AppendDescription},
    {u"Parameters", AppendParameters},
    {u"Input Type", AppendInputTypes},
    {u"Return Type", AppendReturnValues},
    {u"Notes", AppendNotes},
    {u"Examples", AppendExamples},
    {u"Related Links", AppendRelatedLinks},
};

}  // namespace

String BuildHelpPage(const CHelpImporter& importer, const COXParserElement& item) {
    const bool provider = item.HasName(u"providerHelp");
    const String pageName = provider ? GetElementText(item, u"Name") : CommandPageName(item);
    String page;
    // Pages of one file are much alike: room for a little more than the last one saves
    // growing this one step by step.
    const std::size_t last = importer.m_ItemPages.empty() ? 0 : importer.m_ItemPages.back().size();
    page.reserve(std::max<std::size_t>(8192, last + last / 4));
    AppendCommandPageHead(page, importer, pageName);
    if (provider) {
        page += FormatProviderBody(item);
    } else {
        for (const CommandSection& section : kCommandSections) {
            AppendSectionHeading(page, section.heading);
            section.writer(page, item);
        }
    }
    page += kPageEnd;
    return page;
}

}  // namespace pshelp
