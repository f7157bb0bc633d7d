// parameters_section.cpp: the Parameters section: a table with one row per parameter, its
// name and value type, its description and the facts (required, position, default value,
// pipeline input, wildcards).
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// "label value<BR>" when the attribute exists, its value as written.
template <std::size_t N>
void AppendAttributeFact(const COXParserElement& parameter, const char16_t* attribute,
                         const char16_t (&label)[N], String& row) {
    // A missing attribute leaves the row untouched, label included. One that exists with an empty
    // value still writes its label and line break.
    if (const COXAttribute* found = parameter.FindAttribute(attribute, false)) {
        AppendLiteral(row, label);
        found->AppendStringValue(row);
        AppendLiteral(row, u"<BR>");
    }
}

// Writes one table row with a single cell: the name and type line, the description paragraphs,
// then the facts. Missing parts are left out, but the first and last paragraphs are written
// regardless.
void AppendParameterRow(const COXParserElement& parameter, String& table) {
    AppendLiteral(table, u"<TR><TD><P>");
    // The dash depends on the element, not on its text: a name element without text leaves a lone
    // dash.
    if (const COXParserElement* name = parameter.FindElement(u"maml:name", false)) {
        table += u'-';
        AppendFoundText(table, name);
    }
    // The angle brackets are written as entities so the browser shows them: Path with type String
    // becomes "-Path &lt;String&gt;" and displays as -Path <String>.
    if (const COXParserElement* value = parameter.FindElement(u"command:parameterValue", false)) {
        AppendLiteral(table, u" &lt;");
        AppendFoundText(table, value);
        AppendLiteral(table, u"&gt;");
    }
    AppendLiteral(table, u"</P>");
    // The name paragraph is closed first because AppendParagraphs writes complete paragraphs of
    // its own, dropping those without content.
    if (const COXParserElement* description = parameter.FindElement(u"maml:description", false)) {
        AppendParagraphs(table, *description);
    }
    AppendLiteral(table, u"<P CLASS=\"indented\">");
    AppendAttributeFact(parameter, u"required", u"Required: ", table);
    AppendAttributeFact(parameter, u"position", u"Position: ", table);
    // The default value is a child element while the other facts are attributes, so it can't go
    // through AppendAttributeFact. It is written here to keep its place between position and
    // pipeline input.
    if (const COXParserElement* value = parameter.FindElement(u"dev:defaultValue", false)) {
        AppendLiteral(table, u"Default value: ");
        AppendFoundText(table, value);
        AppendLiteral(table, u"<BR>");
    }
    AppendAttributeFact(parameter, u"pipelineInput", u"Accept pipeline input: ", table);
    AppendAttributeFact(parameter, u"globbing", u"Accept wildcard characters: ", table);
    AppendLiteral(table, u"<BR></P>\n</TD></TR>");
}

}  // namespace

void AppendParameters(String& table, const COXParserElement& command) {
    const COXParserElement* parameters = command.FindElement(u"command:parameters", false);
    // Without the element nothing is appended, not even kEmptySection. An element with no
    // command:parameter children gives a table without rows.
    if (!parameters) return;
    AppendLiteral(table, u"<TABLE BORDER=0 CLASS=\"indented\">\n");
    ForEachChildElement(
        *parameters, u"command:parameter",
        [&table](const COXParserElement& parameter) { AppendParameterRow(parameter, table); });
    AppendLiteral(table, u"</TABLE>\n");
}

}  // namespace pshelp
