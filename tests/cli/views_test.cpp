// views_test.cpp: the views of `pshelp show`, cut in process from a page's rendered text:
// the sections each view keeps, the parameter blocks, the closing remarks, pages that are not
// command pages, the syntax notation, and the online address of a page.
#include <gtest/gtest.h>

#include "help_views.h"
#include "support/bytes.h"
#include "syntax_lines.h"

namespace pshelp {
namespace {

// Hands literal pages to the view functions and compares the returned text exactly, without
// starting the program. SelectView takes text already rendered, finds the sections by their
// headings, keeps those of the chosen view and may add remarks; its context carries what the text
// alone does not tell, such as an online address or bold output. The later tests work on markup
// instead: ShellSyntaxLine rewrites one syntax line, WithShellSyntax does so for a page using the
// positions listed there, and OnlineAddress picks a link.
TEST(HelpViews, EachViewKeepsItsSections_InTheShellsLayout) {
    // The page below has no such block among its parameters, so the detailed and full views must
    // supply it themselves.
    const char* const common =
        "    <CommonParameters>\n"
        "        This cmdlet supports the common parameters: Verbose, Debug,\n"
        "        ErrorAction, ErrorVariable, WarningAction, WarningVariable,\n"
        "        OutBuffer, PipelineVariable, and OutVariable. For more information, see\n"
        "        about_CommonParameters.\n";
    // The opening that the default, detailed and full views share. Headings come out in capitals,
    // and the page's "Detailed Description" becomes DESCRIPTION.
    const std::string head =
        "NAME\n    Get-Thing\n\nSYNOPSIS\n    Gets a thing.\n\nSYNTAX\n    Get-Thing [-Path "
        "<String>] [-Force] [<CommonParameters>]\n\nDESCRIPTION\n    Gets it.\n\n";
    struct Case {
        const char* name;
        cli::HelpView view;
        // The name pattern of the Parameter view, empty for the other views.
        const char* parameter;
        // Becomes hasOnline, which decides whether the remarks offer --online.
        bool online;
        std::string text;
    } cases[] = {
        {"default", cli::HelpView::Default, "", true,
         head + "RELATED LINKS\n    Get-Other\n    Online Version: https://e.org/x\n\n"
                "REMARKS\n    To see the examples, type: pshelp show Get-Thing --examples\n"
                "    For more information, type: pshelp show Get-Thing --detailed\n"
                "    For technical information, type: pshelp show Get-Thing --full\n"
                "    For online help, type: pshelp show Get-Thing --online\n"},
        // Parameters without their facts but with the common parameters, the examples, no
        // related links; no online line without an address.
        {"detailed", cli::HelpView::Detailed, "", false,
         head +
             "PARAMETERS\n    -Path <String>\n        Where.\n\n"
             "    -Force [<SwitchParameter>]\n        Always.\n\n" +
             common +
             "\nEXAMPLES\n    Example 1:\n        Get-Thing\n\n"
             "REMARKS\n    For technical information, type: pshelp show Get-Thing --full\n"},
        // Every section; the facts in their column after a blank line; no remarks.
        {"full", cli::HelpView::Full, "", true,
         head +
             "PARAMETERS\n    -Path <String>\n        Where.\n\n"
             "        Required?                    true\n"
             "        Position?                    0\n\n"
             "    -Force [<SwitchParameter>]\n        Always.\n\n"
             "        Accept wildcard characters?  false (even so)\n\n" +
             common +
             "\nINPUTS\n    None\n\nOUTPUTS\n    Thing\n\nNOTES\n    None.\n\n"
             "EXAMPLES\n    Example 1:\n        Get-Thing\n\n"
             "RELATED LINKS\n    Get-Other\n    Online Version: https://e.org/x\n"},
        // The name and synopsis, then the examples without a heading.
        {"examples", cli::HelpView::Examples, "", true,
         "NAME\n    Get-Thing\n\nSYNOPSIS\n    Gets a thing.\n\n    Example 1:\n        "
         "Get-Thing\n"},
        // A pattern over the names, any letter case; each block whole, from the margin.
        {"parameter", cli::HelpView::Parameter, "p*", true,
         "-Path <String>\n    Where.\n\n    Required?                    true\n"
         "    Position?                    0\n"},
        {"parameters", cli::HelpView::Parameter, "*", true,
         "-Path <String>\n    Where.\n\n    Required?                    true\n"
         "    Position?                    0\n\n"
         "-Force [<SwitchParameter>]\n    Always.\n\n    Accept wildcard characters?  false "
         "(even so)\n"},
    };
    // The input differs from the expected views in several ways. "Required: true" becomes
    // "Required?" padded so that the value starts after 29 characters: 9 and 20 blanks there, 27
    // and 2 for "Accept wildcard characters?". A fact running over two lines is joined into "false
    // (even so)", a switch's type gains square brackets, and links lose the brackets that the
    // renderer put around them.
    const char page[] =
        "Name\n    Get-Thing\n\n"
        "Synopsis\n    Gets a thing.\n\n"
        "Syntax\n    Get-Thing [-Path <String>] [-Force] [<CommonParameters>]\n\n"
        "Detailed Description\n    Gets it.\n\n"
        "Parameters\n"
        "    -Path <String>\n        Where.\n        Required: true\n        Position: 0\n\n"
        "    -Force <SwitchParameter>\n        Always.\n        Accept wildcard characters: false\n"
        "        (even so)\n\n"
        "Input Type\n    None\n\n"
        "Return Type\n    Thing\n\n"
        "Notes\n    None.\n\n"
        "Examples\n    Example 1:\n        Get-Thing\n\n"
        "Related Links\n    [Get-Other]\n    Online Version: <https://e.org/x>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cli::ViewContext context;
        context.hasOnline = c.online;
        // "Get-Thing" is the name the remarks put into the commands they suggest.
        const cli::ViewResult result =
            cli::SelectView(page, c.view, c.parameter, "Get-Thing", context);
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.text, c.text);
    }
}

