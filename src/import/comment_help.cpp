// comment_help.cpp: the keyword sections of one help comment, and the type names of a
// param() block as Get-Help gives them.
#include <algorithm>

#include "import/script_help.h"
#include "text/case.h"

namespace pshelp {

namespace {

// Parses the lines of a help comment into a CommentHelp and shortens written type names for
// display. ParseCommentHelp walks the lines once: LineKeyword tells where a section starts, the
// lines after it collect in a body, and the next keyword or the end of the input closes the
// section. Closing runs the body through SectionText and stores it in the field for its keyword,
// with examples split further by MakeExample. HelpTypeName stands apart and shares only the
// trimming.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

String Trim(const String& text) {
    std::size_t from = 0, to = text.size();
    while (from < to && (IsBlank(text[from]) || text[from] == u'\r' || text[from] == u'\n')) ++from;
    while (to > from && (IsBlank(text[to - 1]) || text[to - 1] == u'\r' || text[to - 1] == u'\n'))
        --to;
    return text.substr(from, to - from);
}

// An empty line counts as blank too, since all_of is true for an empty range.
bool IsBlankLine(const String& line) {
    return std::all_of(line.begin(), line.end(), [](char16_t c) { return IsBlank(c); });
}

// The lines joined with LF, their common indentation removed, blank lines at either end
// left out, trailing blanks cut.
String SectionText(const StringArray& lines) {
    std::size_t first = 0, last = lines.size();
    while (first < last && IsBlankLine(lines[first])) ++first;
    while (last > first && IsBlankLine(lines[last - 1])) --last;
    // The smallest indentation of a line with text; a tab counts as one character, like a space.
    // Lines indented by 4 and 6 come out indented by 0 and 2. It stays npos only when no line has
    // text, and then the loop below has nothing to do.
    std::size_t indent = String::npos;
    for (std::size_t i = first; i < last; ++i) {
        if (IsBlankLine(lines[i])) continue;
        std::size_t n = 0;
        while (n < lines[i].size() && IsBlank(lines[i][n])) ++n;
        indent = std::min(indent, n);
    }
    String text;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) text += u'\n';
        // A blank line adds only its LF, which gives the empty line MakeExample splits at. It may
        // also be shorter than the indentation, and substr would throw for it.
        if (IsBlankLine(lines[i])) continue;
        String line = lines[i].substr(indent);
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
        text += line;
    }
    return text;
}

// None means both a line without a keyword and the state before the first section.
enum class Keyword {
    None,
    Synopsis,
    Description,
    Parameter,
    Example,
    Inputs,
    Outputs,
    Notes,
    Link,
    Component,
    Role,
    Functionality,
    ForwardHelpTargetName,
    ForwardHelpCategory,
    RemoteHelpRunspace,
    ExternalHelp,
};

// The names are in capitals because LineKeyword converts the word to capitals before it compares.
const struct {
    const char16_t* name;
    Keyword keyword;
} kKeywords[] = {
    {u"SYNOPSIS", Keyword::Synopsis},
    {u"DESCRIPTION", Keyword::Description},
    {u"PARAMETER", Keyword::Parameter},
    {u"EXAMPLE", Keyword::Example},
    {u"INPUTS", Keyword::Inputs},
    {u"OUTPUTS", Keyword::Outputs},
    {u"NOTES", Keyword::Notes},
    {u"LINK", Keyword::Link},
    {u"COMPONENT", Keyword::Component},
    {u"ROLE", Keyword::Role},
    {u"FUNCTIONALITY", Keyword::Functionality},
    {u"FORWARDHELPTARGETNAME", Keyword::ForwardHelpTargetName},
    {u"FORWARDHELPCATEGORY", Keyword::ForwardHelpCategory},
    {u"REMOTEHELPRUNSPACE", Keyword::RemoteHelpRunspace},
    {u"EXTERNALHELP", Keyword::ExternalHelp},
};

// The keyword a line starts with (".Synopsis", "  .PARAMETER Path"), with what follows it
// on the line in `rest`; None for any other line, ".NET SDK" included.
Keyword LineKeyword(const String& line, String& rest) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || line[at] != u'.') return Keyword::None;
    // The word runs to the next blank and must match a table entry as a whole, so a dot followed
    // by a blank gives an empty word and no keyword.
    std::size_t end = ++at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const String word = text::ToUpper(line.substr(at, end - at));
    for (const auto& entry : kKeywords) {
        if (word == entry.name) {
            rest = Trim(line.substr(end));
            return entry.keyword;
        }
    }
    return Keyword::None;
}

