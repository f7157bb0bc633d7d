// parameters_section.cpp: the Parameters section: a table with one row per parameter, its
// name and value type, its description and the facts (required, position, default value,
// pipeline input, wildcards).
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// "label value<BR>" when the attribute exists, its value as written.
template <std::size_t N>
void AppendAttributeFact(const COXParserElement& parameter, const char16_t* attribute,
                         const char16_t (&label)[N], String& row) {
    // A missing attribute leaves out the label and the line break too, while one that is present
    // but empty still gets both.
    if (const COXAttribute* found = parameter.FindAttribute(attribute, false)) {
        AppendLiteral(row, label);
        found->AppendStringValue(row);
        AppendLiteral(row, kLineBreak);
    }
}

// Appends one row straight to the table text. Name, type, description and default value are each
// optional, and the marks that belong to a missing one are left out with it.
void AppendParameterRow(const COXParserElement& parameter, String& table) {
    AppendLiteral(table, kParameterRowOpen);
    if (const COXParserElement* name = parameter.FindElement(u"maml:name", false)) {
        table += u'-';
        AppendFoundText(table, name);
    }
    if (const COXParserElement* value = parameter.FindElement(u"command:parameterValue", false)) {
        AppendLiteral(table, kValueTypeOpen);
        AppendFoundText(table, value);
        AppendLiteral(table, kValueTypeClose);
    }
    // Stands outside both conditions, so it is written even when the parameter has neither a name
    // nor a value type.
    AppendLiteral(table, kParagraphClose);
    if (const COXParserElement* description = parameter.FindElement(u"maml:description", false)) {
        AppendParagraphs(table, *description);
    }
    AppendLiteral(table, kIndentedParagraphOpen);
    AppendAttributeFact(parameter, u"required", kRequiredLabel, table);
    AppendAttributeFact(parameter, u"position", kPositionLabel, table);
    // The default value is a child element, not an attribute, so it cannot go through
    // AppendAttributeFact. It is written here to keep its place between position and pipeline
    // input.
    if (const COXParserElement* value = parameter.FindElement(u"dev:defaultValue", false)) {
        AppendLiteral(table, kDefaultValueLabel);
        AppendFoundText(table, value);
        AppendLiteral(table, kLineBreak);
    }
    AppendAttributeFact(parameter, u"pipelineInput", kPipelineInputLabel, table);
    AppendAttributeFact(parameter, u"globbing", kWildcardsLabel, table);
    AppendLiteral(table, kParameterRowClose);
}

}  // namespace

// Without a command:parameters element nothing is appended, not even kEmptySection, so a caller
// can tell that case by the unchanged text. An element without command:parameter children still
// gives the opening and closing table marks.
void AppendParameters(String& table, const COXParserElement& command) {
    const COXParserElement* parameters = command.FindElement(u"command:parameters", false);
    if (!parameters) return;
    AppendLiteral(table, kParameterTableOpen);
    ForEachChildElement(
        *parameters, u"command:parameter",
        [&table](const COXParserElement& parameter) { AppendParameterRow(parameter, table); });
    AppendLiteral(table, kParameterTableClose);
}

}  // namespace pshelp