// Separates a request that fails from one that falls back: an unmatched parameter name clears
// found, while missing examples or missing sections still give text.
TEST(HelpViews, WhatAViewCannotShow) {
    const std::string page =
        "Name\n    Get-Thing\n\nSynopsis\n    Gets a thing.\n\n"
        "Parameters\n    -Path <String>\n        Where.\n";
    // No parameter of that name.
    EXPECT_FALSE(cli::SelectView(page, cli::HelpView::Parameter, "Quantity", "x", {}).found);
    // No examples: the name and synopsis.
    const cli::ViewResult examples = cli::SelectView(page, cli::HelpView::Examples, "", "x", {});
    // A page without examples still counts as found, so the caller has the name and synopsis to
    // print.
    EXPECT_TRUE(examples.found);
    EXPECT_EQ(examples.text, "NAME\n    Get-Thing\n\nSYNOPSIS\n    Gets a thing.\n");
    // A page without the sections of a command page reads as a whole in every view; an about
    // page without the blank line under each heading.
    const std::string about =
        "TOPIC\n\n    about_Things\n\nLONG DESCRIPTION\n\n    Text.\n\n    More.\n";
    // The flag changes only the layout: the blank line under a heading goes, while the one between
    // "Text." and "More." stays.
    cli::ViewContext aboutPage;
    aboutPage.aboutPage = true;
    for (cli::HelpView view : {cli::HelpView::Default, cli::HelpView::Full, cli::HelpView::Detailed,
                               cli::HelpView::Examples}) {
        // Without the flag the text comes back unchanged, with no remarks added, whichever of
        // these views is asked for.
        EXPECT_EQ(cli::SelectView(about, view, "", "x", {}).text, about);
        EXPECT_EQ(cli::SelectView(about, view, "", "x", aboutPage).text,
                  "TOPIC\n    about_Things\n\nLONG DESCRIPTION\n    Text.\n\n    More.\n");
    }
}

// A provider page is not cut down by view, so the three views must agree to the character.
TEST(HelpViews, AProviderShowsEverySection_WithoutRemarks) {
    const std::string page =
        "Provider Name\n    Store\n\nDrives\n    S:\n\nSynopsis\n    Shows.\n\n"
        "Detailed Description\n    Long.\n\nCapabilities\n    Filter\n\nTasks\n    Listing.\n\n"
        "Dynamic Parameters\n    -Kind <String>\n        Which.\n        Required: false\n";
    // Here "Detailed Description" is only put in capitals, not shortened as on a command page. The
    // facts of a dynamic parameter appear even in the detailed view, which drops them for a
    // command.
    const std::string shown =
        "PROVIDER NAME\n    Store\n\nDRIVES\n    S:\n\nSYNOPSIS\n    Shows.\n\n"
        "DETAILED DESCRIPTION\n    Long.\n\nCAPABILITIES\n    Filter\n\nTASKS\n    Listing.\n\n"
        "DYNAMIC PARAMETERS\n    -Kind <String>\n        Which.\n\n"
        "        Required?                    false\n";
    for (cli::HelpView view :
         {cli::HelpView::Default, cli::HelpView::Detailed, cli::HelpView::Full})
        EXPECT_EQ(cli::SelectView(page, view, "", "Store", {}).text, shown);
}

TEST(HelpViews, Remarks_QuoteANameWithBlanks_AndMarkTheHeadingBold) {
    // The headings arrive wrapped in the terminal sequences for bold and reset, and must still be
    // recognised and put in capitals inside them.
    const std::string page =
        "\x1b[1mName\x1b[0m\n    WSMan Thing\n\n\x1b[1mSynopsis\x1b[0m\n    Gets.\n";
    cli::ViewContext context;
    // The REMARKS heading is not taken from the page, so the context has to say that it should be
    // bold like the others.
    context.bold = true;
    const cli::ViewResult result =
        cli::SelectView(page, cli::HelpView::Default, "", "WSMan Thing", context);
    // The quotes keep the name one argument when the suggested command is typed into a shell. The
    // remarks follow the page: with no Examples section there is no --examples line, and with
    // hasOnline unset no --online line.
    EXPECT_EQ(result.text,
              "\x1b[1mNAME\x1b[0m\n    WSMan Thing\n\n\x1b[1mSYNOPSIS\x1b[0m\n    Gets.\n"
              "\n\x1b[1mREMARKS\x1b[0m\n"
              "    For more information, type: pshelp show 'WSMan Thing' --detailed\n"
              "    For technical information, type: pshelp show 'WSMan Thing' --full\n");
}

