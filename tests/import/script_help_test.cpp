// script_help_test.cpp: comment-based help in script and module files: which function each
// help comment belongs to, the keyword sections, the param() block, the tokenizer's errors,
// and the pages the manager imports.
#include "import/script_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "htmlpage/help_page.h"
#include "import/script_tokens.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::TempFolder;
using test_support::WidePath;
using test_support::WriteBytes;
using text::Utf16ToUtf8;
using text::Utf8ToUtf16;

// "name=synopsis" for each command with help, joined by "; ".
std::string Owners(const std::string& script, bool isScript) {
    // The name passed in here becomes the owner of help that belongs to the script as a whole,
    // which is why such rows expect "s.ps1=...".
    const ScriptHelp help = ReadScriptHelp(Utf8ToUtf16(script), u"s.ps1", isScript);
    std::string owners;
    // Nothing is filtered here: a function listed without help would show up as "G=". An expected
    // "" therefore demands that the command list itself is empty.
    for (const ScriptCommand& command : help.commands) {
        if (!owners.empty()) owners += "; ";
        owners += Utf16ToUtf8(command.name) + "=" + Utf16ToUtf8(command.help.synopsis);
    }
    return owners;
}

// The whole joined string is compared, so a row checks the order of the commands and the absence
// of extra ones as well as the owner. The blank-line rows mark the limit: with one blank line
// between comment and function the result is "F=S", with two it is "" in a module and "s.ps1=S" in
// a script.
TEST(ScriptHelpTest, Placement_DecidesTheOwner) {
    struct Case {
        const char* name;
        const char* script;
        bool isScript;
        const char* owners;
    } cases[] = {
        {"before, no blank line", "<#\n.SYNOPSIS\nS\n#>\nfunction F { }\n", false, "F=S"},
        {"before, one blank line", "# .SYNOPSIS\n#   S\n\nfunction F { }\n", false, "F=S"},
        {"before, two blank lines: nobody's in a module",
         "<#\n.SYNOPSIS\nS\n#>\n\n\nfunction F {}\n", false, ""},
        {"before, two blank lines: the script's", "# .SYNOPSIS\n#    S\n\n\nfunction F {}\n", true,
         "s.ps1=S"},
        {"start of the body", "function F {\n  <#\n  .Synopsis\n  S\n  #>\n  param($a)\n}\n", false,
         "F=S"},
        {"end of the body", "function F {\n  param($a)\n  # .SYNOPSIS\n  # S\n}\n", false, "F=S"},
        {"filter, workflow and Configuration",
         "# .SYNOPSIS\n# A\nfilter A {}\n# .SYNOPSIS\n# B\nworkflow B {}\n"
         "# .SYNOPSIS\n# C\nConfiguration C {}\n",
         false, "A=A; B=B; C=C"},
        {"a nested function's help is not its parent's",
         "function Outer {\n  # .SYNOPSIS\n  #   Inner's\n  function Inner {}\n}\n", false,
         "Inner=Inner's"},
        {"script help, then function help",
         "#\n# .SYNOPSIS\n#    Script\n#\n\n#\n# .SYNOPSIS\n#    Function\n#\nfunction F {}\n",
         true, "s.ps1=Script; F=Function"},
        {"script help after a header that is no help",
         "####\n# Copyright\n####\n\n#requires -version 2.0\n\n# .Synopsis\n#\tScript\n"
         "[CmdletBinding()]\nparam($x)\n",
         true, "s.ps1=Script"},
        {"help in a here-string is no help",
         "$s = @'\n<#\n.SYNOPSIS\nNo\n#>\nfunction F {}\n'@\nfunction G {}\n", false, ""},
        {"help in a string is no help", "$s = \"<# .SYNOPSIS x #>\"\nfunction F { }\n", false, ""},
        {"a comment without keywords is no help, so the body's is used",
         "# just a note\nfunction F {\n  <#\n  .SYNOPSIS\n  S\n  #>\n}\n", false, "F=S"},
        {"a trailing comment is no help block", "$x = 1 # .SYNOPSIS\nfunction F {}\n", false, ""},
        {"a '#' inside a word starts no comment",
         "Write-Output a#b\n# .SYNOPSIS\n# S\nfunction F {}\n", false, "F=S"},
        {"a defined-again function keeps its later help",
         "# .SYNOPSIS\n# One\nfunction F {}\n# .SYNOPSIS\n# Two\nfunction F {}\n", false, "F=Two"},
        {"a scope prefix is not part of the name", "# .SYNOPSIS\n# S\nfunction global:F {}\n",
         false, "F=S"},
        {"a function name in a command is no definition",
         "Get-Command function\n# .SYNOPSIS\n# S\nfunction F {}\n", false, "F=S"},
    };
    // EXPECT lets the loop go on after a failing row, and the streamed name tells which row it
    // was.
    for (const Case& c : cases) EXPECT_EQ(Owners(c.script, c.isScript), c.owners) << c.name;
}

