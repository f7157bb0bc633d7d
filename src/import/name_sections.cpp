// name_sections.cpp: the Name, Synopsis and Detailed Description sections of a command page.
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// The paragraphs of the element at `path`, or the placeholder when there are none.
void AppendParagraphsAt(String& out, const COXParserElement& command, const char16_t* path) {
    const std::size_t start = out.size();
    if (const COXParserElement* found = command.FindElement(path, false)) {
        AppendParagraphs(out, *found);
    }
    if (out.size() == start) out += kEmptySection;
}

}  // namespace

String CommandPageName(const COXParserElement& command) {
    String name;
    GetFirstText(command.FindElement(u"command:details\\command:name", false), name);
    return name;
}

void AppendName(String& out, const COXParserElement& command) {
    out += kIndentedParagraphOpen;
    AppendFirstText(out, command.FindElement(u"command:details\\command:name", false));
    out += kParagraphEnd;
}

void AppendSynopsis(String& out, const COXParserElement& command) {
    AppendParagraphsAt(out, command, u"command:details\\maml:description");
}

void AppendDescription(String& out, const COXParserElement& command) {
    AppendParagraphsAt(out, command, u"maml:description");
}

}  // namespace pshelp
