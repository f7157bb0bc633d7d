// build_help_page.cpp: one whole page: the frame, then the ten sections of a command or the
// nine of a provider.
#include "htmlpage/help_page.h"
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
    {kNameHeading, AppendName},
    {kSynopsisHeading, AppendSynopsis},
    {kSyntaxHeading, AppendSyntax},
    {kDescriptionHeading, AppendDescription},
    {kParametersHeading, AppendParameters},
    {kInputTypeHeading, AppendInputTypes},
    {kReturnTypeHeading, AppendReturnValues},
    {kNotesHeading, AppendNotes},
    {kExamplesHeading, AppendExamples},
    {kRelatedLinksHeading, AppendRelatedLinks},
};

}  // namespace

void WriteHelpPage(String& page, const CHelpImporter& importer, const COXParserElement& item) {
    const bool provider = item.HasName(u"providerHelp");
    const String pageName = provider ? GetElementText(item, u"Name") : CommandPageName(item);
    page.clear();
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
}

String BuildHelpPage(const CHelpImporter& importer, const COXParserElement& item) {
    String page;
    page.reserve(8192);
    WriteHelpPage(page, importer, item);
    return page;
}

}  // namespace pshelp
