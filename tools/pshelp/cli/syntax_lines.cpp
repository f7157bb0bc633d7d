// syntax_lines.cpp: syntax lines in a shell's own notation: optional positional parameters
// in double brackets, switches without a type.
#include "syntax_lines.h"

#include <algorithm>
#include <vector>

#include "ascii.h"
#include "htmlpage/help_page.h"
#include "text/utf8.h"

namespace cli {
namespace {

// The two spellings of a value type's brackets: as text and as the page's markup.
struct TypeMarks {
    const char* open;
    const char* close;
};
// Each open mark includes the space before the bracket, so a type is recognised only when exactly
// one space parts it from the name. The marks found are also used to write the type back, which
// keeps markup as markup.
const TypeMarks kTypeMarks[] = {{" <", ">"}, {" &lt;", "&gt;"}};

// `at` may equal the size of the text but not exceed it, or compare throws std::out_of_range. Text
// that ends partway through `what` does not match.
bool StartsAt(const std::string& text, std::size_t at, const char* what) {
    return text.compare(at, std::char_traits<char>::length(what), what) == 0;
}

// Accepts the bare name or a dotted ending, in any ASCII case:
// "System.Management.Automation.SwitchParameter" passes, "MySwitchParameter" does not, because the
// dot is compared too. The size test keeps the subtraction from wrapping below zero.
bool IsSwitchType(const std::string& type) {
    static const std::string kSwitch = "SWITCHPARAMETER";
    const std::string upper = UpperAscii(type);
    return upper == kSwitch ||
           (upper.size() > kSwitch.size() && upper.compare(upper.size() - kSwitch.size() - 1,
                                                           std::string::npos, "." + kSwitch) == 0);
}

// A parameter at `at` ("-N" and an optional value type), where `at` is at the '-'.
struct Parameter {
    std::size_t nameEnd = 0;    // after the name
    std::size_t typeBegin = 0;  // of the type's text, when there is one
    std::size_t typeEnd = 0;
    std::size_t end = 0;  // after the type's close mark, or the name when there is no type
    // Null means that no complete type was read; otherwise it points into kTypeMarks.
    const TypeMarks* marks = nullptr;
};

Parameter ReadParameter(const std::string& line, std::size_t at) {
    Parameter p;
    std::size_t i = at + 1;
    while (i < line.size() && line[i] != ' ' && line[i] != ']' && line[i] != '[') ++i;
    // Set before the type is looked for, so a parameter without a type, or with an unclosed one,
    // ends at its name.
    p.nameEnd = p.end = i;
    for (const TypeMarks& marks : kTypeMarks) {
        if (!StartsAt(line, i, marks.open)) continue;
        const std::size_t begin = i + std::char_traits<char>::length(marks.open);
        const std::size_t close = line.find(marks.close, begin);
        if (close == std::string::npos) break;
        p.typeBegin = begin;
        p.typeEnd = close;
        p.end = close + std::char_traits<char>::length(marks.close);
        p.marks = &marks;
        break;
    }
    return p;
}

}  // namespace

// Scans from left to right, copying bytes until one opens a parameter, then writes that parameter
// in its new form and jumps past it. With PATH in `positional`, "Get-Item [-Path <String[]>]
// [-Force <SwitchParameter>]" becomes "Get-Item [[-Path] <String[]>] [-Force]".
std::string ShellSyntaxLine(const std::string& line, const std::vector<std::string>& positional) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const bool optional = StartsAt(line, i, "[-");
        // The space is required, so the dash inside a command name such as Get-Item does not start
        // a parameter.
        const bool required = !optional && StartsAt(line, i, " -") && i > 0;
        if (!optional && !required) {
            out += line[i++];
            continue;
        }
        const std::size_t dash = i + 1;
        const Parameter p = ReadParameter(line, dash);
        const std::string name = line.substr(dash + 1, p.nameEnd - dash - 1);
        const bool closes = optional && p.end < line.size() && line[p.end] == ']';
        // Anything that is not a complete typed parameter is copied through. This leaves an
        // already rewritten "[[-Path] <String>]" as it is, since "]" follows the name there and no
        // type is read.
        if (name.empty() || p.marks == nullptr || (optional && !closes)) {
            out += line[i++];
            continue;
        }
        const std::string type = line.substr(p.typeBegin, p.typeEnd - p.typeBegin);
        const std::size_t end = optional ? p.end + 1 : p.end;
        if (IsSwitchType(type)) {
            out += optional ? "[-" + name + "]" : " -" + name;
        } else if (optional && std::find(positional.begin(), positional.end(), UpperAscii(name)) !=
                                   positional.end()) {
            out += "[[-" + name + "]" + p.marks->open + type + p.marks->close + "]";
        } else {
            out += line.substr(i, end - i);
        }
        i = end;
    }
    return out;
}

pshelp::String WithShellSyntax(const pshelp::String& page) {
    const pshelp::PageRange syntax = pshelp::FindSection(page, pshelp::kSyntaxHeading);
    if (!syntax.found) return page;
    std::vector<std::string> positional;
    for (const pshelp::PageParameter& parameter : pshelp::PageParameterRows(page)) {
        const std::string position = pshelp::text::Utf16ToUtf8(parameter.position);
        // all_of is true for an empty range, so an empty position has to be ruled out first. "0"
        // or "12" counts as positional, a word such as "Named" does not.
        if (!position.empty() && std::all_of(position.begin(), position.end(),
                                             [](char c) { return c >= '0' && c <= '9'; }))
            positional.push_back(UpperAscii(pshelp::text::Utf16ToUtf8(parameter.name)));
    }
    // The range counts UTF-16 units of the page, so the section is cut out before it is converted.
    const std::string section =
        pshelp::text::Utf16ToUtf8(page.substr(syntax.begin, syntax.end - syntax.begin));
    const std::string rewritten = ShellSyntaxLine(section, positional);
    if (rewritten == section) return page;
    pshelp::String result = page.substr(0, syntax.begin);
    result += pshelp::text::Utf8ToUtf16(rewritten);
    result += page.substr(syntax.end);
    return result;
}

}  // namespace cli
