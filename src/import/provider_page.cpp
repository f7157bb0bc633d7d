// provider_page.cpp: the body of a provider page: name, drives, synopsis, description and
// capabilities as single paragraphs, the tasks with their examples, the dynamic parameters,
// the notes and the related links (a plain list of names, or navigation links).
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

const char16_t kParagraphOpen[] = u"<P CLASS=\"indented\">";

// The paragraph is written even when the path leads nowhere, since AppendElementText then adds
// nothing; the output equals kEmptySection. Only one text of the found element is taken, so
// further paragraphs beside it do not appear.
void AppendSingleParagraph(String& out, const COXParserElement& provider, const char16_t* path) {
    out += kParagraphOpen;
    AppendElementText(out, provider, path);
    out += u"</P>\n";
}

// Title and code always get a paragraph, empty if need be, while introduction and remarks may hold
// several paragraphs and are skipped when absent.
void AppendTaskExample(const COXParserElement& example, String& result) {
    result += kParagraphOpen + GetElementText(example, u"Title") + u"</P>";
    if (const COXParserElement* introduction = example.FindElement(u"Introduction", false)) {
        AppendParagraphs(result, *introduction);
    }
    result += kParagraphOpen + GetElementText(example, u"Code") + u"</P>";
    if (const COXParserElement* remarks = example.FindElement(u"Remarks", false)) {
        result += u"<BR>";
        AppendParagraphs(result, *remarks);
    }
}

// The plain-text form of the links: one item name per line.
void AppendNameList(const String& text, String& result) {
    // Traced on "A\n\nB": the ends are 1, 2 and 4, giving "A", an empty entry that is skipped, and
    // "B". The start then becomes 5, past the size of 4, and the loop stops.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        // The last line may lack a newline; taking the text's end keeps it from being lost.
        if (end == String::npos) end = text.size();
        const String entry = TrimText(text.substr(start, end - start));
        if (!entry.empty()) {
            AppendHelpLink(result, entry);
            result += u"<BR>";
        }
        start = end + 1;
    }
}

}  // namespace

// Builds only the body: the page head and kPageEnd are not added here. Every heading is written
// whatever the provider holds, because each part below supplies an empty paragraph or the
// placeholder itself.
String FormatProviderBody(const COXParserElement& provider) {
    String body;
    AppendSectionHeading(body, u"Provider Name");
    AppendSingleParagraph(body, provider, u"Name");
    AppendSectionHeading(body, u"Drives");
    AppendSingleParagraph(body, provider, u"Drives\\Para");
    AppendSectionHeading(body, u"Synopsis");
    AppendSingleParagraph(body, provider, u"Synopsis");
    AppendSectionHeading(body, u"Detailed Description");
    AppendSingleParagraph(body, provider, u"DetailedDescription\\para");
    AppendSectionHeading(body, u"Capabilities");
    AppendSingleParagraph(body, provider, u"Capabilities\\para");
    AppendSectionHeading(body, u"Tasks");
    body += FormatProviderTasks(provider);
    AppendSectionHeading(body, u"Dynamic Parameters");
    body += FormatDynamicParameters(provider);
    AppendSectionHeading(body, u"Notes");
    AppendSingleParagraph(body, provider, u"Notes");
    AppendSectionHeading(body, u"Related Links");
    body += FormatProviderLinks(provider);
    return body;
}

String FormatProviderTasks(const COXParserElement& provider) {
    String result;
    if (const COXParserElement* tasks = provider.FindElement(u"Tasks", false)) {
        ForEachChildElement(*tasks, u"Task", [&result](const COXParserElement& task) {
            result += kParagraphOpen + FormatProviderTask(task) + u"</P>\n";
        });
    }
    // FormatProviderTask never returns an empty string, so this is reached with an empty result
    // only when Tasks is missing or has no Task child.
    if (result.empty()) return kEmptySection;
    return result;
}

String FormatProviderTask(const COXParserElement& task) {
    String result;
    if (task.HasChildElement(u"Title")) result += GetElementText(task, u"Title");
    // A task's title and description follow each other with no markup between them; the caller
    // wraps the whole in a paragraph.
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
                result += kParagraphOpen + FormatDynamicParameter(parameter) + u"</P>\n";
            });
    }
    if (result.empty()) return kEmptySection;
    return result;
}

// Writes the name and type line, the description, a paragraph of possible values and a paragraph
// of supported cmdlets. Name Encoding with type String starts as "-Encoding &lt;String &gt;<BR>".
// Missing texts leave their surrounding markup in place.
String FormatDynamicParameter(const COXParserElement& parameter) {
    String result;
    result += u"-" + GetElementText(parameter, u"Name");
    result += u" &lt;" + GetElementText(parameter, u"Type\\Name");
    result += u" &gt;<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;";
    result += GetElementText(parameter, u"Description");
    result += u"<BR><BR>\n";
    result += kParagraphOpen;
    // Read before the possible values but written after them, in the closing paragraph.
    const String cmdletsSupported = GetElementText(parameter, u"CmdletSupported");
    // The paragraph opened above stays open across this loop and is closed after it, so a
    // parameter without possible values gets an empty paragraph.
    if (const COXParserElement* values = parameter.FindElement(u"PossibleValues", false)) {
        ForEachChildElement(*values, u"PossibleValue", [&result](const COXParserElement& value) {
            result += GetElementText(value, u"Value");
            result += u"<BR>\n&nbsp;&nbsp;&nbsp;&nbsp;";
            result += GetElementText(value, u"Description\\para");
            result += u"<BR><BR>\n";
        });
    }
    result += u"</P>\n";
    result += kParagraphOpen;
    result += u"Cmdlets supported: " + cmdletsSupported + u"</P>\n\n";
    return result;
}

String FormatProviderLinks(const COXParserElement& provider) {
    const COXParserElement* links = provider.FindElement(u"relatedLinks", false);
    // The placeholder stands only for a missing element; one that exists but yields no links gives
    // an opened and closed paragraph without a final newline.
    if (!links) return kEmptySection;
    String result = kParagraphOpen;
    const COXParserObject* first = links->Object(0);
    // The first child decides the form for the whole list. If it is text, its lines are taken as
    // names and any navigationLink elements after it are not read.
    if (first && first->GetType() == COXParserObject::TEXT) {
        AppendNameList(first->GetText(), result);
    } else {
        ForEachChildElement(*links, u"navigationLink", [&result](const COXParserElement& link) {
            // Leaving here also skips the line break, so a link without linkText leaves no blank
            // line.
            if (!link.HasChildElement(u"linkText")) return;
            // No address is looked up, so unlike the links of a command page these are all help
            // links by name.
            AppendHelpLink(result, GetElementText(link, u"linkText"));
            result += u"<BR>";
        });
    }
    result += u"</P>";
    return result;
}

}  // namespace pshelp
