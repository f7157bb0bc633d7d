// script_aliases_test.cpp: the functions, aliases and exports read from a script's text, and
// a manifest's export lists resolved against a module's contents.
#include "import/script_aliases.h"

#include <gtest/gtest.h>

#include <string>

#include "import/module_contents.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

// The readers take UTF-16 text, while the tables are written as plain narrow literals.
String U(const char* text) { return text::Utf8ToUtf16(text); }

// "alias=command" for each alias found, joined by blanks.
std::string AliasesOf(const ScriptDefinitions& found) {
    std::string out;
    for (const ScriptAlias& alias : found.aliases) {
        out += (out.empty() ? "" : " ") + text::Utf16ToUtf8(alias.alias) + "=" +
               text::Utf16ToUtf8(alias.command);
    }
    return out;
}

// A blank is a clear separator here because no name in these tests contains one. An empty list
// gives "".
std::string Joined(const StringArray& names) {
    std::string out;
    for (const String& name : names) out += (out.empty() ? "" : " ") + text::Utf16ToUtf8(name);
    return out;
}

// An alias counts only if its name and command can be read from the text without running it, and
// if the definition would run when the script is loaded. So the same Set-Alias is found inside an
// if block but not inside a function's body. Parameters may come in any order, be shortened (-N,
// -Va), be joined by a colon or be left out in favour of position.
TEST(ScriptAliases, AliasDefinitions_TableOfForms) {
    struct Case {
        const char* script;
        const char* aliases;
    } cases[] = {
        {"Set-Alias -Name gw -Value Get-Widget\n", "gw=Get-Widget"},
        {"Set-Alias -Value Get-Widget -Name 'gw'\n", "gw=Get-Widget"},
        {"New-Alias gw Get-Widget -Force\n", "gw=Get-Widget"},
        {"sal -N gw -Va Get-Widget; nal -Scope Global gx \"Get-X\"\n", "gw=Get-Widget gx=Get-X"},
        {"Set-Alias -Name:gw -Value:Get-Widget -Description 'a widget' -PassThru\n",
         "gw=Get-Widget"},
        {"New-Alias -Name gw `\n  -Value Get-Widget\n", "gw=Get-Widget"},
        // Only running the script gives these.
        {"Set-Alias -Name $name -Value Get-Widget\n", ""},
        {"Set-Alias gw \"Get-$noun\"\n", ""},
        {"Set-Alias -Name gw\n", ""},
        // Inside a function's body it runs only when the function is called.
        {"function Init { Set-Alias gw Get-Widget }\n", ""},
        // In strings and comments it is no command.
        {"# Set-Alias gw Get-Widget\n$t = 'Set-Alias gw Get-Widget'\n", ""},
        {"if ($x) { Set-Alias gw Get-Widget }\n", "gw=Get-Widget"},
        {"function Get-Widget {\n  [CmdletBinding()]\n  [Alias('gw', \"gwi\")]\n  "
         "param($Name)\n}\n",
         "gw=Get-Widget gwi=Get-Widget"},
        {"function global:Get-Widget { [Alias('gw')] param() }\n", "gw=Get-Widget"},
        // Without param() the brackets are an expression, not attributes.
        {"function Get-Widget { [Alias('gw')] }\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The order matters too: aliases are expected as they appear in the script, so "sal ...
        // gw; nal ... gx" gives gw before gx.
        EXPECT_EQ(AliasesOf(ReadScriptDefinitions(U(c.script))), c.aliases);
    }
}

TEST(ScriptAliases, FunctionsAndExports) {
    // A filter counts as a function, and the "script:" scope is dropped from the name. The
    // function inside the quoted string must not be found. The alias list runs over several lines
    // within @().
    const ScriptDefinitions found = ReadScriptDefinitions(
        U("function Get-A { param() }\nfilter Get-B { $_ }\nfunction script:Set-C($x) { }\n"
          "$s = 'function Get-D { }'\n"
          "Export-ModuleMember -Function Get-*, 'Set-C' -Alias @(\n  'ga',\n  'gb'\n)\n"));
    EXPECT_EQ(Joined(found.functions), "Get-A Get-B Set-C");
    // The flags say that a list was given at all, which the name lists alone could not show if
    // they were empty.
    EXPECT_TRUE(found.exportsFunctions);
    EXPECT_TRUE(found.exportsAliases);
    EXPECT_FALSE(found.computedExports);
    // The wildcard stays as written, though Get-A and Get-B are known here: expanding it is left
    // to ResolveModuleExports.
    EXPECT_EQ(Joined(found.exportedFunctions), "Get-* Set-C");
    EXPECT_EQ(Joined(found.exportedAliases), "ga gb");

    const ScriptDefinitions computed =
        ReadScriptDefinitions(U("Export-ModuleMember -Function $Public.BaseName\n"));
    // An argument that needs running still counts as an export list. Both flags must be set, so
    // that a caller knows functions are restricted but the names cannot be read.
    EXPECT_TRUE(computed.exportsFunctions);
    EXPECT_TRUE(computed.computedExports);
    // Names given without a parameter are taken as functions.
    const ScriptDefinitions positional =
        ReadScriptDefinitions(U("Export-ModuleMember Get-A, Get-B\n"));
    EXPECT_EQ(Joined(positional.exportedFunctions), "Get-A Get-B");
}

// Export lists resolved: plain names as listed, wildcards against what the module defines
// when its files are there, left unresolved when they are not.
TEST(ScriptAliases, ResolveModuleExports_TableOfLists) {
    ModuleContents contents;
    contents.found = true;
    // Listed in an order that is not alphabetical, since names matched by a wildcard are expected
    // in the order of this list.
    contents.functions = {U("Get-Widget"), U("Get-Bare"), U("Set-Thing"), U("Hidden")};
    contents.aliases = {{U("gw"), U("Get-Widget"), 1}, {U("st"), U("Set-Thing"), 2}};
    // Get-Widget is also a function above, so only Invoke-Compiled, known from help alone, is
    // expected among the cmdlets when the manifest has no CmdletsToExport.
    contents.helpCommands = {U("Get-Widget"), U("Invoke-Compiled")};
    // Copied once the contents are complete, then given a script's own export lists. These narrow
    // what the manifest's '*' can reach: Set-Thing, Hidden and the alias st drop out.
    ModuleContents narrowed = contents;
    narrowed.exportsFunctions = narrowed.exportsAliases = true;
    narrowed.exportedFunctions = {U("Get-*")};
    narrowed.exportedAliases = {U("gw")};

    struct Case {
        const char* manifest;
        // Null stands for a module whose files are not there. Otherwise it points at one of the
        // two locals above, which outlive the table.
        const ModuleContents* contents;
        const char* cmdlets;
        const char* functions;
        const char* aliases;
        // Wildcards that could not be expanded for lack of contents, functions before aliases:
        // "Get-* g*". With contents, a wildcard that matches nothing, such as 'X-*', simply gives
        // no names and is not listed here.
        const char* unresolved;
    } cases[] = {
        {"@{ FunctionsToExport = 'Get-*'; AliasesToExport = '*' }", &contents, "Invoke-Compiled",
         "Get-Widget Get-Bare", "gw st", ""},
        {"@{ FunctionsToExport = 'Set-Thing', 'Get-Missing'; AliasesToExport = @() }", &contents,
         "Invoke-Compiled", "Set-Thing Get-Missing", "", ""},
        {"@{ FunctionsToExport = $null; CmdletsToExport = 'X-*' }", &contents, "",
         "Get-Widget Get-Bare Set-Thing Hidden", "gw st", ""},
        {"@{ FunctionsToExport = '*'; AliasesToExport = '*' }", &narrowed, "Invoke-Compiled",
         "Get-Widget Get-Bare", "gw", ""},
        {"@{ FunctionsToExport = 'Get-*', 'Set-Thing'; AliasesToExport = 'g*' }", nullptr, "",
         "Set-Thing", "", "Get-* g*"},
        {"@{ ModuleVersion = '1.0' }", nullptr, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        ModuleManifest manifest;
        // Stops the test if the manifest text itself is not read, as the export lists would then
        // say nothing about the resolving.
        ASSERT_EQ(ParseModuleManifest(U(c.manifest), manifest), ManifestStatus::Read);
        const ModuleExports exports = ResolveModuleExports(manifest, c.contents);
        EXPECT_EQ(Joined(exports.cmdLets), c.cmdlets);
        // A plain name is kept even if the contents do not define it, as with Get-Missing. A $null
        // list acts like an absent one and gives all four functions, whereas the empty @() for
        // aliases gives none.
        EXPECT_EQ(Joined(exports.functions), c.functions);
        EXPECT_EQ(Joined(exports.aliases), c.aliases);
        EXPECT_EQ(Joined(exports.unresolved), c.unresolved);
    }
}

}  // namespace
}  // namespace pshelp