// "PS C:\>", "PS>" and "C:\PS>" at the start of an example's first line are its prompt.
std::size_t PromptLength(const String& line) {
    std::size_t at = 0;
    // Skips a drive root, so that the test for PS works at offset 3 for "C:\PS>" and at 0 for the
    // other forms.
    if (line.size() >= 3 && line[1] == u':' && line[2] == u'\\') at = 3;
    if (line.compare(at, 2, u"PS") != 0) return 0;
    const std::size_t close = line.find(u'>', at + 2);
    if (close == String::npos) return 0;
    if (at == 3 && close != at + 2) return 0;  // C:\PS> only
    // "PS" must stand alone: "PSReadLine>" is no prompt.
    if (close != at + 2 && !IsBlank(line[at + 2])) return 0;
    // The length includes the bracket: 7 for "PS C:\>", 6 for "C:\PS>" and 3 for "PS>". Zero is
    // left to mean that there is no prompt.
    return close + 1;
}

// "PS C:\> Get-Item", a blank line and "Lists it." give the prompt "PS C:\>", the code "Get-Item"
// and the remarks "Lists it.". Without a prompt of its own the example gets a default one and the
// text stays whole.
ScriptExample MakeExample(const String& text) {
    ScriptExample example;
    String body = text;
    if (const std::size_t prompt = PromptLength(body)) {
        example.prompt = body.substr(0, prompt);
        body.erase(0, prompt);
        while (!body.empty() && IsBlank(body[0])) body.erase(0, 1);
    } else {
        example.prompt = u"PS > ";
    }
    // The code runs to the first blank line, the remarks follow it.
    const std::size_t split = body.find(u"\n\n");
    // Without a blank line split is npos, so the whole body is code and the remarks stay empty.
    example.code = body.substr(0, split);
    if (split != String::npos) example.remarks = Trim(body.substr(split));
    return example;
}

}  // namespace

bool ParseCommentHelp(const StringArray& lines, CommentHelp& help) {
    help = CommentHelp();
    bool any = false;
    Keyword current = Keyword::None;
    String argument;
    StringArray body;
    bool nameOnNextLine = false;
    // Closes the open section from current, argument and body. It must run before a new keyword
    // overwrites these, and once more after the last line.
    const auto finish = [&]() {
        const String text = SectionText(body);
        switch (current) {
            case Keyword::None:
                break;
            case Keyword::Synopsis:
                // For the synopsis, description and notes the first section with text wins; for
                // the component, role and functionality a later section replaces an earlier one.
                // Parameters, examples, inputs, outputs and links collect in order.
                if (help.synopsis.empty()) help.synopsis = text;
                break;
            case Keyword::Description:
                if (help.description.empty()) help.description = text;
                break;
            case Keyword::Parameter:
                if (!argument.empty()) help.parameters.emplace_back(argument, text);
                break;
            case Keyword::Example:
                help.examples.push_back(MakeExample(text));
                break;
            case Keyword::Inputs:
                help.inputs.push_back(text);
                break;
            case Keyword::Outputs:
                help.outputs.push_back(text);
                break;
            case Keyword::Notes:
                if (help.notes.empty()) help.notes = text;
                break;
            case Keyword::Link:
                if (!text.empty()) help.links.push_back(text);
                break;
            case Keyword::Component:
                help.component = text;
                break;
            case Keyword::Role:
                help.role = text;
                break;
            case Keyword::Functionality:
                help.functionality = text;
                break;
            case Keyword::ForwardHelpTargetName:
                // This and the other three keywords with a single value store the argument from
                // the keyword's own line; lines below it are not used.
                help.forwardTarget = argument;
                break;
            case Keyword::ForwardHelpCategory:
                help.forwardCategory = argument;
                break;
            case Keyword::RemoteHelpRunspace:
                help.remoteRunspace = argument;
                break;
            case Keyword::ExternalHelp:
                help.externalHelp = argument;
                break;
        }
        body.clear();
    };
    for (const String& line : lines) {
        String rest;
        const Keyword keyword = LineKeyword(line, rest);
        if (keyword == Keyword::None) {
            // Blank lines do not end the wait for the name; they go into the body, where
            // SectionText drops them from the start.
            if (nameOnNextLine && !IsBlankLine(line)) {
                // ".PARAMETER" alone: the name starts the next line, the text may follow it.
                nameOnNextLine = false;
                const String trimmed = Trim(line);
                const std::size_t space = trimmed.find_first_of(u" \t");
                // "Path  The file" gives the argument "Path" and the first body line "The file".
                argument = trimmed.substr(0, space);
                if (space != String::npos) body.push_back(Trim(trimmed.substr(space)));
                continue;
            }
            // Text before the first keyword belongs to no section and is dropped.
            if (current != Keyword::None) body.push_back(line);
            continue;
        }
        finish();
        any = true;
        current = keyword;
        argument.clear();
        nameOnNextLine = false;
        const bool takesArgument =
            keyword == Keyword::Parameter || keyword == Keyword::ForwardHelpTargetName ||
            keyword == Keyword::ForwardHelpCategory || keyword == Keyword::RemoteHelpRunspace ||
            keyword == Keyword::ExternalHelp;
        if (takesArgument) {
            // A parameter takes only the first word as its name, while the other keywords here
            // take the whole rest of the line.
            argument =
                keyword == Keyword::Parameter ? rest.substr(0, rest.find_first_of(u" \t")) : rest;
            nameOnNextLine = keyword == Keyword::Parameter && argument.empty();
        } else if (!rest.empty()) {
            // The rest is already trimmed, so it has no indentation and the common indentation of
            // the section becomes zero: lines below it keep their own leading blanks.
            body.push_back(rest);
        }
    }
    finish();
    // True once a keyword was seen, even if its section had no text.
    return any;
}

