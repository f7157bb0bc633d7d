// man_page_test.cpp: pshelp(1) says what `pshelp --help` and each `pshelp COMMAND --help`
// say, in roff that prints every character as written.
#include "man_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"

namespace pshelp {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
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

// A roff text line as it prints: the escapes the page uses for plain characters undone.
std::string Printed(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            if (next == 'e') out += '\\';
            if (next == '-') out += '-';
            continue;  // \& prints nothing
        }
        out += line[i];
    }
    return out;
}

TEST(CliManPage, HelpTextLayout) {
    struct Case {
        const char* text;
        const char* roff;
    } cases[] = {
        {"One line\nand its next.\n", ".PP\nOne line\nand its next.\n"},
        {"First.\n\nSecond.\n", ".PP\nFirst.\n.PP\nSecond.\n"},
        // Indented lines keep their layout, also straight after a line at the margin.
        {"Options:\n  --text   as text\n  --all    all\n\nAfter.\n",
         ".PP\nOptions:\n.RS 2\n.nf\n  \\-\\-text   as text\n  \\-\\-all    all\n.fi\n.RE\n"
         ".PP\nAfter.\n"},
        {"Examples:\n  pshelp get x\nEnd at the margin.\n",
         ".PP\nExamples:\n.RS 2\n.nf\n  pshelp get x\n.fi\n.RE\n.PP\nEnd at the margin.\n"},
        // Backslashes print as written; a leading dot or apostrophe is no request.
        {"chapter \"Guide\\Welcome\"\n", ".PP\nchapter \"Guide\\eWelcome\"\n"},
        {".NET types\n'quoted'\n", ".PP\n\\&.NET types\n\\&'quoted'\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::RoffOfHelpText(c.text), c.roff) << c.text;
    }
}

// Every command has its subsection, in the command table's order, holding each line of its
// help as that help prints it.
TEST(CliManPage, HoldsEachCommandsHelp) {
    const std::vector<std::string> page = LinesOf(cli::ManPage());
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[1].compare(0, 14, ".TH PSHELP 1 \""), 0) << page[1];
    std::size_t at = 0;
    for (std::size_t i = 0; i < cli::kCommandCount; ++i) {
        const cli::CommandInfo& command = cli::kCommands[i];
        const std::string heading = std::string(".SS ") + Printed(command.name);
        while (at < page.size() && Printed(page[at]) != heading) ++at;
        ASSERT_LT(at, page.size()) << "no subsection for " << command.name;
        std::size_t end = at + 1;
        while (end < page.size() && page[end].compare(0, 4, ".SS ") != 0) ++end;
        std::vector<std::string> lines = LinesOf(cli::CommandHelp(command));
        lines.erase(lines.begin());  // the usage line, which the page gives in bold
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            bool found = false;
            for (std::size_t j = at; j < end && !found; ++j) found = Printed(page[j]) == line;
            EXPECT_TRUE(found) << command.name << ": " << line;
        }
    }
}

TEST(CliManPage, DescriptionIsTheOverview) {
    const std::string page = cli::ManPage();
    const std::size_t description = page.find("\n.SH DESCRIPTION\n");
    const std::size_t commands = page.find("\n.SH COMMANDS\n");
    ASSERT_NE(description, std::string::npos);
    ASSERT_NE(commands, std::string::npos);
    EXPECT_EQ(page.substr(description + 17, commands + 1 - description - 17),
              cli::RoffOfHelpText(cli::OverviewHelp()));
}

}  // namespace
}  // namespace pshelp
