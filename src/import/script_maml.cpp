// script_maml.cpp: writing the MAML document of a script's commands.
#include "import/script_maml.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {

namespace {

// These two strings wrap the whole document, and ScriptMamlDocument writes them once each, around
// the commands. The declaration names utf-8 while String holds UTF-16, so the text has to be
// encoded as UTF-8 when it is stored.
const char16_t kDocumentOpen[] =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<helpItems schema=\"maml\" "
    u"xmlns=\"http://msh\">\n";
const char16_t kDocumentClose[] = u"</helpItems>\n";
// The maml, command and dev prefixes are bound here, on the command element, so the prefixed tags
// written by the functions below are valid only between this string and kCommandClose.
const char16_t kCommandOpen[] =
    u"<command:command xmlns:maml=\"http://schemas.microsoft.com/maml/2004/10\" "
    u"xmlns:command=\"http://schemas.microsoft.com/maml/dev/command/2004/10\" "
    u"xmlns:dev=\"http://schemas.microsoft.com/maml/dev/2004/10\">\n";
const char16_t kCommandClose[] = u"</command:command>\n";
const char16_t kExampleTitleOpen[] = u"-------------------------- EXAMPLE ";
const char16_t kExampleTitleClose[] = u" --------------------------";

// Escapes the four characters that matter in element text and double-quoted attributes. For "a<b"
// the loop appends "a", then "&lt;", and the append after the loop adds "b".
void AppendEscaped(String& out, std::u16string_view text) {
    // Runs between the characters to escape are appended at once.
    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = data[i];
        // '>' has the highest code of the four escaped characters, so the first test dismisses
        // letters and non-ASCII text with a single comparison.
        if (c > u'>' || (c != u'&' && c != u'<' && c != u'>' && c != u'"')) continue;
        out.append(data + from, i - from);
        out += c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : c == u'>' ? u"&gt;" : u"&quot;";
        from = i + 1;
    }
    // The tail after the last escaped character, or the whole text when nothing needed escaping.
    out.append(data + from, size - from);
}

// The name goes out unescaped, so it must be a valid element name; only the text is escaped. Empty
// text still gives an open and close pair.
void AppendElement(String& out, const char16_t* name, std::u16string_view text) {
    out += u'<';
    out += name;
    out += u'>';
    AppendEscaped(out, text);
    out += u"</";
    out += name;
    out += u">\n";
}

// One maml:para per paragraph (paragraphs end at blank lines).
void AppendParas(String& out, const String& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(u"\n\n", at);
        if (end == String::npos) end = text.size();
        const std::u16string_view para = std::u16string_view(text).substr(at, end - at);
        // Extra blank lines leave pieces made only of white space, and these would become empty
        // paragraphs. Empty text never enters the loop and writes nothing.
        if (para.find_first_not_of(u" \t\n") != std::u16string_view::npos)
            AppendElement(out, u"maml:para", para);
        // Steps over the two line feeds. After the last paragraph this lies past the end of the
        // text, which ends the loop.
        at = end + 2;
    }
}

// The element is written even when the text is empty; it then holds no paragraph.
void AppendDescription(String& out, const String& text) {
    out += u"<maml:description>\n";
    AppendParas(out, text);
    out += u"</maml:description>\n";
}

String Number(int n) { return text::Utf8ToUtf16(std::to_string(n)); }

String JoinComma(const StringArray& values) {
    String text;
    for (const String& value : values) text += (text.empty() ? u"" : u", ") + value;
    return text;
}

// The help of the comment's .PARAMETER, else that written in param().
const String& ParameterHelp(const ScriptCommand& command, const ScriptParameter& parameter) {
    // Names are compared without case, as PowerShell does. The first entry with the name decides:
    // if its text is empty the search stops and the param() comment is used. The result refers
    // into the command or the parameter, so both must outlive its use.
    for (const auto& [name, help] : command.help.parameters) {
        if (text::EqualsNoCase(name, parameter.name)) {
            if (!help.empty()) return help;
            break;
        }
    }
    return parameter.help;
}

// The help with the aliases and accepted values after it.
String ParameterText(const ScriptCommand& command, const ScriptParameter& parameter) {
    // A copy, since text is added to it. The blank line put before each addition makes AppendParas
    // give it a paragraph of its own; with no help before it, the addition starts the text.
    String text = ParameterHelp(command, parameter);
    if (!parameter.aliases.empty())
        text += (text.empty() ? u"" : u"\n\n") + (u"Aliases: " + JoinComma(parameter.aliases));
    if (!parameter.validValues.empty())
        text += (text.empty() ? u"" : u"\n\n") +
                (u"Accepted values: " + JoinComma(parameter.validValues));
    return text;
}

const char16_t* PipelineInput(const ScriptParameter& parameter) {
    if (parameter.byValue && parameter.byPropertyName) return u"true (ByValue, ByPropertyName)";
    if (parameter.byValue) return u"true (ByValue)";
    if (parameter.byPropertyName) return u"true (ByPropertyName)";
    return u"false";
}

