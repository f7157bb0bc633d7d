// hostile_content_test.cpp: what pshelp prints from pages, names and queries cannot steer the
// terminal: every control and bidirectional character is shown by a stand-in, in every
// output, and a message quotes a bounded part of a query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "safe_text.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::ReadBytes;
using test_support::RunResult;
using test_support::SamplesDir;
using test_support::TempFolder;
using test_support::WriteBytes;

TEST(SafeText, Shown_ReplacesEverySteeringCharacter_KeepsTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "Get-Item\tgets items\n", "Get-Item\tgets items\n"},
        {"OSC title and clear screen", "a\x1b]0;PWNED\x07\x1b[2Jb",
         "a\u241b]0;PWNED\u2407\u241b[2Jb"},
        {"NUL, DEL and a lone CR", std::string("x\0y\x7fz\rw", 7), "x\u2400y\u2421z\u240dw"},
        {"CR LF stays", "one\r\ntwo", "one\r\ntwo"},
        {"C1 CSI", "a\u009b2Jb", "a\ufffd2Jb"},
        {"bidi override and isolates", "a\u202eb\u2066c\u2069d\u200fe\u061c",
         "a\ufffdb\ufffdc\ufffdd\ufffde\ufffd"},
        {"ill-formed UTF-8",
         "a\x9b"
         "b\xc3",
         "a\ufffdb\ufffd"},
        {"other letters stay", "caf\u00e9 \u65e5\u672c \U0001F600",
         "caf\u00e9 \u65e5\u672c \U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::Shown(c.text), c.shown);
    }
}

TEST(SafeText, Quoted_CutsALongQueryTo200CodePoints) {
    EXPECT_EQ(cli::Quoted("Get-It\x1b[2Jem"), "'Get-It\u241b[2Jem'");
    const std::string exact(cli::kQuotedLength, 'q');
    EXPECT_EQ(cli::Quoted(exact), "'" + exact + "'");
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "\u00e9\x1b[2J";
    // 40 times five code points as shown ("é", "␛", "[2J"), then the cut.
    EXPECT_EQ(cli::Quoted(huge), "'" + cli::Shown(huge.substr(0, 40 * 6)) + "...'");
}

// The first steering character in the bytes (C0 but tab, LF and a CR before LF; DEL; C1;
// the bidirectional controls), as a short description; empty when there is none.
std::string FirstSteering(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const unsigned char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const unsigned char third = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const bool crLf = b == '\r' && next == '\n';
        if ((b < 0x20 && b != '\t' && b != '\n' && !crLf) || b == 0x7f ||
            (b == 0xc2 && next >= 0x80 && next <= 0x9f) ||
            (b == 0xe2 && next == 0x80 &&
             (third == 0x8e || third == 0x8f || (third >= 0xaa && third <= 0xae))) ||
            (b == 0xe2 && next == 0x81 && third >= 0xa6 && third <= 0xa9) ||
            (b == 0xd8 && next == 0x9c))
            return "byte " + std::to_string(b) + " at " + std::to_string(i) + ": ..." +
                   bytes.substr(i > 20 ? i - 20 : 0, 40);
    }
    return {};
}

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A store whose pages carry controls and bidi characters: a synopsis through character
// references, a command name with a raw ESC, an about topic's short description.
class HostileContent : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string en = SamplesDir() + "/Larkspur.Inventory/en-US/";
        std::string help = ReadBytes(en + "Larkspur.Inventory.dll-Help.xml");
        help = ReplaceFirst(help, "Gets the items kept in the stockroom.",
                            "Gets &#x1B;]0;PWNED&#x7;&#x1B;[2Jthe &#x202E;items&#x2066; kept"
                            "&#x9B;2J in the stockroom.");
        const std::size_t first = help.find("<command:command ");
        const std::size_t end = help.find("</command:command>", first) + 18;
        const std::string copy =
            ReplaceFirst(help.substr(first, end - first), "<command:name>Get-LarkItem<",
                         "<command:name>Get-Lark\x1b[2JThing<");
        help.insert(help.rfind("</helpItems>"), copy + "\n");
        m_Folder.Write("help/Larkspur.Inventory.dll-Help.xml", help);
        const std::string about =
            ReplaceFirst(ReadBytes(en + "about_Larkspur_Bins.help.txt"), "Explains bins,",
                         "Explains \x1b]0;PWNED\x07\x1b[2J\u202e bins,");
        m_Folder.Write("about/about_Larkspur_Bins.help.txt", about);
        ASSERT_EQ(Run({"import", Path("help/Larkspur.Inventory.dll-Help.xml")}).status, 0);
        ASSERT_EQ(Run({"import-about", Path("about")}).status, 0);
    }

    std::string Path(const std::string& relative) { return (m_Folder.Path() / relative).string(); }
    RunResult Run(const std::vector<std::string>& args) {
        return Pshelp(args, (m_Folder.Path() / "home").string());
    }

    TempFolder m_Folder;
};

TEST_F(HostileContent, NoOutputPassesAControlOrBidiCharacter) {
    const std::string longQuery = std::string(131 * 1024, 'x') + "\x1b[2J";
    const std::vector<std::vector<std::string>> commands = {
        {"list", "about"},
        {"list", "about", "--long"},
        {"list", "commands"},
        {"list", "commands", "--long"},
        {"search", "stockroom"},
        {"search", "--parameter", "*"},
        {"show", "Get-Lark*"},
        {"show", "Get-LarkItem"},
        {"show", "Get-LarkItem", "--full"},
        {"show", "about_Larkspur_Bins"},
        {"show", "Get-LarkThin"},        // did you mean: the name with ESC
        {"show", "no\x1b]0;X\x07such"},  // the query echoed in the message
        {"show", longQuery},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1].substr(0, 40));
        const RunResult result = Run(args);
        EXPECT_EQ(FirstSteering(result.out), "");
        EXPECT_EQ(FirstSteering(result.err), "");
        EXPECT_LT(result.err.size(), 2000u);
    }
    // The hostile text is there, only shown: the listing gives the name with a stand-in.
    EXPECT_NE(Run({"list", "commands"}).out.find("Get-Lark\u241b[2JThing"), std::string::npos);
}

TEST_F(HostileContent, RawAndHtmlKeepTheEngineStrings) {
    EXPECT_NE(Run({"list", "commands", "--raw"}).out.find("Get-Lark\x1b[2JThing"),
              std::string::npos);
    EXPECT_NE(Run({"show", "about_Larkspur_Bins", "--html"}).out.find("\x1b]0;PWNED\x07"),
              std::string::npos);
}

}  // namespace
}  // namespace pshelp