// One comment block holds the forms that are easy to misread: keywords in any case, a parameter
// name on the keyword's line or on the next one, text that starts with a dot, repeated keywords,
// and three styles of prompt. The asserts below follow the order of the block.
TEST(ScriptHelpTest, Sections_KeywordsAndTheirOddForms) {
    const std::string script =
        "<#\n"
        "  .synopsis\n"
        "    Does F.\n"
        "  .DESCRIPTION\n"
        "    First line\n"
        "      indented\n"
        "    .NET SDK is needed.\n"
        "\n"
        "    Second paragraph.\n"
        "  .PARAMETER\n"
        "    Path\n"
        "    The path.\n"
        "  .Parameter Name   \n"
        "  .PARAMETER\n"
        "    Force Forces it.\n"
        "  .EXAMPLE\n"
        "    PS C:\\> F -Path x\n"
        "    Gets x.\n"
        "\n"
        "    More remarks.\n"
        "  .EXAMPLE\n"
        "    C:\\PS>F\n"
        "  .EXAMPLE\n"
        "    PS> F | G\n"
        "  .INPUTS\n"
        "    String\n"
        "  .OUTPUTS\n"
        "    None\n"
        "  .NOTES\n"
        "    Note.\n"
        "  .LINK\n"
        "    https://example.org/f\n"
        "  .LINK\n"
        "    Get-G\n"
        "  .COMPONENT\n"
        "    C\n"
        "#>\n"
        "function F { param($Path, $Name) }\n";
    // With isScript false the leading comment can only go to F, so exactly one command is
    // expected.
    const ScriptHelp help = ReadScriptHelp(Utf8ToUtf16(script), u"m.psm1", false);
    ASSERT_EQ(help.commands.size(), 1u);
    const CommentHelp& h = help.commands[0].help;
    EXPECT_EQ(Utf16ToUtf8(h.synopsis), "Does F.");
    // The indent shared by the section's lines is removed and the rest stays: "First line" has
    // four spaces and "indented" has six, so two remain. ".NET" is not a help keyword, so its line
    // stays in the text instead of ending the section, and the blank line between paragraphs is
    // kept.
    EXPECT_EQ(Utf16ToUtf8(h.description),
              "First line\n  indented\n.NET SDK is needed.\n\nSecond paragraph.");
    // Force is counted although param() declares only Path and Name: this list holds what the
    // comment documents, not what the function declares.
    ASSERT_EQ(h.parameters.size(), 3u);
    EXPECT_EQ(Utf16ToUtf8(h.parameters[0].first), "Path");
    EXPECT_EQ(Utf16ToUtf8(h.parameters[0].second), "The path.");
    // The blanks after the name are dropped. The next line is already another keyword, so the text
    // is empty, but the entry is kept.
    EXPECT_EQ(Utf16ToUtf8(h.parameters[1].first), "Name");
    EXPECT_EQ(Utf16ToUtf8(h.parameters[1].second), "");
    // When the line below the keyword holds more than a name, its first word is the name and the
    // rest the description: "Force Forces it." gives "Force" and "Forces it.".
    EXPECT_EQ(Utf16ToUtf8(h.parameters[2].first), "Force");
    EXPECT_EQ(Utf16ToUtf8(h.parameters[2].second), "Forces it.");
    ASSERT_EQ(h.examples.size(), 3u);
    EXPECT_EQ(Utf16ToUtf8(h.examples[0].prompt), "PS C:\\>");
    // Code runs up to the first blank line, whatever it says. "Gets x." follows the command
    // directly and so counts as code, while "More remarks." comes after the blank line.
    EXPECT_EQ(Utf16ToUtf8(h.examples[0].code), "F -Path x\nGets x.");
    EXPECT_EQ(Utf16ToUtf8(h.examples[0].remarks), "More remarks.");
    // No space is needed after the prompt: "C:\PS>F" is split right behind the ">".
    EXPECT_EQ(Utf16ToUtf8(h.examples[1].prompt), "C:\\PS>");
    EXPECT_EQ(Utf16ToUtf8(h.examples[1].code), "F");
    EXPECT_EQ(Utf16ToUtf8(h.examples[2].prompt), "PS>");
    EXPECT_EQ(Utf16ToUtf8(h.examples[2].code), "F | G");
    ASSERT_EQ(h.inputs.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(h.inputs[0]), "String");
    EXPECT_EQ(Utf16ToUtf8(h.notes), "Note.");
    // Repeated .LINK sections add up in the order written; a later one does not replace an earlier
    // one.
    ASSERT_EQ(h.links.size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(h.links[1]), "Get-G");
    EXPECT_EQ(Utf16ToUtf8(h.component), "C");
}

