// notes_section.cpp: the Notes section: the paragraphs of every alert.
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

String FormatNotes(const COXParserElement& command) {
    String result;
    if (const COXParserElement* alertSet = command.FindElement(u"maml:alertSet", false)) {
        ForEachChildElement(*alertSet, u"maml:alert", [&result](const COXParserElement& alert) {
            AppendParagraphs(result, alert);
        });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

}  // namespace pshelp
