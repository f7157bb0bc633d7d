// text_render_test.cpp: pages rendered as terminal text, in process, on markup of our own
// making; and `pshelp get ... --text` on a VBScript topic page (returned as its file holds
// it), which wraps at the width COLUMNS gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "result_text.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::ContentRootOf;
using test_support::Pshelp;
using test_support::PshelpPath;
using test_support::RunInDataHome;
using test_support::RunResult;
using test_support::TempFolder;
using test_support::Wide;
using test_support::WriteBytes;

// A paragraph longer than a line, at any width.
const char kWrapping[] =
    "<P CLASS=indented>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn "
    "oooo pppp qqqq</P>";

TEST(TextRender, RendersMarkupAsTerminalText) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    } cases[] = {
        {"references", "<P>a &amp; b &lt;c&gt; &#233; &#x41; &eacute;&nbsp;x &bogus; 5 < 6</P>",
         "a & b <c> \xC3\xA9 A \xC3\xA9 x &bogus; 5 < 6\n"},
        {"hidden",
         "<HTML><HEAD><TITLE>T</TITLE><STYLE>P { x: <y> }</STYLE></HEAD><BODY>"
         "<!-- <P>no</P> --><P>shown</P><script>if (a < b) {}</script></BODY></HTML>",
         "shown\n"},
        {"headings",
         "<DIV><STRONG>One</STRONG></DIV><P CLASS=\"indented\">a</P>"
         "<DIV><STRONG>Two</STRONG></DIV><DIV><STRONG>Three</STRONG></DIV>",
         "One\n    a\n"},  // the sections without text are left out
        {"nesting", "<P CLASS=indented>one<BR><P CLASS=\"indented\">two</P>three</P>",
         "    one\n\n        two\n    three\n"},
        {"code",
         "<P CLASS=\"indented\">Run:<pre><code>  first\n\n    second line that is long enough "
         "to pass the width of eighty columns and is not wrapped</code></pre></P>",
         "    Run:\n          first\n\n            second line that is long enough to pass the "
         "width of eighty columns and is not wrapped\n"},
        {"links",
         "<P><a href=\"QuendraHelp://Get-X\">Get-X</a>, <a href=\"QuendraHelp://Y\">see "
         "this</a>, <a href=\"http://e.org/a\">site</a>, <a href=\"http://e.org\">"
         "http://e.org</a></P>",
         "[Get-X], [see this -> Y], site <http://e.org/a>, http://e.org\n"},
        {"breaks", "<P>a<BR><BR><BR>b<BR></P>", "a\n\nb\n"},
        {"unclosed", "<P CLASS=indented>text <STRONG>bold", "    text bold\n"},
        // A '<' that opens no tag is text, as the engine's search reads it.
        {"lessthan", "<P>a <1> b <-- c </-x> d</P>", "a <1> b <-- c </-x> d\n"},
        {"quoted", "<P><a title=\"x>y\" href='QuendraHelp://Get-X'>Get-X</a></P>", "[Get-X]\n"},
        // Controls and bidi characters of the page are shown by stand-ins.
        {"controls",
         "<P>a\x1b[31mb\x7f"
         "c\u202ed</P>",
         "a\u241b[31mb\u2421c\ufffdd\n"},
        {"wrapping", kWrapping,
         "    aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\n"
         "    pppp qqqq\n"},
        {"empty", "<HTML><BODY></BODY></HTML>", ""},
        // A blank in a link's text stays in it, so the text matches the target.
        {"linkblank", "<P><a href=\"QuendraHelp://WSMan Provider\">WSMan  Provider</a></P>",
         "[WSMan Provider]\n"},
        // A blank line of the source text breaks the paragraph; a single line feed does not.
        {"paragraphs", "<P CLASS=indented>one\r\n\r\ntwo\nthree</P>", "    one\n\n    two three\n"},
        // The lines of a list keep their line breaks, and so does the line after one.
        {"lists",
         "<P>Values are:\n-- Default\n  -- Basic\n1. one\n2) two\nThe default is\nDefault. "
         "-- not -x\n-Path\n*</P>",
         "Values are:\n-- Default\n-- Basic\n1. one\n2) two\nThe default is Default. -- not -x "
         "-Path *\n"},
        // A parameter's cell: its name, its description right under it, the other
        // paragraphs a blank line apart.
        {"cell",
         "<TABLE><TR><TD><P>-Path</P><P CLASS=indented>One.</P><P CLASS=indented>Two.</P>"
         "<P CLASS=indented>Three.</P></TD></TR><TR><TD><P>-Name</P><P CLASS=indented>Four."
         "</P></TD></TR></TABLE>",
         "-Path\n    One.\n\n    Two.\n\n    Three.\n\n-Name\n    Four.\n"},
        // A line the page indents with no-break spaces keeps that indent when it wraps.
        {"hanging",
         "<P CLASS=indented>Unknown<BR>&nbsp;&nbsp;&nbsp;&nbsp;aaaa bbbb cccc dddd eeee ffff "
         "gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo</P>",
         "    Unknown\n        aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm "
         "nnnn\n        oooo\n"},
        // A syntax line wraps between parameters, not inside a type.
        {"syntax",
         "<P CLASS=indented>Set-Thing [-HistoryNoDuplicates] [-AddToHistoryHandler "
         "&lt;Func[String, Boolean]&gt;] [-Other]</P>",
         "    Set-Thing [-HistoryNoDuplicates]\n"
         "    [-AddToHistoryHandler <Func[String, Boolean]>] [-Other]\n"},
    };
    const cli::TextStyle style;  // 80 columns, no bold, no terminal links
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::ResultAsText(Wide(c.html), style), c.text);
    }
    cli::TextStyle narrow;
    narrow.width = 40;
    EXPECT_EQ(cli::ResultAsText(Wide(kWrapping), narrow),
              "    aaaa bbbb cccc dddd eeee ffff gggg\n    hhhh iiii jjjj kkkk llll mmmm nnnn\n"
              "    oooo pppp qqqq\n");
}

TEST(TextRender, TextThatIsNoPage_EndsWithALineFeed) {
    const cli::TextStyle style;
    EXPECT_EQ(cli::ResultAsText(u"/path/to/Guide.pdf", style), "/path/to/Guide.pdf\n");
    EXPECT_EQ(cli::ResultAsText(u"two\nlines\n", style), "two\nlines\n");
    EXPECT_EQ(cli::ResultAsText(u"", style), "");
}

// The program renders what GetHelp returns at the width of COLUMNS.
TEST(CliText, GetText_WrapsAtTheWidthOfColumns) {
    TempFolder home;
    const std::string folder = ContentRootOf(home.Path().string()) + "/VBScript";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "/wrapping.htm", kWrapping);
    const RunResult wide = Pshelp({"get", "vbscript", "wrapping", "--text"}, home.Path().string());
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.out,
              "    aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\n"
              "    pppp qqqq\n");
    const RunResult narrow = RunInDataHome(PshelpPath(), {"get", "vbscript", "wrapping", "--text"},
                                           home.Path().string(), {}, {{"COLUMNS", "40"}});
    EXPECT_EQ(narrow.out,
              "    aaaa bbbb cccc dddd eeee ffff gggg\n    hhhh iiii jjjj kkkk llll mmmm nnnn\n"
              "    oooo pppp qqqq\n");
}

}  // namespace
}  // namespace pshelp