String HelpTypeName(const String& written) {
    String type = Trim(written);
    String suffix;
    // Array brackets come off first so that the element type can be looked up: "int[][]" becomes
    // "int" with the suffix "[][]" and ends as "Int32[][]".
    while (type.size() >= 2 && type.compare(type.size() - 2, 2, u"[]") == 0) {
        suffix += u"[]";
        type.resize(type.size() - 2);
    }
    // Keys are in lower case to match the lowered type. A full name such as System.Int32 is not
    // found here and gets its short form from the namespace cut below.
    static const struct {
        const char16_t* accelerator;
        const char16_t* name;
    } kAccelerators[] = {
        {u"string", u"String"},
        {u"int", u"Int32"},
        {u"int32", u"Int32"},
        {u"long", u"Int64"},
        {u"int64", u"Int64"},
        {u"int16", u"Int16"},
        {u"uint32", u"UInt32"},
        {u"uint64", u"UInt64"},
        {u"byte", u"Byte"},
        {u"sbyte", u"SByte"},
        {u"char", u"Char"},
        {u"bool", u"Boolean"},
        {u"boolean", u"Boolean"},
        {u"switch", u"SwitchParameter"},
        {u"double", u"Double"},
        {u"float", u"Single"},
        {u"single", u"Single"},
        {u"decimal", u"Decimal"},
        {u"datetime", u"DateTime"},
        {u"timespan", u"TimeSpan"},
        {u"guid", u"Guid"},
        {u"version", u"Version"},
        {u"uri", u"Uri"},
        {u"regex", u"Regex"},
        {u"xml", u"XmlDocument"},
        {u"hashtable", u"Hashtable"},
        {u"ordered", u"OrderedDictionary"},
        {u"scriptblock", u"ScriptBlock"},
        {u"psobject", u"PSObject"},
        {u"pscustomobject", u"PSObject"},
        {u"object", u"Object"},
        {u"array", u"Array"},
        {u"pscredential", u"PSCredential"},
        {u"securestring", u"SecureString"},
        {u"ipaddress", u"IPAddress"},
        {u"mailaddress", u"MailAddress"},
        {u"type", u"Type"},
        {u"wmi", u"ManagementObject"},
        {u"cimsession", u"CimSession"},
        {u"ciminstance", u"CimInstance"},
        {u"bigint", u"BigInteger"},
        {u"semver", u"SemanticVersion"},
    };
    const String lower = text::ToLower(type);
    for (const auto& entry : kAccelerators) {
        if (lower == entry.accelerator) return entry.name + suffix;
    }
    // A generic type keeps its arguments; the namespace of the outer type goes.
    const std::size_t bracket = type.find(u'[');
    // The search goes backwards from the bracket, so dots inside the arguments do not count:
    // "System.Collections.Generic.List[System.String]" gives "List[System.String]".
    const std::size_t dot = type.rfind(u'.', bracket == String::npos ? String::npos : bracket);
    if (dot != String::npos) type.erase(0, dot + 1);
    return type.empty() ? String(u"Object") : type + suffix;
}

}  // namespace pshelp