// Covers what is read from attributes, types, defaults and comments inside param(), including
// flags written without a value and commas that do not separate parameters.
TEST(ScriptHelpTest, ParamBlock_WhatAReaderCanTell) {
    const std::string script =
        "# .SYNOPSIS\n# S\n"
        "function F {\n"
        "  [CmdletBinding(DefaultParameterSetName = 'ByPath', SupportsShouldProcess)]\n"
        "  param(\n"
        "    # The path to read.\n"
        "    [Parameter(Mandatory, Position = 0, ValueFromPipeline = $true,\n"
        "               ParameterSetName = 'ByPath')]\n"
        "    [Alias('PSPath', \"FullName\")]\n"
        "    [string[]] $Path,\n"
        "    [Parameter(ParameterSetName = 'ById', ValueFromPipelineByPropertyName)]\n"
        "    [ValidateSet('A', 'B')]\n"
        "    [int] $Id = 3,\n"
        "    [switch] $Force,\n"
        "    [System.IO.FileInfo] $File = (Get-Item \"x, y\"),\n"
        "    $Any\n"
        "  )\n"
        "}\n";
    const ScriptHelp help = ReadScriptHelp(Utf8ToUtf16(script), u"m.psm1", false);
    ASSERT_EQ(help.commands.size(), 1u);
    const ScriptCommand& command = help.commands[0];
    EXPECT_TRUE(command.advanced);
    // A bare SupportsShouldProcess counts as true, the same as "= $true"; Mandatory below is
    // written that way too.
    EXPECT_TRUE(command.shouldProcess);
    EXPECT_EQ(Utf16ToUtf8(command.defaultSet), "ByPath");
    // Commas also occur inside the attributes, the alias list, the value set and the quoted "x,
    // y". Splitting at one of those would give more than five parameters and shift the indexes
    // used below.
    ASSERT_EQ(command.parameters.size(), 5u);
    const ScriptParameter& path = command.parameters[0];
    EXPECT_EQ(Utf16ToUtf8(path.name), "Path");
    EXPECT_EQ(Utf16ToUtf8(path.type), "String[]");
    EXPECT_TRUE(path.mandatory);
    // PowerShell counts Position from 0, the stored position counts from 1, so "Position = 0"
    // becomes 1.
    EXPECT_EQ(path.position, 1);
    EXPECT_TRUE(path.byValue);
    // ValueFromPipeline is the beginning of the name ValueFromPipelineByPropertyName, so a match
    // on the prefix alone would mix up the two flags. Id below checks the opposite case.
    EXPECT_FALSE(path.byPropertyName);
    ASSERT_EQ(path.sets.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(path.sets[0]), "ByPath");
    // Both quote styles are accepted, and the quotes are not part of the alias.
    ASSERT_EQ(path.aliases.size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(path.aliases[1]), "FullName");
    // The comment stands above the attributes, not next to $Path, and still belongs to that
    // parameter.
    EXPECT_EQ(Utf16ToUtf8(path.help), "The path to read.");
    const ScriptParameter& id = command.parameters[1];
    EXPECT_EQ(Utf16ToUtf8(id.type), "Int32");
    EXPECT_FALSE(id.mandatory);
    // -1 stands for no position. Path gives a Position of its own, so the other parameters are not
    // numbered by their order.
    EXPECT_EQ(id.position, -1);
    EXPECT_TRUE(id.byPropertyName);
    EXPECT_EQ(Utf16ToUtf8(id.defaultValue), "3");
    ASSERT_EQ(id.validValues.size(), 2u);
    EXPECT_TRUE(command.parameters[2].isSwitch);
    EXPECT_EQ(Utf16ToUtf8(command.parameters[2].type), "SwitchParameter");
    EXPECT_EQ(Utf16ToUtf8(command.parameters[3].type), "FileInfo");
    // A default is kept as source text, with its parentheses and quotes, and is not evaluated.
    EXPECT_EQ(Utf16ToUtf8(command.parameters[3].defaultValue), "(Get-Item \"x, y\")");
    // A parameter without a type is shown as Object.
    EXPECT_EQ(Utf16ToUtf8(command.parameters[4].type), "Object");
}

