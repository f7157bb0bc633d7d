// name_sections.cpp: the Name, Synopsis and Detailed Description sections of a command page.
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// The paragraphs of the element at `path`, or the placeholder when there are none.
String ParagraphsAt(const COXParserElement& command, const char16_t* path) {
    String result;
    if (const COXParserElement* found = command.FindElement(path, false)) {
        AppendParagraphs(result, *found);
    }
    if (result.empty()) return kEmptySection;
    return result;
}

}  // namespace

String CommandPageName(const COXParserElement& command) {
    String name;
    GetFirstText(command.FindElement(u"command:details\\command:name", false), name);
    return name;
}

String FormatName(const COXParserElement& command) {
    String result = u"<P CLASS=\"indented\">";
    AppendFirstText(result, command.FindElement(u"command:details\\command:name", false));
    result += u"</P>\n";
    return result;
}

String FormatSynopsis(const COXParserElement& command) {
    return ParagraphsAt(command, u"command:details\\maml:description");
}

String FormatDescription(const COXParserElement& command) {
    return ParagraphsAt(command, u"maml:description");
}

}  // namespace pshelp
