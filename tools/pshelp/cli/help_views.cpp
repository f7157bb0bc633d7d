// help_views.cpp: a rendered page split into its sections, and the sections each view keeps.
#include "help_views.h"

#include <vector>

#include "ascii.h"
#include "htmlpage/help_page.h"
#include "patterns.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {
namespace {

struct Section {
    std::string heading;  // as printed, terminal marks included
    std::string title;    // without terminal marks
    std::vector<std::string> lines;
};

// The text without terminal escape sequences (ESC [ ... letter, and OSC ... ESC \).
std::string WithoutEscapes(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\x1b') {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '[') {
            i += 2;
            while (i < line.size() && !(line[i] >= '@' && line[i] <= '~')) ++i;
        } else if (i + 1 < line.size() && line[i + 1] == ']') {
            const std::size_t end = line.find("\x1b\\", i);
            i = end == std::string::npos ? line.size() : end + 1;
        }
    }
    return out;
}

std::vector<Section> SplitSections(const std::string& text) {
    std::vector<Section> sections;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line[0] != ' ') {
            sections.push_back({line, WithoutEscapes(line), {}});
        } else if (!sections.empty()) {
            sections.back().lines.push_back(line);
        } else {
            sections.push_back({"", "", {line}});
        }
    }
    return sections;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

void AppendSection(std::string& out, const std::string& heading,
                   const std::vector<std::string>& lines) {
    std::size_t first = 0;
    std::size_t last = lines.size();
    while (first < last && IsBlank(lines[first])) ++first;
    while (last > first && IsBlank(lines[last - 1])) --last;
    if (first == last) return;  // an empty section is left out
    if (!out.empty()) out += '\n';
    if (!heading.empty()) out += heading + '\n';
    for (std::size_t i = first; i < last; ++i) out += lines[i] + '\n';
}

const Section* FindSection(const std::vector<Section>& sections, const char* title) {
    for (const Section& section : sections) {
        if (section.title == title) return &section;
    }
    return nullptr;
}

// The headings as a shell's help prints them, by the page's own.
struct HeadingName {
    const char* page;
    const char* shown;
};
const HeadingName kHeadingNames[] = {
    {"Name", "NAME"},
    {"Synopsis", "SYNOPSIS"},
    {"Syntax", "SYNTAX"},
    {"Detailed Description", "DESCRIPTION"},
    {"Parameters", "PARAMETERS"},
    {"Input Type", "INPUTS"},
    {"Return Type", "OUTPUTS"},
    {"Notes", "NOTES"},
    {"Examples", "EXAMPLES"},
    {"Related Links", "RELATED LINKS"},
    {"Provider Name", "PROVIDER NAME"},
    {"Drives", "DRIVES"},
    {"Capabilities", "CAPABILITIES"},
    {"Tasks", "TASKS"},
    {"Dynamic Parameters", "DYNAMIC PARAMETERS"},
};

// A provider page's description keeps the longer heading.
std::string ShownHeading(const std::string& title, bool provider, bool bold) {
    std::string shown;
    if (provider && title == "Detailed Description") {
        shown = "DETAILED DESCRIPTION";
    } else {
        for (const HeadingName& name : kHeadingNames) {
            if (title == name.page) shown = name.shown;
        }
        if (shown.empty()) shown = UpperAscii(title);
    }
    return bold ? "\x1b[1m" + shown + "\x1b[0m" : shown;
}

// The facts below a parameter's description, as the page labels them and as they are shown:
// in a column after a blank line, the values aligned.
struct ParameterFact {
    const char* label;
    const char* shown;
};
const ParameterFact kFacts[] = {
    {"Required:", "Required?"},
    {"Position:", "Position?"},
    {"Default value:", "Default value"},
    {"Accept pipeline input:", "Accept pipeline input?"},
    {"Accept wildcard characters:", "Accept wildcard characters?"},
    {"Dynamic:", "Dynamic?"},
};
constexpr std::size_t kFactColumn = 29;

// The fact a line states, or null.
const ParameterFact* LineFact(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return nullptr;
    for (const ParameterFact& fact : kFacts) {
        if (line.compare(start, std::char_traits<char>::length(fact.label), fact.label) == 0)
            return &fact;
    }
    return nullptr;
}

// The parameter blocks of a Parameters section: each begins at a line "    -Name ...".
std::vector<std::vector<std::string>> ParameterBlocks(const Section& section) {
    std::vector<std::vector<std::string>> blocks;
    for (const std::string& line : section.lines) {
        if (line.rfind("    -", 0) == 0) blocks.push_back({});
        if (!blocks.empty()) blocks.back().push_back(line);
    }
    return blocks;
}