// Numbering starts at 1 and passes over switches without using up a number: $A gets 1, $B none,
// and $C 2, not 3.
TEST(ScriptHelpTest, Positions_InOrderWhenNoneIsGiven) {
    const ScriptHelp help =
        ReadScriptHelp(u"function F {\n# .SYNOPSIS\n# S\nparam([string]$A, [switch]$B, $C)\n}\n",
                       u"m.psm1", false);
    ASSERT_EQ(help.commands.size(), 1u);
    const auto& p = help.commands[0].parameters;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].position, 1);
    EXPECT_EQ(p[1].position, -1);  // a switch is never positional
    EXPECT_EQ(p[2].position, 2);
    // The function has neither a CmdletBinding nor a Parameter attribute, so it is a plain one.
    EXPECT_FALSE(help.commands[0].advanced);
    // Parameters in parentheses after the name.
    const ScriptHelp inline_ =
        ReadScriptHelp(u"# .SYNOPSIS\n# S\nfunction G([int]$N, $M) {}\n", u"m.psm1", false);
    ASSERT_EQ(inline_.commands.size(), 1u);
    ASSERT_EQ(inline_.commands[0].parameters.size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(inline_.commands[0].parameters[0].type), "Int32");
}

// The rules the formats folder's ScriptHelp.Tests.ps1 holds, checked on the file itself.
TEST(ScriptHelpTest, FormatsScriptHelpTests_GiveWhatGetHelpGives) {
    const fs::path file = fs::path(PSHELP_FORMATS_DIR) / "comment-help" / "PowerShell-PowerShell" /
                          "test" / "powershell" / "Language" / "Scripting" / "ScriptHelp.Tests.ps1";
    if (!fs::is_regular_file(file)) GTEST_SKIP() << "no formats folder";
    String text;
    // Each byte becomes one UTF-16 unit, with no UTF-8 decoding. The cast matters where char is
    // signed: without it a byte such as 0xE9 would be sign-extended to 0xFFE9.
    for (const char c : test_support::ReadBytes(file)) text += static_cast<unsigned char>(c);
    const ScriptHelp help = ReadScriptHelp(text, u"ScriptHelp.Tests.ps1", true);
    ASSERT_EQ(help.error, nullptr);
    // The map points into help.commands, so help must stay alive and unchanged while it is used.
    // If a name came twice, the later command would win.
    std::map<std::string, const ScriptCommand*> byName;
    for (const ScriptCommand& command : help.commands) byName[Utf16ToUtf8(command.name)] = &command;
    // An empty synopsis differs from nullptr: helpFunc4 must be present with help that has no
    // synopsis, while missingHelp must not be listed at all.
    const struct {
        const char* name;
        const char* synopsis;  // nullptr: no page
    } synopses[] = {
        {"helpFunc1", "A relatively useless function."},
        {"missingHelp", nullptr},
        {"helpFunc3", "A synopsis of helpFunc3."},
        {"helpFunc4", ""},
        {"helpFunc8", "Help on helpFunc8, not func8"},
        {"func8", nullptr},
        {"helpFunc9", "Help on helpFunc9, not func9"},
        {"helpFunc10", "Help on helpFunc10"},
        {"helpFunc11", "useless, sorry"},
        {"helpFunc12", "Adds a file name extension to a supplied name."},
    };
    for (const auto& c : synopses) {
        const auto found = byName.find(c.name);
        if (!c.synopsis) {
            EXPECT_EQ(found, byName.end()) << c.name;
            // There is no command to look at in this case, and the code below dereferences the
            // iterator.
            continue;
        }
        // ASSERT ends the test here, because the next line would otherwise dereference end().
        ASSERT_NE(found, byName.end()) << c.name;
        EXPECT_EQ(Utf16ToUtf8(found->second->help.synopsis), c.synopsis) << c.name;
    }
    // Parameter help written as comments: each description is "<name> help".
    const ScriptCommand& f11 = *byName.at("helpFunc11");
    ASSERT_EQ(f11.parameters.size(), 6u);
    for (const ScriptParameter& p : f11.parameters) {
        const std::string help = Utf16ToUtf8(p.help);
        const std::string name = Utf16ToUtf8(p.name);
        // substr stops at the end of a shorter text, so an empty description fails the comparison
        // instead of throwing.
        EXPECT_EQ(help.substr(0, name.size()), name) << help;
        EXPECT_NE(help.find("help"), std::string::npos) << help;
        // Catches a comment that says it is "not in help" being taken for a parameter's
        // description.
        EXPECT_EQ(help.find("not in help"), std::string::npos) << help;
    }
    // Examples: the prompt, the code up to a blank line, the remarks after it.
    const ScriptCommand& f12 = *byName.at("helpFunc12");
    ASSERT_EQ(f12.help.examples.size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(f12.help.examples[0].prompt), "PS>");
    EXPECT_EQ(Utf16ToUtf8(f12.help.examples[0].code), "helpFunc12 -Name foo");
    EXPECT_EQ(Utf16ToUtf8(f12.help.examples[0].remarks), "Adds .txt to foo");
    EXPECT_EQ(Utf16ToUtf8(f12.help.examples[1].prompt), "C:\\PS>");
    ASSERT_EQ(f12.parameters.size(), 5u);
    EXPECT_EQ(f12.parameters[3].position, -1);  // the switch
    // The quotes belong to the default's source text and are kept.
    EXPECT_EQ(Utf16ToUtf8(f12.parameters[1].defaultValue), "\"txt\"");
}