// Leaves the element open after its name, so that AppendSyntax and AppendParameters can add their
// own content; the caller must write the closing tag.
void AppendParameterOpen(String& out, const ScriptParameter& parameter) {
    out += u"<command:parameter required=\"";
    out += parameter.mandatory ? u"true" : u"false";
    out += u"\" position=\"";
    // Positions count from 1, so -1, and 0 as well, are written as "named".
    if (parameter.position > 0)
        out += Number(parameter.position);
    else
        out += u"named";
    out += u"\" pipelineInput=\"";
    out += PipelineInput(parameter);
    out += u"\" globbing=\"false\">\n";
    AppendElement(out, u"maml:name", parameter.name);
}

ScriptParameter CommonSwitch(const char16_t* name) {
    ScriptParameter p;
    p.name = name;
    p.type = u"SwitchParameter";
    p.isSwitch = true;
    return p;
}

// The parameters of the command with -WhatIf and -Confirm when it supports them.
// The parameters are pointed at, not copied: the document is written while they are held.
std::vector<const ScriptParameter*> AllParameters(const ScriptCommand& command) {
    std::vector<const ScriptParameter*> all;
    // Room for the declared parameters and the two common switches, so the vector grows no
    // further.
    all.reserve(command.parameters.size() + 2);
    for (const ScriptParameter& p : command.parameters) all.push_back(&p);
    if (command.shouldProcess) {
        // Static because the returned vector points at these objects after the function has
        // returned. The other pointers lead into command.parameters, which must not change while
        // the result is in use.
        static const ScriptParameter kCommon[] = {CommonSwitch(u"WhatIf"), CommonSwitch(u"Confirm")};
        for (const ScriptParameter& common : kCommon) {
            // A script may declare its own WhatIf or Confirm; that declaration is kept and the
            // common one left out, so the name is not listed twice.
            const bool declared = std::any_of(
                command.parameters.begin(), command.parameters.end(),
                [&](const ScriptParameter& p) { return text::EqualsNoCase(p.name, common.name); });
            if (!declared) all.push_back(&common);
        }
    }
    return all;
}

// The parameter sets: the default one first, then the others as they first appear; one
// unnamed set when no parameter names one.
StringArray ParameterSets(const ScriptCommand& command) {
    StringArray sets;
    // Put in before the parameters are looked at, so it stays first even when another set is named
    // earlier in param().
    if (!command.defaultSet.empty()) sets.push_back(command.defaultSet);
    for (const ScriptParameter& p : command.parameters) {
        for (const String& set : p.sets) {
            const bool known = std::any_of(sets.begin(), sets.end(), [&](const String& s) {
                return text::EqualsNoCase(s, set);
            });
            if (!known) sets.push_back(set);
        }
    }
    // A default set no parameter names is no set of its own.
    if (sets.size() == 1 && !command.defaultSet.empty()) {
        // With one set left, any named set must be the default itself. If no parameter names it,
        // the list is cleared and the unnamed set below takes its place.
        const bool named = std::any_of(command.parameters.begin(), command.parameters.end(),
                                       [](const ScriptParameter& p) { return !p.sets.empty(); });
        if (!named) sets.clear();
    }
    // The result is never empty, so AppendSyntax writes at least one syntax item, even for a
    // command without parameters.
    if (sets.empty()) sets.push_back(String());
    return sets;
}

// A parameter that names no set belongs to every set, and the unnamed set takes every parameter.
// With P1 in set A, P2 in set B and P3 in none, the item for A lists P1 and P3, and the item for B
// lists P2 and P3.
bool InSet(const ScriptParameter& parameter, const String& set) {
    if (parameter.sets.empty() || set.empty()) return true;
    return std::any_of(parameter.sets.begin(), parameter.sets.end(),
                       [&](const String& s) { return text::EqualsNoCase(s, set); });
}

void AppendSyntax(String& out, const ScriptCommand& command,
                  const std::vector<const ScriptParameter*>& all) {
    out += u"<command:syntax>\n";
    for (const String& set : ParameterSets(command)) {
        out += u"<command:syntaxItem>\n";
        AppendElement(out, u"maml:name", command.name);
        for (const ScriptParameter* p : all) {
            const ScriptParameter& parameter = *p;
            if (!InSet(parameter, set)) continue;
            AppendParameterOpen(out, parameter);
            // A switch takes no argument, so its syntax entry has no value element.
            // AppendParameters does write the type of a switch.
            if (!parameter.isSwitch) {
                out += u"<command:parameterValue required=\"true\">";
                AppendEscaped(out, parameter.type);
                out += u"</command:parameterValue>\n";
            }
            out += u"</command:parameter>\n";
        }
        out += u"</command:syntaxItem>\n";
    }
    out += u"</command:syntax>\n";
}

