// syntax_section.cpp: the Syntax section: one line per parameter set in the bracket
// notation, "Get-Item [-Path] <String> [-Force] [<CommonParameters>]".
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
    const String name = GetElementText(parameter, u"maml:name");
    line += u' ';
    if (parameter.HasChildElement(u"command:parameterValue")) {
        const String type = GetElementText(parameter, u"command:parameterValue");
        if (required && named) {
            line += u"-" + name + u" &lt;" + type + u"&gt;";
        } else if (required) {
            line += u"[-" + name + u"] &lt;" + type + u"&gt;";
        } else {
            line += u"[-" + name + u" &lt;" + type + u"&gt;]";
        }
    } else if (required && named) {
        line += u"-" + name;
    } else {
        line += u"[-" + name + u"]";
    }
}

}  // namespace

String FormatSyntaxItem(const COXParserElement& syntaxItem) {
    String line;
    if (!GetFirstText(syntaxItem.FindElement(u"maml:name", false), line)) line = u"Unknown";
    ForEachChildElement(
        syntaxItem, u"command:parameter",
        [&line](const COXParserElement& parameter) { AppendParameter(parameter, line); });
    line += u" [&lt;CommonParameters&gt;]";
    return line;
}

String FormatSyntax(const COXParserElement& command) {
    String result;
    if (const COXParserElement* syntax = command.FindElement(u"command:syntax", false)) {
        ForEachChildElement(
            *syntax, u"command:syntaxItem", [&result](const COXParserElement& item) {
                result += u"<P CLASS=\"indented\">" + FormatSyntaxItem(item) + u"</P>\n";
            });
    }
    return result.empty() ? String(kEmptySection) : result;
}

}  // namespace pshelp