TEST(ScriptHelpTest, Tokenizer_UnclosedConstructsAreErrorsWithTheirLine) {
    struct Case {
        const char16_t* text;
        const char* error;  // nullptr: none
        int line;
    } cases[] = {
        {u"a\nb <# open\n\nc\n", "unclosed block comment", 2},
        {u"x\r\ny\r\n$s = @\"\r\ntext\r\n", "unclosed here-string", 3},
        {u"$s = @'\nno end '@ here\n'@\n<# #>", nullptr, 0},
        {u"'unclosed string runs to the end\n<#", nullptr, 0},
        {u"\"`\"<#\"", nullptr, 0},
    };
    // Strings nested a hundred thousand deep are read without exhausting the stack.
    String nested;
    // Each turn opens a string and a subexpression inside it, and none is ever closed. The
    // expected result is still no error, since unclosed plain strings are not reported.
    for (int i = 0; i < 100000; ++i) nested += u"\"$(";
    EXPECT_EQ(TokenizeScript(nested).error, nullptr);
    for (const Case& c : cases) {
        const ScriptTokens tokens = TokenizeScript(c.text);
        // A null error means none. Both sides turn it into "", so rows with and without an error
        // share one comparison.
        EXPECT_STREQ(tokens.error ? tokens.error : "", c.error ? c.error : "")
            << Utf16ToUtf8(c.text);
        EXPECT_EQ(tokens.errorLine, c.line) << Utf16ToUtf8(c.text);
    }
}

