// syntax_section.cpp: the Syntax section: one line per parameter set in the bracket
// notation, "Get-Item [-Path] <String> [-Force] [<CommonParameters>]".
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

bool AttributeIs(const COXParserElement& element, const char16_t* name, const char16_t* value) {
    const COXAttribute* attribute = element.FindAttribute(name, false);
    return attribute && NameIs(attribute->GetStringValue(), value);
}

// One parameter in the forms -N <T>, [-N] <T>, [-N <T>], -N and [-N].
void AppendParameter(const COXParserElement& parameter, String& line) {
    const bool required = AttributeIs(parameter, u"required", u"true");
    const bool named = AttributeIs(parameter, u"position", u"named");
    const bool bare = required && named;
    line += bare ? u" -" : u" [-";
    AppendElementText(line, parameter, u"maml:name");
    if (const COXParserElement* value = parameter.FindElement(u"command:parameterValue", false)) {
        // -N <T> when required and named, [-N] <T> when required and positional, else [-N <T>]
        if (required && !bare) line += u']';
        line += kValueTypeOpen;
        AppendFoundText(line, value);
        line += kValueTypeClose;
        if (!required) line += u']';
    } else if (!bare) {
        line += u']';
    }
}

// The line of one syntax item, appended.
void AppendSyntaxItem(String& line, const COXParserElement& syntaxItem) {
    if (!AppendFirstText(line, syntaxItem.FindElement(u"maml:name", false)))
        AppendLiteral(line, u"Unknown");
    ForEachChildElement(
        syntaxItem, u"command:parameter",
        [&line](const COXParserElement& parameter) { AppendParameter(parameter, line); });
    AppendLiteral(line, u" [&lt;CommonParameters&gt;]");
}

}  // namespace

void AppendSyntax(String& result, const COXParserElement& command) {
    const std::size_t start = result.size();
    if (const COXParserElement* syntax = command.FindElement(u"command:syntax", false)) {
        ForEachChildElement(*syntax, u"command:syntaxItem",
                            [&result](const COXParserElement& item) {
                                AppendLiteral(result, kIndentedParagraphOpen);
                                AppendSyntaxItem(result, item);
                                AppendLiteral(result, kParagraphEnd);
                            });
    }
    if (result.size() == start) result += kEmptySection;
}

}  // namespace pshelp
