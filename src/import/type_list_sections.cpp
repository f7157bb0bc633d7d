// type_list_sections.cpp: the Input Type and Return Type sections, one writer with two sets
// of element names.
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

String FormatTypeList(const COXParserElement& command, const char16_t* container,
                      const char16_t* entryName) {
    String result;
    if (const COXParserElement* list = command.FindElement(container, false)) {
        ForEachChildElement(*list, entryName, [&result](const COXParserElement& entry) {
            result += u"<P CLASS=\"indented\">";
            AppendElementText(result, entry, u"dev:type\\maml:name");
            result += u"&nbsp;&nbsp;&nbsp;";
            AppendElementText(result, entry, u"dev:type\\maml:description\\maml:para");
            result += u"</P>";
        });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

}  // namespace

String FormatInputTypes(const COXParserElement& command) {
    return FormatTypeList(command, u"command:inputTypes", u"command:inputType");
}

String FormatReturnValues(const COXParserElement& command) {
    return FormatTypeList(command, u"command:returnValues", u"command:returnValue");
}

}  // namespace pshelp
