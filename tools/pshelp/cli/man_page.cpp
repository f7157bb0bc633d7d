// man_page.cpp: pshelp(1) in roff, from the overview and the command table's help texts.
#include "man_page.h"

#include <cstddef>
#include <vector>

#include "commands.h"

#ifndef PSHELP_VERSION
#define PSHELP_VERSION "unknown"
#endif

namespace cli {
namespace {

// One line of text with the characters roff reads as escapes or requests made plain: a
// backslash is printed by \e, a hyphen as \- (so that options copied from the page are plain
// minus signs), and a line that starts with a dot or an apostrophe gets a zero-width \& first.
std::string RoffLine(const std::string& line) {
    std::string out;
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out += "\\&";
    for (const char c : line) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool Indented(const std::string& line) { return !line.empty() && line[0] == ' '; }

// The overview's first sentence after "pshelp: ", for the NAME line.
std::string ProgramSummary(const std::string& overview) {
    const std::string prefix = "pshelp: ";
    std::string text =
        overview.compare(0, prefix.size(), prefix) == 0 ? overview.substr(prefix.size()) : overview;
    const std::size_t dot = text.find('.');
    text = text.substr(0, dot);
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// The help text without its first line when that is the usage line, which the page gives in
// bold above it.
std::string WithoutUsageLine(const std::string& text) {
    if (text.compare(0, 7, "Usage: ") != 0) return text;
    std::size_t end = text.find('\n');
    if (end == std::string::npos) return {};
    while (end < text.size() && text[end] == '\n') ++end;
    return text.substr(end);
}

}  // namespace

std::string RoffOfHelpText(const std::string& text) {
    std::string out;
    enum class Mode { None, Filled, Kept } mode = Mode::None;
    for (const std::string& line : Lines(text)) {
        if (line.empty()) {
            if (mode == Mode::Kept) out += ".fi\n.RE\n";
            mode = Mode::None;
            continue;
        }
        if (Indented(line)) {
            if (mode != Mode::Kept) out += ".RS 2\n.nf\n";
            mode = Mode::Kept;
        } else {
            if (mode == Mode::Kept) out += ".fi\n.RE\n";
            if (mode != Mode::Filled) out += ".PP\n";
            mode = Mode::Filled;
        }
        out += RoffLine(line) + "\n";
    }
    if (mode == Mode::Kept) out += ".fi\n.RE\n";
    return out;
}

std::string ManPage() {
    const std::string overview = OverviewHelp();
    std::string page;
    page += ".\\\" pshelp(1): made by make_shell_files from the texts of pshelp --help.\n";
    page += ".TH PSHELP 1 \"\" \"pshelp " PSHELP_VERSION "\" \"User Commands\"\n";
    page += ".SH NAME\n";
    page += "pshelp \\- " + RoffLine(ProgramSummary(overview)) + "\n";
    // Left-aligned and never hyphenated: option and command names stay whole.
    page += ".ad l\n.nh\n";
    page += ".SH SYNOPSIS\n.nf\n";
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        // A synopsis of two forms ("A  |  B") gives a line to each.
        std::string synopsis = kCommands[i].synopsis;
        for (std::size_t bar; (bar = synopsis.find("  |  ")) != std::string::npos;) {
            page += "\\fB" + RoffLine(synopsis.substr(0, bar)) + "\\fR\n";
            synopsis.erase(0, bar + 5);
        }
        page += "\\fB" + RoffLine(synopsis) + "\\fR\n";
    }
    page += "\\fBpshelp NAME\\fR\n\\fBpshelp \\-\\-help\\fR | \\fB\\-\\-version\\fR\n.fi\n";
    page += ".SH DESCRIPTION\n";
    page += RoffOfHelpText(overview);
    page += ".SH COMMANDS\n";
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandInfo& command = kCommands[i];
        page += ".SS " + RoffLine(command.name) + "\n";
        page += ".B \"" + RoffLine(command.synopsis) + "\"\n";
        page += RoffOfHelpText(WithoutUsageLine(CommandHelp(command)));
    }
    return page;
}

}  // namespace cli