// Two rewrites are checked: an optional parameter that is positional gets brackets around its
// name, and a switch loses its type, whether optional or required. Anything else must come back
// unchanged.
TEST(HelpViews, SyntaxLines_OptionalPositionalInDoubleBrackets_SwitchesWithoutType) {
    // Given in capitals, yet they match "-Path" and "-name" in the lines, so letter case does not
    // count.
    const std::vector<std::string> positional = {"PATH", "NAME"};
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Get-X [-Path <String[]>] [-Filter <String>]",
         "Get-X [[-Path] <String[]>] [-Filter <String>]"},
        // Already in its own form, required, or named: as it is.
        {"Get-X [-Path] <String[]> -Name <String> [-Force]",
         "Get-X [-Path] <String[]> -Name <String> [-Force]"},
        {"Get-X [-UseTransaction <SwitchParameter>] -Now "
         "<System.Management.Automation.switchparameter>",
         "Get-X [-UseTransaction] -Now"},
        // The page's markup, as the Syntax section holds it.
        {"<P>Get-X [-name &lt;String&gt;] [-On &lt;SwitchParameter&gt;] "
         "[&lt;CommonParameters&gt;]</P>",
         "<P>Get-X [[-name] &lt;String&gt;] [-On] [&lt;CommonParameters&gt;]</P>"},
        // Not a parameter: a bracket not closed, a type not closed.
        {"Get-X [-Path <String>", "Get-X [-Path <String>"},
        {"Get-X -Path <String", "Get-X -Path <String"},
    };
    // In the first row "[-Path <String[]>]" becomes "[[-Path] <String[]>]": the bracket pair
    // inside the type must not be taken for the end of the parameter. "-Filter" is not in the list
    // and stays as it is. A switch is known by the last part of its type name in any letter case,
    // so the long dotted form is dropped too.
    for (const Case& c : cases)
        EXPECT_EQ(cli::ShellSyntaxLine(c.line, positional), c.shown) << c.line;
}

TEST(HelpViews, WithShellSyntax_TakesThePositionsFromTheParameters) {
    // Both parameters look alike in the syntax line; only the table tells them apart, with
    // position 0 for Path and "named" for Name.
    const String page =
        u"<DIV><STRONG>Syntax</STRONG></DIV>\n<P CLASS=\"indented\">Get-X [-Path &lt;String&gt;] "
        u"[-Name &lt;String&gt;]</P>\n<DIV><STRONG>Parameters</STRONG></DIV>\n"
        u"<TABLE BORDER=0 CLASS=\"indented\">\n<TR><TD><P>-Path &lt;String&gt;</P>"
        u"<P CLASS=\"indented\">Position: 0<BR></P>\n</TD></TR><TR><TD><P>-Name &lt;String&gt;</P>"
        u"<P CLASS=\"indented\">Position: "
        u"named<BR><BR></P>\n</TD></TR></TABLE>\n</BODY>\n</HTML>\n";
    const String shown = cli::WithShellSyntax(page);
    EXPECT_NE(shown.find(u"Get-X [[-Path] &lt;String&gt;] [-Name &lt;String&gt;]</P>"),
              String::npos);
    // Exactly one pair of brackets is added around "-Path". Any larger difference would mean that
    // Name or the rest of the page was changed as well.
    EXPECT_EQ(shown.size(), page.size() + 2);
}

// The search starts at the Related Links heading and passes over links that are not web addresses.
// An empty string means the page has no online address.
TEST(HelpViews, OnlineAddress_TheFirstWebLinkOfTheRelatedLinks) {
    struct Case {
        const char16_t* page;
        const char* address;
    } cases[] = {
        {u"<DIV><STRONG>Related Links</STRONG></DIV><P><a href=\"QuendraHelp://Get-X\">Get-X</a>"
         u"<a href=\"https://e.org/a\">online</a><a href=\"http://e.org/b\">b</a></P>",
         "https://e.org/a"},
        {u"<P><a href=\"https://e.org/before\">x</a></P><DIV><STRONG>Related Links</STRONG></DIV>"
         u"<P><a href=\"QuendraHelp://Get-X\">Get-X</a></P>",
         ""},
        {u"<P><a href=\"https://e.org/a\">no related links</a></P>", ""},
    };
    // The first page holds two web links and gives the earlier one, the second has its web link
    // ahead of the heading, and the third has a link but no such heading, so the last two give
    // nothing.
    for (const Case& c : cases) EXPECT_EQ(cli::OnlineAddress(c.page), c.address);
}

}  // namespace
}  // namespace pshelp
