// views_test.cpp: the views of `pshelp show`, cut in process from a page's rendered text:
// the sections each view keeps, the parameter blocks, the closing remarks, pages that are not
// command pages, and the online address of a page.
#include <gtest/gtest.h>

#include "help_views.h"
#include "support/bytes.h"

namespace pshelp {
namespace {

// A command page as the renderer gives it: headings at the margin, their text indented.
const char kPage[] =
    "Name\n    Get-Thing\n\n"
    "Synopsis\n    Gets a thing.\n\n"
    "Syntax\n    Get-Thing [-Path <String>]\n\n"
    "Detailed Description\n    Gets it.\n\n"
    "Parameters\n"
    "    -Path <String>\n        Where.\n        Required: true\n        Position: 0\n\n"
    "    -Name <String>\n        Which.\n        Accept wildcard characters: false\n\n"
    "Examples\n    Example 1:\n        Get-Thing\n\n"
    "Notes\n    None.\n\n"
    "Related Links\n    [Get-Other]\n";

TEST(HelpViews, EachViewKeepsItsSections) {
    struct Case {
        const char* name;
        cli::HelpView view;
        const char* parameter;
        bool online;
        const char* text;
    } cases[] = {
        {"default", cli::HelpView::Default, "", true,
         "Name\n    Get-Thing\n\nSynopsis\n    Gets a thing.\n\nSyntax\n    Get-Thing [-Path "
         "<String>]\n\nDetailed Description\n    Gets it.\n\nRelated Links\n    [Get-Other]\n\n"
         "Remarks\n    To see the examples, type: pshelp show Get-Thing --examples\n"
         "    For more information, type: pshelp show Get-Thing --detailed\n"
         "    For technical information, type: pshelp show Get-Thing --full\n"
         "    For online help, type: pshelp show Get-Thing --online\n"},
        // Parameters without their facts, the examples; no online line without an address.
        {"detailed", cli::HelpView::Detailed, "", false,
         "Name\n    Get-Thing\n\nSynopsis\n    Gets a thing.\n\nSyntax\n    Get-Thing [-Path "
         "<String>]\n\nDetailed Description\n    Gets it.\n\nParameters\n    -Path <String>\n"
         "        Where.\n\n    -Name <String>\n        Which.\n\nExamples\n    Example 1:\n"
         "        Get-Thing\n\nRelated Links\n    [Get-Other]\n\n"
         "Remarks\n    For technical information, type: pshelp show Get-Thing --full\n"},
        {"full", cli::HelpView::Full, "", true, kPage},
        {"examples", cli::HelpView::Examples, "", true,
         "Name\n    Get-Thing\n\nSynopsis\n    Gets a thing.\n\n"
         "Examples\n    Example 1:\n        Get-Thing\n"},
        // A pattern over the names, any letter case; each block whole.
        {"parameter", cli::HelpView::Parameter, "p*", true,
         "    -Path <String>\n        Where.\n        Required: true\n        Position: 0\n"},
        {"parameters", cli::HelpView::Parameter, "*", true,
         "    -Path <String>\n        Where.\n        Required: true\n        Position: 0\n\n"
         "    -Name <String>\n        Which.\n        Accept wildcard characters: false\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cli::ViewResult result =
            cli::SelectView(kPage, c.view, c.parameter, "Get-Thing", c.online);
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.text, c.text);
    }
}

TEST(HelpViews, WhatAViewCannotShow) {
    // No parameter of that name, no examples.
    EXPECT_FALSE(cli::SelectView(kPage, cli::HelpView::Parameter, "Quantity", "x", false).found);
    const std::string noExamples = "Name\n    Get-Thing\n\nSynopsis\n    Gets a thing.\n";
    EXPECT_FALSE(cli::SelectView(noExamples, cli::HelpView::Examples, "", "x", false).found);
    // A page without the sections of a command page reads as a whole in every view.
    const std::string about = "TOPIC\n    about_Things\n\nLONG DESCRIPTION\n    Text.\n";
    for (cli::HelpView view : {cli::HelpView::Default, cli::HelpView::Full, cli::HelpView::Detailed,
                               cli::HelpView::Examples})
        EXPECT_EQ(cli::SelectView(about, view, "", "x", false).text, about);
}

TEST(HelpViews, Remarks_QuoteANameWithBlanks_AndMarkTheHeadingBold) {
    const std::string page =
        "\x1b[1mName\x1b[0m\n    WSMan Provider\n\n\x1b[1mSynopsis\x1b[0m\n    Provides.\n";
    const cli::ViewResult result =
        cli::SelectView(page, cli::HelpView::Default, "", "WSMan Provider", false, true);
    EXPECT_EQ(result.text,
              page +
                  "\n\x1b[1mRemarks\x1b[0m\n"
                  "    For more information, type: pshelp show 'WSMan Provider' --detailed\n"
                  "    For technical information, type: pshelp show 'WSMan Provider' --full\n");
}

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
    for (const Case& c : cases) EXPECT_EQ(cli::OnlineAddress(c.page), c.address);
}

}  // namespace
}  // namespace pshelp
