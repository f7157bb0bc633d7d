// notes_section.cpp: the Notes section: the paragraphs of every alert.
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

void AppendNotes(String& result, const COXParserElement& command) {
    const std::size_t start = result.size();
    if (const COXParserElement* alertSet = command.FindElement(u"maml:alertSet", false)) {
        ForEachChildElement(*alertSet, u"maml:alert", [&result](const COXParserElement& alert) {
            AppendParagraphs(result, alert);
        });
    }
    if (result.size() == start) result += kEmptySection;
}

}  // namespace pshelp
