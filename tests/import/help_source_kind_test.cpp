// help_source_kind_test.cpp: which form of help a file is read as, by its text and its name.
#include "import/help_source_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace pshelp {
namespace {

TEST(HelpSourceKind, TheTextDecidesAndTheNameIsTheFirstGuess) {
    struct Case {
        const char16_t* name;
        std::u16string head;
        HelpSourceKind kind;
    } cases[] = {
        // Openings that tell the form whatever the name says.
        {u"x.md", u"<#\n.SYNOPSIS\nDoes.\n#>\n", HelpSourceKind::Script},
        {u"x.ps1", u"---\nexternal help file: x.xml\n---\n# Get-X\n", HelpSourceKind::Markdown},
        {u"x.txt", u"  \n<?xml version=\"1.0\"?><helpItems/>", HelpSourceKind::Maml},
        {u"x.txt", u"\uFEFF<?xml version=\"1.0\"?>", HelpSourceKind::Maml},
        // Unmarked UTF-16 read as bytes: NULs between the characters.
        {u"x", std::u16string(u"<\0h\0e\0l\0p\0", 10), HelpSourceKind::Maml},
        // A leading comment opens XML and markdown alike: what follows it, else the name.
        {u"x", u"<!-- generated -->\n<helpItems/>", HelpSourceKind::Maml},
        {u"x.md", u"<!-- note -->\n# about_X\n", HelpSourceKind::Markdown},
        // An element opens XML and a markdown page's HTML alike: the name, else MAML.
        {u"x.md", u"<a id=\"top\"></a>\n# Get-X\n", HelpSourceKind::Markdown},
        {u"x.help", u"<helpItems schema=\"maml\">", HelpSourceKind::Maml},
        // Openings both forms share: the name decides.
        {u"X.PS1", u"# Copyright\n$a = 1\n", HelpSourceKind::Script},
        {u"x.psm1", u"# about_X\n\n## Short description\n", HelpSourceKind::Script},
        {u"x.xml", u"Just words.\n", HelpSourceKind::Maml},
        {u"notes.md", u"Just notes.\n", HelpSourceKind::Markdown},
        // Without a known name: a script's statements, else markdown's headings or fences.
        {u"x.txt", u"# Copyright\nfunction Get-A {}\n", HelpSourceKind::Script},
        {u"x.txt", u"# .SYNOPSIS\n#   Does.\n$a = 1\n", HelpSourceKind::Script},
        {u"x.txt", u"[CmdletBinding()]\nparam()\n", HelpSourceKind::Script},
        {u"about_X", u"# about_X\n\n## Short description\nX.\n", HelpSourceKind::Markdown},
        {u"x", u"Some text.\n\n```powershell\nGet-X\n```\n", HelpSourceKind::Markdown},
        {u"about_X.help.txt", u"TOPIC\n    about_X\n", HelpSourceKind::Unknown},
        {u"x.txt", u"# just a comment\n", HelpSourceKind::Unknown},
        // Empty text: the MAML import says the file is empty.
        {u"x.txt", u"", HelpSourceKind::Maml},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpSourceKindOf(c.name, c.head), c.kind)
            << std::string(c.head.begin(), c.head.end());
    }
}

}  // namespace
}  // namespace pshelp