std::string ParameterName(const std::string& head) {
    const std::string plain = WithoutEscapes(head);
    const std::size_t start = plain.find('-') + 1;
    const std::size_t end = plain.find(' ', start);
    return plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A switch's type in brackets, as a shell's help prints it: "-Force [<SwitchParameter>]".
std::string ShownParameterHead(const std::string& head) {
    for (const char* type :
         {" <SwitchParameter>", " <System.Management.Automation.SwitchParameter>"}) {
        const std::size_t at = head.rfind(type);
        if (at != std::string::npos && at + std::char_traits<char>::length(type) == head.size())
            return head.substr(0, at) + " [" + head.substr(at + 1) + "]";
    }
    return head;
}

// One parameter block as shown: its head, its description, and with `facts` the facts in
// their column; `indent` is taken off every line (the --parameter view starts at the margin).
std::vector<std::string> ShownParameter(const std::vector<std::string>& block, bool facts,
                                        std::size_t indent) {
    std::vector<std::string> lines;
    std::vector<std::pair<const ParameterFact*, std::string>> stated;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::string& line = block[i];
        if (i == 0) {
            lines.push_back(ShownParameterHead(line));
        } else if (const ParameterFact* fact = LineFact(line)) {
            const std::size_t start = line.find_first_not_of(' ');
            std::string value = line.substr(start + std::char_traits<char>::length(fact->label));
            value.erase(0, value.find_first_not_of(' '));
            stated.push_back({fact, value});
        } else if (!stated.empty() && !IsBlank(line)) {
            // A fact's value wrapped onto the next line.
            stated.back().second += " " + line.substr(line.find_first_not_of(' '));
        } else if (stated.empty()) {
            lines.push_back(line);
        }
    }
    while (lines.size() > 1 && IsBlank(lines.back())) lines.pop_back();
    if (facts && !stated.empty()) {
        lines.push_back("");
        for (const auto& [fact, value] : stated) {
            std::string row = std::string(8, ' ') + fact->shown;
            row.resize(8 + kFactColumn, ' ');
            lines.push_back(row + value);
        }
    }
    for (std::string& line : lines) line.erase(0, std::min(indent, line.find_first_not_of(' ')));
    return lines;
}

// The entry a command that takes the common parameters has at the end of its parameters.
const char* const kCommonParameters[] = {
    "    <CommonParameters>",
    "        This cmdlet supports the common parameters: Verbose, Debug,",
    "        ErrorAction, ErrorVariable, WarningAction, WarningVariable,",
    "        OutBuffer, PipelineVariable, and OutVariable. For more information, see",
    "        about_CommonParameters.",
};

// The Parameters section as shown, the facts only with `facts`; the common parameters last
// when the syntax names them.
std::vector<std::string> ShownParameters(const Section& section, bool facts, bool common) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& block : ParameterBlocks(section)) {
        if (!lines.empty()) lines.push_back("");
        for (std::string& line : ShownParameter(block, facts, 0)) lines.push_back(std::move(line));
    }
    if (common) {
        if (!lines.empty()) lines.push_back("");
        lines.insert(lines.end(), std::begin(kCommonParameters), std::end(kCommonParameters));
    }
    return lines;
}

// Related links as a shell's help prints them: the link text and the address, no marks
// around either ("[Get-Item]" gives "Get-Item", "Online Version: <https://...>" gives
// "Online Version: https://...").
std::vector<std::string> ShownRelatedLinks(const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    for (std::string line : lines) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && open < close &&
            line.find_first_not_of(' ') == open && close + 1 == line.size()) {
            line.erase(close, 1);
            line.erase(open, 1);
        }
        const std::size_t web = line.find("<http");
        const std::size_t end = line.rfind('>');
        if (web != std::string::npos && end != std::string::npos && end > web) {
            line.erase(end, 1);
            line.erase(web, 1);
        }
        shown.push_back(std::move(line));
    }
    return shown;
}

bool NamesCommonParameters(const std::vector<Section>& sections) {
    const Section* syntax = FindSection(sections, "Syntax");
    if (syntax == nullptr) return false;
    for (const std::string& line : syntax->lines) {
        if (WithoutEscapes(line).find("[<CommonParameters>]") != std::string::npos) return true;
    }
    return false;
}

// An about page without the blank line the renderer puts under each heading.
std::string WithoutBlankUnderHeadings(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    bool afterHeading = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size() - 1;
        const std::string line = text.substr(at, end + 1 - at);
        at = end + 1;
        const bool blank = line.find_first_not_of(" \n") == std::string::npos;
        if (afterHeading && blank) {
            afterHeading = false;
            continue;
        }
        afterHeading = !blank && line[0] != ' ';
        out += line;
    }
    return out;
}

}  // namespace