void AppendParameters(String& out, const ScriptCommand& command,
                      const std::vector<const ScriptParameter*>& all) {
    if (all.empty()) return;
    out += u"<command:parameters>\n";
    for (const ScriptParameter* p : all) {
        const ScriptParameter& parameter = *p;
        AppendParameterOpen(out, parameter);
        // With no aliases or accepted values there is nothing to add, so the help is used by
        // reference instead of through the copy ParameterText makes.
        if (parameter.aliases.empty() && parameter.validValues.empty())
            AppendDescription(out, ParameterHelp(command, parameter));
        else
            AppendDescription(out, ParameterText(command, parameter));
        out += u"<command:parameterValue required=\"true\">";
        AppendEscaped(out, parameter.type);
        out += u"</command:parameterValue>\n";
        if (!parameter.defaultValue.empty())
            AppendElement(out, u"dev:defaultValue", parameter.defaultValue);
        out += u"</command:parameter>\n";
    }
    out += u"</command:parameters>\n";
}

// The same shape serves inputs and outputs; `list` and `entry` are the outer and inner element
// names. An empty list writes no element.
void AppendTypes(String& out, const char16_t* list, const char16_t* entry,
                 const StringArray& types) {
    if (types.empty()) return;
    out += u'<';
    out += list;
    out += u">\n";
    for (const String& type : types) {
        out += u'<';
        out += entry;
        out += u">\n<dev:type>\n";
        AppendElement(out, u"maml:name", type);
        out += u"</dev:type>\n</";
        out += entry;
        out += u">\n";
    }
    out += u"</";
    out += list;
    out += u">\n";
}

void AppendExamples(String& out, const ScriptCommand& command) {
    if (command.help.examples.empty()) return;
    out += u"<command:examples>\n";
    int n = 0;
    for (const ScriptExample& example : command.help.examples) {
        out += u"<command:example>\n";
        // The number is raised before use, so titles count from 1. Number returns a String, which
        // makes both additions string concatenation.
        AppendElement(out, u"maml:title", kExampleTitleOpen + Number(++n) + kExampleTitleClose);
        out += u"<maml:introduction>\n";
        AppendElement(out, u"maml:para", example.prompt);
        out += u"</maml:introduction>\n";
        // The code stays in a single element with its line breaks, while the remarks below are
        // split into paragraphs.
        AppendElement(out, u"dev:code", example.code);
        out += u"<dev:remarks>\n";
        AppendParas(out, example.remarks);
        out += u"</dev:remarks>\n</command:example>\n";
    }
    out += u"</command:examples>\n";
}

bool IsWebAddress(const String& text) {
    const String lower = text::ToLower(text);
    return lower.compare(0, 7, u"http://") == 0 || lower.compare(0, 8, u"https://") == 0;
}

void AppendLinks(String& out, const ScriptCommand& command) {
    if (command.help.links.empty()) return;
    out += u"<maml:relatedLinks>\n";
    for (const String& link : command.help.links) {
        out += u"<maml:navigationLink>\n";
        // A link is a line of its own: the first line names it.
        const String line = link.substr(0, link.find(u'\n'));
        AppendElement(out, u"maml:linkText", line);
        // Other links, such as the name of a command, keep the uri element but leave it empty.
        AppendElement(out, u"maml:uri", IsWebAddress(line) ? line : String());
        out += u"</maml:navigationLink>\n";
    }
    out += u"</maml:relatedLinks>\n";
}

void AppendCommand(String& out, const ScriptCommand& command) {
    const CommentHelp& help = command.help;
    // Built once and shared by the syntax and the parameter list, so both show the same parameters
    // in the same order.
    const std::vector<const ScriptParameter*> all = AllParameters(command);
    out += kCommandOpen;
    out += u"<command:details>\n";
    AppendElement(out, u"command:name", command.name);
    AppendDescription(out, help.synopsis);
    out += u"</command:details>\n";
    AppendDescription(out, help.description);
    AppendSyntax(out, command, all);
    AppendParameters(out, command, all);
    AppendTypes(out, u"command:inputTypes", u"command:inputType", help.inputs);
    AppendTypes(out, u"command:returnValues", u"command:returnValue", help.outputs);
    if (!help.notes.empty()) {
        out += u"<maml:alertSet>\n<maml:alert>\n";
        AppendParas(out, help.notes);
        out += u"</maml:alert>\n</maml:alertSet>\n";
    }
    AppendExamples(out, command);
    AppendLinks(out, command);
    out += kCommandClose;
}

}  // namespace

// Commands are written in the order given. An empty list gives a document with only the outer
// element.
String ScriptMamlDocument(const std::vector<ScriptCommand>& commands) {
    String out = kDocumentOpen;
    for (const ScriptCommand& command : commands) AppendCommand(out, command);
    out += kDocumentClose;
    return out;
}

}  // namespace pshelp
