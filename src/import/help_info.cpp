// help_info.cpp: ReadHelpInfoFile over the XML layer, and the HelpInfo file's name.
#include "import/help_info.h"

#include "import/maml_sections.h"
#include "text/case.h"
#include "xml/ox_parser.h"

namespace pshelp {

namespace {

// The child elements of `parent` named `name` (any letter case).
std::vector<const COXParserElement*> ChildrenNamed(const COXParserElement& parent,
                                                   const char16_t* name) {
    // Looks at direct children only and keeps their document order. The pointers lead into the
    // parser's tree, so they must not outlive the parser.
    std::vector<const COXParserElement*> found;
    for (int i = 0; i < parent.NumObjects(); ++i) {
        const COXParserObject* object = parent.Object(i);
        // The cast below is valid only for elements, so other kinds of child are passed over
        // first.
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (text::EqualsNoCase(element->GetName(), name)) found.push_back(element);
    }
    return found;
}

String TrimmedText(const COXParserElement* element) {
    String text;
    if (!GetFirstText(element, text)) return String();
    const std::size_t start = text.find_first_not_of(u" \t\r\n");
    if (start == String::npos) return String();
    const std::size_t end = text.find_last_not_of(u" \t\r\n");
    return text.substr(start, end - start + 1);
}

}  // namespace

bool ReadHelpInfoFile(const String& path, HelpInfo& info) {
    info = HelpInfo();
    COXParser parser;
    if (!parser.ParseFile(path)) return false;
    const COXParserElement* root = parser.Root()->FindElement(u"HelpInfo", false);
    if (!root) return false;
    // Every SupportedUICultures list is read, not just the first, and a HelpInfo without cultures
    // still counts as read, with an empty list.
    for (const COXParserElement* list : ChildrenNamed(*root, u"SupportedUICultures")) {
        for (const COXParserElement* culture : ChildrenNamed(*list, u"UICulture")) {
            HelpInfoCulture entry;
            const std::vector<const COXParserElement*> names =
                ChildrenNamed(*culture, u"UICultureName");
            const std::vector<const COXParserElement*> versions =
                ChildrenNamed(*culture, u"UICultureVersion");
            // The first element of each name wins. A culture without a usable name is dropped,
            // while a missing version is kept as "".
            if (!names.empty()) entry.name = TrimmedText(names[0]);
            if (!versions.empty()) entry.version = TrimmedText(versions[0]);
            if (!entry.name.empty()) info.cultures.push_back(std::move(entry));
        }
    }
    return true;
}

bool ParseHelpInfoName(const String& fileName, String& module, String& guid) {
    const String suffix = u"_HelpInfo.xml";
    // 38 is the shortest rest: one module character, an underscore and 36 for the GUID. This test
    // also keeps the positions counted back from the end in range.
    if (fileName.size() < suffix.size() + 38 ||
        !text::EqualsNoCase(fileName.substr(fileName.size() - suffix.size()), suffix))
        return false;
    const String rest = fileName.substr(0, fileName.size() - suffix.size());
    // For "Mod_<GUID>" the rest has 40 characters: the underscore is at 3, the GUID starts at 4
    // and the module is the first 3.
    if (rest[rest.size() - 37] != u'_') return false;
    guid = rest.substr(rest.size() - 36);
    module = rest.substr(0, rest.size() - 37);
    return !module.empty();
}

}  // namespace pshelp