ViewResult SelectView(const std::string& pageText, HelpView view, const std::string& parameter,
                      const std::string& showName, const ViewContext& context) {
    const std::vector<Section> sections = SplitSections(pageText);
    const bool provider = FindSection(sections, "Provider Name") != nullptr;
    // A command page opens with its Name section and has a synopsis or a syntax (one made
    // from markdown without a synopsis has no Synopsis section); a provider page has a
    // synopsis. An about topic may have sections of those names too, but never first.
    const bool hasSynopsis = FindSection(sections, "Synopsis") != nullptr;
    const bool opensWithName = !sections.empty() && sections.front().title == "Name";
    const bool commandPage =
        provider ? hasSynopsis
                 : opensWithName && (hasSynopsis || FindSection(sections, "Syntax") != nullptr);
    const bool common = NamesCommonParameters(sections);
    ViewResult result;
    if (view == HelpView::Parameter) {
        const Section* parameters = FindSection(sections, "Parameters");
        if (parameters == nullptr) parameters = FindSection(sections, "Dynamic Parameters");
        if (parameters != nullptr) {
            for (const std::vector<std::string>& block : ParameterBlocks(*parameters)) {
                if (MatchesPattern(ParameterName(block[0]), parameter))
                    AppendSection(result.text, "", ShownParameter(block, true, 4));
            }
        }
        result.found = !result.text.empty();
        return result;
    }
    if (!commandPage) {
        // An about topic or a VBScript page reads as a whole.
        result.text = context.aboutPage ? WithoutBlankUnderHeadings(pageText) : pageText;
        return result;
    }
    const auto append = [&](const Section& section, const std::vector<std::string>& lines) {
        AppendSection(result.text, ShownHeading(section.title, provider, context.bold), lines);
    };
    if (view == HelpView::Examples) {
        // The name and synopsis, then the examples without a heading of their own (none for
        // an item without examples).
        for (const char* title : {"Name", "Provider Name", "Synopsis"}) {
            if (const Section* section = FindSection(sections, title))
                append(*section, section->lines);
        }
        if (const Section* examples = FindSection(sections, "Examples"))
            AppendSection(result.text, "", examples->lines);
        return result;
    }
    const bool full = view == HelpView::Full;
    const bool detailed = view == HelpView::Detailed;
    for (const Section& section : sections) {
        const std::string& title = section.title;
        if (provider) {
            // A provider's help shows every section in every view.
            if (title == "Dynamic Parameters") {
                append(section, ShownParameters(section, true, false));
            } else if (title == "Related Links") {
                append(section, ShownRelatedLinks(section.lines));
            } else {
                append(section, section.lines);
            }
        } else if (title == "Parameters") {
            if (full || detailed) append(section, ShownParameters(section, full, common));
        } else if (title == "Related Links") {
            if (!detailed) append(section, ShownRelatedLinks(section.lines));
        } else if (title == "Name" || title == "Synopsis" || title == "Syntax" ||
                   title == "Detailed Description" || full || (detailed && title == "Examples")) {
            append(section, section.lines);
        }
    }
    if (full || provider) return result;
    std::vector<std::string> remarks;
    const std::string show = "pshelp show " + (showName.find(' ') == std::string::npos
                                                   ? ShownCut(showName, kQuotedLength)
                                                   : Quoted(showName));
    if (!detailed && FindSection(sections, "Examples") != nullptr)
        remarks.push_back("    To see the examples, type: " + show + " --examples");
    if (!detailed) remarks.push_back("    For more information, type: " + show + " --detailed");
    remarks.push_back("    For technical information, type: " + show + " --full");
    if (context.hasOnline) remarks.push_back("    For online help, type: " + show + " --online");
    AppendSection(result.text, context.bold ? "\x1b[1mREMARKS\x1b[0m" : "REMARKS", remarks);
    return result;
}

ViewContext PageViewContext(const pshelp::String& page, bool bold) {
    ViewContext context;
    context.hasOnline = !pshelp::PageOnlineAddress(page).empty();
    context.bold = bold;
    // An about page's heading close, without its line end (about pages end lines with CR LF).
    const std::u16string_view aboutHeading(
        pshelp::kAboutHeadingClose,
        std::char_traits<char16_t>::length(pshelp::kAboutHeadingClose) - 1);
    context.aboutPage = page.find(aboutHeading) != pshelp::String::npos;
    return context;
}

std::string OnlineAddress(const pshelp::String& page) {
    return pshelp::text::Utf16ToUtf8(pshelp::PageOnlineAddress(page));
}

}  // namespace cli
