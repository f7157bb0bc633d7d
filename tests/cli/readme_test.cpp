// readme_test.cpp: every command the README's "Using pshelp" section shows works as shown,
// on the content the demo leaves, and prints the lines shown under it.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::ReadBytes;
using test_support::RunInDataHome;
using test_support::RunResult;
using test_support::TempFolder;

struct Shown {
    std::string command;             // after "$ "
    std::vector<std::string> lines;  // the output shown under it
};

// The "$ " lines of the section's code blocks, each with the lines shown under it.
std::vector<Shown> ShownCommands(const std::string& readme, const std::string& section) {
    std::vector<Shown> shown;
    const std::size_t start = readme.find("\n## " + section + "\n");
    if (start == std::string::npos) return shown;
    const std::size_t end = readme.find("\n## ", start + 1);
    const std::string text =
        readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool inBlock = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find('\n', at);
        if (next == std::string::npos) next = text.size();
        const std::string line = text.substr(at, next - at);
        at = next + 1;
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
        } else if (inBlock && line.rfind("$ ", 0) == 0) {
            shown.push_back({line.substr(2), {}});
        } else if (inBlock && !shown.empty()) {
            shown.back().lines.push_back(line);
        }
    }
    return shown;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

TEST(CliReadme, UsingPshelpCommandsWorkAsShown) {
#if defined(_WIN32)
    GTEST_SKIP() << "the README shows POSIX shell lines, and Windows has no /bin/sh to run them";
#endif
    const std::vector<Shown> shown =
        ShownCommands(ReadBytes(PSHELP_SOURCE_DIR "/README.md"), "Using pshelp");
    ASSERT_GT(shown.size(), 10u) << "no commands found in the README's Using pshelp section";

    TempFolder home;
    TempFolder temporary;  // where a demo without --data-home would make its folder
    const RunResult demo = Pshelp({"demo", "--data-home", home.Path().string()}, "");
    ASSERT_EQ(demo.status, 0) << demo.err;
    for (const Shown& entry : shown) {
        // The environment the README sets up with "export" is the test's own.
        if (entry.command.rfind("export ", 0) == 0) continue;
        SCOPED_TRACE(entry.command);
        const RunResult run =
            RunInDataHome("/bin/sh", {"-c", entry.command}, home.Path().string(), {},
                          {{"PATH", std::string(PSHELP_BIN_DIR) + ":/usr/bin:/bin"},
                           {"TMPDIR", temporary.Path().string()}},
                          PSHELP_SOURCE_DIR);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string out = run.out;  // a note comes back with CR LF line ends
        ReplaceAll(out, "\r\n", "\n");
        // Each shown line is in the output; one ending in "..." stands for lines that
        // begin so, and a line of "..." alone for lines left out.
        for (std::string line : entry.lines) {
            if (line == "...") continue;
            ReplaceAll(line, "$XDG_DATA_HOME", home.Path().string());
            const bool prefix = line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0;
            if (prefix) line.erase(line.size() - 3);
            const bool found =
                prefix ? ("\n" + out).find("\n" + line) != std::string::npos
                       : ("\n" + out + "\n").find("\n" + line + "\n") != std::string::npos;
            EXPECT_TRUE(found) << "shown: " << line << "\nprinted:\n" << out;
        }
    }
}

}  // namespace
}  // namespace pshelp
