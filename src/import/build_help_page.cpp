// build_help_page.cpp: one whole page: the frame, then the ten sections of a command or the
// nine of a provider.
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

struct CommandSection {
    const char16_t* heading;
    String (*writer)(const COXParserElement&);
};

// The sections of a command page, in the order they are written.
const CommandSection kCommandSections[] = {
    {u"Name", FormatName},
    {u"Synopsis", FormatSynopsis},
    {u"Syntax", FormatSyntax},
    {u"Detailed Description", FormatDescription},
    {u"Parameters", FormatParameters},
    {u"Input Type", FormatInputTypes},
    {u"Return Type", FormatReturnValues},
    {u"Notes", FormatNotes},
    {u"Examples", FormatExamples},
    {u"Related Links", FormatRelatedLinks},
};

}  // namespace

String BuildHelpPage(const CHelpImporter& importer, const COXParserElement& item) {
    const bool provider = NameIs(item.GetName(), u"providerHelp");
    const String pageName = provider ? GetElementText(item, u"Name") : CommandPageName(item);
    String page;
    page.reserve(8192);
    page += CommandPageHead(importer, pageName);
    if (provider) {
        page += FormatProviderBody(item);
    } else {
        for (const CommandSection& section : kCommandSections) {
            page += SectionHeading(section.heading);
            page += section.writer(item);
        }
    }
    page += kPageEnd;
    return page;
}

}  // namespace pshelp