// Short names become .NET type names whatever their case, the namespace and outer blanks are
// dropped, and an array suffix stays. A generic argument is left as written: "List[string]", not
// "List[String]".
TEST(ScriptHelpTest, TypeNames_AsGetHelpNamesThem) {
    const struct {
        const char16_t* written;
        const char* name;
    } cases[] = {
        {u"string", "String"},
        {u"Int", "Int32"},
        {u"switch", "SwitchParameter"},
        {u"hashtable[]", "Hashtable[]"},
        {u"System.IO.FileInfo", "FileInfo"},
        {u"PSCredential", "PSCredential"},
        {u"System.Collections.Generic.List[string]", "List[string]"},
        {u" bool ", "Boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(HelpTypeName(c.written)), c.name);
}

// The manager's import: pages through the page builder, readable by the page reader, and
// the reasons for what gave none.
TEST(ScriptHelpTest, ImportScriptFile_PagesAndRemarks) {
    // Declared before the manager so that it is in place when the manager is built and, as locals
    // are destroyed in reverse order, is removed only after it.
    PrivateDataHome home;
    TempFolder folder;
    const fs::path file = folder.Path() / "Tools.psm1";
    // The bytes start with a UTF-8 byte order mark and use CRLF, so the import must cope with both
    // before the first comment. The last hex escape ends at "<", which is not a hex digit.
    WriteBytes(file,
               "\xEF\xBB\xBF<#\r\n.SYNOPSIS\r\nGets a <thing> & more.\r\n.PARAMETER Name\r\n"
               "The name.\r\n.LINK\r\nhttps://example.org/x\r\n#>\r\n"
               "function Get-Thing {\r\n[CmdletBinding(SupportsShouldProcess)]\r\n"
               "param([Parameter(Mandatory)][string]$Name, [switch]$All)\r\n}\r\n"
               "function Get-Forwarded {\r\n# .FORWARDHELPTARGETNAME Get-Help\r\n}\r\n"
               "function Get-External {\r\n# .EXTERNALHELP Missing-help.xml\r\n}\r\n"
               "function Get-NoHelp { }\r\n");
    CPowerShellHelpManager manager;
    // The import succeeds as soon as one page is made, even though two functions end up as
    // remarks.
    ASSERT_TRUE(manager.ImportScriptFile(WidePath(file), 0));
    const ImportResult& result = manager.LastImportResult();
    EXPECT_EQ(result.status, ImportStatus::Imported);
    // Of the four functions only Get-Thing gives a page. Two others give a remark each, and
    // Get-NoHelp gives neither.
    ASSERT_EQ(result.addedNames.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(result.addedNames[0]), "Get-Thing");
    ASSERT_EQ(result.remarks.size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(result.remarks[0]),
              "line 16: function Get-External: its help file Missing-help.xml is not there");
    EXPECT_EQ(Utf16ToUtf8(result.remarks[1]),
              "line 13: function Get-Forwarded: its help is that of Get-Help (forwarded)");

    const String page = manager.GetHelp(2, u"Get-Thing");
    EXPECT_EQ(Utf16ToUtf8(PageTitle(page)), "Get-Thing");
    // The page is HTML, but the reader returns plain text, so "<" and "&" come back as they were
    // written in the script.
    EXPECT_EQ(Utf16ToUtf8(PageSynopsis(page)), "Gets a <thing> & more.");
    const std::vector<PageParameter> rows = PageParameterRows(page);
    // Only Name and All are declared; SupportsShouldProcess adds the rows WhatIf and Confirm after
    // them.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Utf16ToUtf8(rows[0].name), "Name");
    EXPECT_EQ(Utf16ToUtf8(rows[0].valueType), "String");
    EXPECT_EQ(Utf16ToUtf8(rows[0].description), "The name.");
    EXPECT_EQ(Utf16ToUtf8(rows[0].required), "true");
    // No Position is written, so Name is numbered by order and, as the first parameter that is not
    // a switch, gets 1.
    EXPECT_EQ(Utf16ToUtf8(rows[0].position), "1");
    EXPECT_EQ(Utf16ToUtf8(rows[1].name), "All");
    EXPECT_EQ(Utf16ToUtf8(rows[2].name), "WhatIf");
    EXPECT_EQ(Utf16ToUtf8(rows[3].name), "Confirm");
    // The web address under .LINK becomes the page's online address.
    EXPECT_EQ(Utf16ToUtf8(PageOnlineAddress(page)), "https://example.org/x");
    const std::string syntax = Utf16ToUtf8(SectionContent(page, kSyntaxHeading));
    // SectionContent returns markup, so the angle brackets are still entities here. "[-Name]
    // <String>" has only the name in brackets: the value is mandatory, but it can be given by
    // position. Switches are optional and take no value.
    EXPECT_NE(syntax.find("Get-Thing [-Name] &lt;String&gt; [-All] [-WhatIf] [-Confirm]"),
              std::string::npos)
        << syntax;
}

TEST(ScriptHelpTest, ImportScriptFile_RefusesAFileItCannotRead) {
    PrivateDataHome home;
    TempFolder folder;
    const fs::path file = folder.Path() / "Broken.ps1";
    WriteBytes(file, "# .SYNOPSIS\n# S\nfunction F {}\n<# never closed\n");
    CPowerShellHelpManager manager;
    EXPECT_FALSE(manager.ImportScriptFile(WidePath(file), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::Malformed);
    EXPECT_STREQ(manager.LastImportResult().description, "unclosed block comment");
    EXPECT_EQ(manager.LastImportResult().line, 4);
    // This file was never written. The same manager is used again, so the status must now describe
    // this import and no longer the malformed one.
    EXPECT_FALSE(manager.ImportScriptFile(WidePath(folder.Path() / "none.ps1"), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::NotFound);
    // A script without help imports nothing and stores nothing.
    const fs::path plain = folder.Path() / "Plain.ps1";
    WriteBytes(plain, "function F { 'x' }\n");
    // Having no help is not a failure: the call returns true, and only the status tells it from an
    // import that added pages.
    EXPECT_TRUE(manager.ImportScriptFile(WidePath(plain), 0));
    EXPECT_EQ(manager.LastImportResult().status, ImportStatus::NoHelpItems);
    StringArray items;
    // The count covers the whole test, so it also shows that the refused Broken.ps1 left no entry
    // for F.
    EXPECT_EQ(manager.GetCmdLets(items), 0);
}

}  // namespace
}  // namespace pshelp
