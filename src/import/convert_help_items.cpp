// convert_help_items.cpp: the walk over helpItems: names each command and provider item and
// builds the pages of those not converted before. Each item's part of the parsed document
// is released once the item is done, so the parser's memory shrinks as the pages grow.
#include <unordered_set>
#include <utility>

#include "import/help_importer.h"
#include "import/maml_sections.h"

namespace pshelp {

namespace {

// The item's name, or false when it has no usable one (missing or empty name element, one
// whose content does not start with text, or one holding a line break, which would split
// its item list line in two).
bool GetItemName(const COXParserElement& item, String& name) {
    const COXParserElement* found = nullptr;
    if (item.HasName(u"command:command")) {
        found = item.FindElement(u"command:details\\command:name", false);
    } else if (item.HasName(u"providerHelp")) {
        found = item.FindElement(u"Name", false);
    }
    if (!GetFirstText(found, name)) return false;
    return name.find_first_of(u"\r\n") == String::npos;
}

}  // namespace

HelpItemsFound ConvertHelpItems(CHelpImporter& importer,
                                std::unordered_map<String, int>& importedNames,
                                StringArray* skippedNames) {
    HelpItemsFound found;
    const COXParserElement* helpItems = importer.m_Parser.Root()->FindElement(u"helpItems", false);
    if (!helpItems) return found;
    found.helpItems = true;
    std::unordered_set<String> convertedHere;
    std::unordered_set<String> skippedHere;
    // Every page is written here first.
    String scratch;
    scratch.reserve(8192);
    const int count = helpItems->NumObjects();
    for (int i = 0; i < count; ++i) {
        COXParserObject* object = helpItems->Object(i);
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        auto& item = static_cast<COXParserElement&>(*object);
        String name;
        if (!GetItemName(item, name)) {
            item.ReleaseContent();
            continue;
        }
        ++found.items;
        if (item.HasName(u"command:command")) found.commandNames.push_back(name);
        if (importedNames.count(name) != 0) {
            item.ReleaseContent();
            if (skippedNames && convertedHere.count(name) == 0 && skippedHere.insert(name).second) {
                skippedNames->push_back(name);
            }
            continue;
        }
        WriteHelpPage(scratch, importer, item);
        item.ReleaseContent();
        // Pages are kept for good (the catalog holds them too), so each gets a string of
        // its own size, with one unit to spare: the catalog's copy of a written page ends
        // with one more line end, which then fits.
        String page;
        page.reserve(scratch.size() + 1);
        page.append(scratch);
        importer.m_ItemPages.push_back(std::move(page));
        importer.m_ItemNames.push_back(name);
        importedNames[name] = 1;
        if (skippedNames) convertedHere.insert(name);
    }
    return found;
}

}  // namespace pshelp
