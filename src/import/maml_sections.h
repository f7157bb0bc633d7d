// maml_sections.h: the page builder of MAML command and provider help, its section writers
// and the text rules they share.
//
//   String page = BuildHelpPage(importer, *commandElement);
//   AppendSyntax(page, *commandElement);   // one section's body, appended
//
// Text and attribute values come from the parser with their entity references intact and
// are copied into the HTML without escaping, so what the XML escapes stays escaped. Element
// names match without regard to case, among direct children only.
#pragma once

#include <unordered_map>

#include "pshelp/types.h"
#include "xml/ox_parser.h"

namespace pshelp {

class CHelpImporter;

// ---- text rules (text_rules.cpp) -------------------------------------------------------

// The text without leading and trailing spaces, tabs and line breaks.
String TrimText(const String& text);
void AppendTrimmed(String& out, const String& text);
// True, with `text` the trimmed first child object, when the element exists, has a child
// object and that first child is a text object. False (text untouched) otherwise.
bool GetFirstText(const COXParserElement* element, String& text);
// The same, appending the trimmed text to `out`.
bool AppendFirstText(String& out, const COXParserElement* element);
// The trimmed text of the element at `path`: its first child object when that is text, else
// its second when that is text, else "". "" when there is no such element.
String GetElementText(const COXParserElement& element, const char16_t* path);
void AppendElementText(String& out, const COXParserElement& element, const char16_t* path);
// The same for an element already found (null appends nothing).
void AppendFoundText(String& out, const COXParserElement* found);
// A paragraph's content is all its child objects in order, trimmed as a whole: texts as the
// parser gives them, an inline "maml:navigationLink" with a "maml:linkText" as a web link to
// its "maml:uri" (its link text alone when the address is empty), any other element by the
// same rule, comments and other objects nothing.
// One "<P CLASS=\"indented\">content</P>\n" per direct "maml:para" or "para" child whose
// content is not empty; nothing when there is none.
void AppendParagraphs(String& out, const COXParserElement& element);
// The contents of the direct "maml:para" children, run together without markup.
void AppendJoinedParagraphs(String& out, const COXParserElement& element);
// A value for an href attribute: each double quote becomes "&quot;".
void AppendHrefValue(String& out, const String& value);
// kLinkOpen kHelpLinkScheme name kLinkTextOpen name kLinkClose: a link to another item,
// "<a href=\"QuendraHelp://name\">name</a>" (the address with AppendHrefValue).
void AppendHelpLink(String& out, const String& name);
// True when `name` equals the literal without regard to case.
bool NameIs(const String& name, const char16_t* literal);
// Calls visit(child) for each direct child element named `name` (without regard to case),
// in document order.
template <typename Visit>
void ForEachChildElement(const COXParserElement& element, const char16_t* name, Visit visit) {
    const int count = element.NumObjects();
    for (int i = 0; i < count; ++i) {
        COXParserObject* object = element.Object(i);
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (child.HasName(name)) visit(child);
    }
}

// ---- command page sections -------------------------------------------------------------

// The trimmed first text of "command:details\command:name", or "".
String CommandPageName(const COXParserElement& command);

// The section writers of a command page, each appending its section's body to `out` (the
// page builder writes straight into the page). A section the command lacks gives the
// empty-section placeholder, except in AppendParameters, which then writes nothing.
void AppendName(String& out, const COXParserElement& command);
void AppendSynopsis(String& out, const COXParserElement& command);
void AppendDescription(String& out, const COXParserElement& command);
void AppendSyntax(String& out, const COXParserElement& command);
void AppendParameters(String& out, const COXParserElement& command);
void AppendInputTypes(String& out, const COXParserElement& command);
void AppendReturnValues(String& out, const COXParserElement& command);
void AppendNotes(String& out, const COXParserElement& command);
void AppendExamples(String& out, const COXParserElement& command);
void AppendRelatedLinks(String& out, const COXParserElement& command);

// ---- provider page sections (provider_page.cpp) ----------------------------------------

// The nine sections of a provider page, headings included.
String FormatProviderBody(const COXParserElement& provider);
String FormatProviderTasks(const COXParserElement& provider);
String FormatProviderTask(const COXParserElement& task);
String FormatDynamicParameters(const COXParserElement& provider);
String FormatDynamicParameter(const COXParserElement& parameter);
String FormatProviderLinks(const COXParserElement& provider);

// ---- the page and the walk -------------------------------------------------------------

// The whole page of one "command:command" or "providerHelp" element, frame included.
String BuildHelpPage(const CHelpImporter& importer, const COXParserElement& item);
// The same page written into `page`, which is emptied first and keeps its room: one buffer
// serves a whole file's pages without growing again.
void WriteHelpPage(String& page, const CHelpImporter& importer, const COXParserElement& item);

// Walks the "helpItems" element of the parsed document: each named command and provider
// whose name is not in `importedNames` is converted (name and page appended to the
// importer's lists, name put into the set). Names skipped because an earlier import put them
// into the set are appended to `skippedNames` when it is given (each once; names this walk
// converted itself are not among them). The walk releases each item's content in the parsed
// document once it is done with the item: afterwards the items are empty elements.
struct HelpItemsFound {
    bool helpItems = false;  // the document has a "helpItems" element (top level)
    int items = 0;           // its named command and provider items, converted or skipped
    StringArray commandNames;  // the names of its command items, converted or skipped, in order
};
HelpItemsFound ConvertHelpItems(CHelpImporter& importer,
                                std::unordered_map<String, int>& importedNames,
                                StringArray* skippedNames = nullptr);

}  // namespace pshelp
