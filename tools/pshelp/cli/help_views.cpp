// help_views.cpp: a rendered page split into its sections, and the sections each view keeps.
#include "help_views.h"

#include <vector>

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

// The facts below a parameter's description, which only the full view shows.
bool IsParameterFact(const std::string& line) {
    static const char* const kFacts[] = {"Required:",
                                         "Position:",
                                         "Default value:",
                                         "Accept pipeline input:",
                                         "Accept wildcard characters:",
                                         "Dynamic:"};
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    for (const char* fact : kFacts) {
        if (line.compare(start, std::char_traits<char>::length(fact), fact) == 0) return true;
    }
    return false;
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

}  // namespace

ViewResult SelectView(const std::string& pageText, HelpView view, const std::string& parameter,
                      const std::string& showName, bool hasOnline, bool bold) {
    const std::vector<Section> sections = SplitSections(pageText);
    const bool commandPage = FindSection(sections, "Synopsis") != nullptr &&
                             (FindSection(sections, "Name") != nullptr ||
                              FindSection(sections, "Provider Name") != nullptr);
    ViewResult result;
    if (view == HelpView::Parameter) {
        const Section* parameters = FindSection(sections, "Parameters");
        if (parameters == nullptr) parameters = FindSection(sections, "Dynamic Parameters");
        if (parameters != nullptr) {
            for (const std::vector<std::string>& block : ParameterBlocks(*parameters)) {
                if (MatchesPattern(ParameterName(block[0]), parameter))
                    AppendSection(result.text, "", block);
            }
        }
        result.found = !result.text.empty();
        return result;
    }
    if (!commandPage) {
        // An about topic or a VBScript page reads as a whole.
        result.text = pageText;
        return result;
    }
    if (view == HelpView::Full) {
        for (const Section& section : sections)
            AppendSection(result.text, section.heading, section.lines);
        return result;
    }
    if (view == HelpView::Examples) {
        const Section* examples = FindSection(sections, "Examples");
        if (examples == nullptr) {
            result.found = false;
            return result;
        }
        for (const char* title : {"Name", "Provider Name", "Synopsis"}) {
            if (const Section* section = FindSection(sections, title))
                AppendSection(result.text, section->heading, section->lines);
        }
        AppendSection(result.text, examples->heading, examples->lines);
        return result;
    }
    const bool detailed = view == HelpView::Detailed;
    for (const Section& section : sections) {
        const std::string& title = section.title;
        if (title == "Parameters" && detailed) {
            std::vector<std::string> lines;
            for (const std::string& line : section.lines) {
                if (!IsParameterFact(line)) lines.push_back(line);
            }
            AppendSection(result.text, section.heading, lines);
        } else if (title == "Name" || title == "Provider Name" || title == "Synopsis" ||
                   title == "Syntax" || title == "Detailed Description" || title == "Drives" ||
                   title == "Related Links" || (detailed && title == "Examples")) {
            AppendSection(result.text, section.heading, section.lines);
        }
    }
    std::vector<std::string> remarks;
    const std::string show = "pshelp show " + (showName.find(' ') == std::string::npos
                                                   ? ShownCut(showName, kQuotedLength)
                                                   : Quoted(showName));
    if (!detailed && FindSection(sections, "Examples") != nullptr)
        remarks.push_back("    To see the examples, type: " + show + " --examples");
    if (!detailed) remarks.push_back("    For more information, type: " + show + " --detailed");
    remarks.push_back("    For technical information, type: " + show + " --full");
    if (hasOnline) remarks.push_back("    For online help, type: " + show + " --online");
    AppendSection(result.text, bold ? "\x1b[1mRemarks\x1b[0m" : "Remarks", remarks);
    return result;
}

std::string OnlineAddress(const pshelp::String& page) {
    return pshelp::text::Utf16ToUtf8(pshelp::PageOnlineAddress(page));
}

}  // namespace cli
