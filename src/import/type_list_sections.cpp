// type_list_sections.cpp: the Input Type and Return Type sections, one writer with two sets
// of element names.
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

void AppendTypeList(String& result, const COXParserElement& command, const char16_t* container,
                    const char16_t* entryName) {
    const std::size_t start = result.size();
    if (const COXParserElement* list = command.FindElement(container, false)) {
        ForEachChildElement(*list, entryName, [&result](const COXParserElement& entry) {
            result += kIndentedParagraphOpen;
            AppendElementText(result, entry, u"dev:type\\maml:name");
            result += u"&nbsp;&nbsp;&nbsp;";
            AppendElementText(result, entry, u"dev:type\\maml:description\\maml:para");
            result += kParagraphClose;
        });
    }
    if (result.size() == start) result += kEmptySection;
}

}  // namespace

void AppendInputTypes(String& out, const COXParserElement& command) {
    AppendTypeList(out, command, u"command:inputTypes", u"command:inputType");
}

void AppendReturnValues(String& out, const COXParserElement& command) {
    AppendTypeList(out, command, u"command:returnValues", u"command:returnValue");
}

}  // namespace pshelp
