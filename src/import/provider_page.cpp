// provider_page.cpp: the body of a provider page: name, drives, synopsis, description and
// capabilities as single paragraphs, the tasks with their examples, the dynamic parameters,
// the notes and the related links (a plain list of names, or navigation links).
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// The path is relative to the provider element, with a backslash between levels, as in
// "Drives\\Para". The paragraph marks are written whatever the path finds, so a heading is always
// followed by a paragraph.
void AppendSingleParagraph(String& out, const COXParserElement& provider, const char16_t* path) {
    out += kIndentedParagraphOpen;
    AppendElementText(out, provider, path);
    out += kParagraphEnd;
}

// The title and code paragraphs are written for every example, while the introduction and the
// remarks appear only when their elements exist. The text goes inside the task that
// FormatProviderTask is building.
void AppendTaskExample(const COXParserElement& example, String& result) {
    result += kIndentedParagraphOpen + GetElementText(example, u"Title") + kParagraphClose;
    if (const COXParserElement* introduction = example.FindElement(u"Introduction", false)) {
        AppendParagraphs(result, *introduction);
    }
    result += kIndentedParagraphOpen + GetElementText(example, u"Code") + kParagraphClose;
    if (const COXParserElement* remarks = example.FindElement(u"Remarks", false)) {
        result += kLineBreak;
        AppendParagraphs(result, *remarks);
    }
}

// The plain-text form of the links: one item name per line.
void AppendNameList(const String& text, String& result) {
    // Takes one line per pass and skips blank ones. For "Get-Item\n\nSet-Item" the first pass
    // takes 0 to 8, the second finds an empty line at 9, and the third starts at 10 and runs to
    // the end of the text.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        // The last line needs no line end. Setting start to end + 1 then puts it past the size,
        // which ends the loop.
        if (end == String::npos) end = text.size();
        const String entry = TrimText(text.substr(start, end - start));
        if (!entry.empty()) {
            AppendHelpLink(result, entry);
            result += kLineBreak;
        }
        start = end + 1;
    }
}

}  // namespace

// Builds the part of the page between head and page end. The headings are fixed and in a fixed
// order, and each is written even when its section has no content. The four Format functions
// called here supply kEmptySection themselves, so nothing is tested at this level.
String FormatProviderBody(const COXParserElement& provider) {
    String body;
    AppendSectionHeading(body, kProviderNameHeading);
    AppendSingleParagraph(body, provider, u"Name");
    AppendSectionHeading(body, kDrivesHeading);
    AppendSingleParagraph(body, provider, u"Drives\\Para");
    AppendSectionHeading(body, kSynopsisHeading);
    AppendSingleParagraph(body, provider, u"Synopsis");
    AppendSectionHeading(body, kDescriptionHeading);
    AppendSingleParagraph(body, provider, u"DetailedDescription\\para");
    AppendSectionHeading(body, kCapabilitiesHeading);
    AppendSingleParagraph(body, provider, u"Capabilities\\para");
    AppendSectionHeading(body, kTasksHeading);
    body += FormatProviderTasks(provider);
    AppendSectionHeading(body, kDynamicParametersHeading);
    body += FormatDynamicParameters(provider);
    AppendSectionHeading(body, kNotesHeading);
    AppendSingleParagraph(body, provider, u"Notes");
    AppendSectionHeading(body, kRelatedLinksHeading);
    body += FormatProviderLinks(provider);
    return body;
}

// Each Task gets its own paragraph, even one without content, since FormatProviderTask then
// returns the placeholder. The test at the end is therefore for a provider with no Tasks element
// or no Task inside it.
String FormatProviderTasks(const COXParserElement& provider) {
    String result;
    if (const COXParserElement* tasks = provider.FindElement(u"Tasks", false)) {
        ForEachChildElement(*tasks, u"Task", [&result](const COXParserElement& task) {
            result += kIndentedParagraphOpen + FormatProviderTask(task) + kParagraphEnd;
        });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

// Returns only the inside of a paragraph: FormatProviderTasks writes the marks around it. Title,
// description and examples are each optional, and the placeholder is returned only when together
// they add no text.
String FormatProviderTask(const COXParserElement& task) {
    String result;
    if (task.HasChildElement(u"Title")) result += GetElementText(task, u"Title");
    if (task.FindElement(u"Description\\para", false)) {
        result += GetElementText(task, u"Description\\para");
    }
    if (const COXParserElement* examples = task.FindElement(u"Examples", false)) {
        ForEachChildElement(*examples, u"Example", [&result](const COXParserElement& example) {
            AppendTaskExample(example, result);
        });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

String FormatDynamicParameters(const COXParserElement& provider) {
    String result;
    if (const COXParserElement* parameters = provider.FindElement(u"DynamicParameters", false)) {
        ForEachChildElement(
            *parameters, u"DynamicParameter", [&result](const COXParserElement& parameter) {
                result +=
                    kIndentedParagraphOpen + FormatDynamicParameter(parameter) + kParagraphEnd;
            });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

// Gives the name and type, the description, the possible values and the supported cmdlets, in that
// order. The angle brackets around the type are written as entities, because a browser would read
// plain ones as a tag: name Encoding and type String give "-Encoding &lt;String &gt;".
String FormatDynamicParameter(const COXParserElement& parameter) {
    String result;
    result += u"-" + GetElementText(parameter, u"Name");
    result += u" &lt;" + GetElementText(parameter, u"Type\\Name");
    result += u" &gt;<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;";
    result += GetElementText(parameter, u"Description");
    result += u"<BR><BR>\n";
    // This paragraph is opened and closed even without a PossibleValues element; only its content
    // depends on one.
    result += kIndentedParagraphOpen;
    const String cmdletsSupported = GetElementText(parameter, u"CmdletSupported");
    if (const COXParserElement* values = parameter.FindElement(u"PossibleValues", false)) {
        ForEachChildElement(*values, u"PossibleValue", [&result](const COXParserElement& value) {
            result += GetElementText(value, u"Value");
            result += u"<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;";
            result += GetElementText(value, u"Description\\para");
            result += u"<BR><BR>\n";
        });
    }
    result += kParagraphEnd;
    result += kIndentedParagraphOpen;
    result += u"Cmdlets supported: " + cmdletsSupported + kParagraphEnd + u"\n";
    return result;
}

// The kind of the first child decides how the links are read: text means a list of names, one per
// line, and everything else means navigationLink elements. The placeholder is returned only when
// relatedLinks is missing; an element without usable links gives an empty paragraph.
String FormatProviderLinks(const COXParserElement& provider) {
    const COXParserElement* links = provider.FindElement(u"relatedLinks", false);
    if (!links) return kEmptySection;
    String result = kIndentedParagraphOpen;
    const COXParserObject* first = links->Object(0);
    // An empty relatedLinks has no first object, so the pointer is tested before its type. That
    // case goes to the else branch, which finds no links to write.
    if (first && first->GetType() == COXParserObject::TEXT) {
        AppendNameList(first->GetText(), result);
    } else {
        ForEachChildElement(*links, u"navigationLink", [&result](const COXParserElement& link) {
            // A link without a linkText element is passed over before its line break, so it leaves
            // no blank line.
            if (!link.HasChildElement(u"linkText")) return;
            AppendHelpLink(result, GetElementText(link, u"linkText"));
            result += kLineBreak;
        });
    }
    result += kParagraphClose;
    return result;
}

}  // namespace pshelp
