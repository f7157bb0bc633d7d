// module_commands_test.cpp: `pshelp import FILE.psd1` and `pshelp import-aliases` as a user
// runs them: what they report, and what list, module and show then find.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::RunResult;
using test_support::SamplesDir;
using test_support::TempFolder;
using test_support::WriteBytes;

// Runs pshelp on manifests, alias files, module folders and markdown pages written to a temporary
// folder, then reads the result back with list, module and show. The runs of a test mostly share
// one home folder, so their order matters: imports fill the catalog, the alias table and the
// module maps that later runs query. Much of the input is there to be left out, such as older
// versions, functions that are not exported and computed values, and the tests check that it stays
// out. Exact comparisons of output also fix the order of the entries.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ModuleCommands, ManifestAndAliases_FillModulesAndOpenCommandsByAlias) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const std::string help = SamplesDir() + "/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml";
    // Imported first so that Get-LarkItem has a page for the alias gli to open further down.
    ASSERT_EQ(Pshelp({"import", help}, home).status, 0);

    const std::string manifest = folder.Path("Larkspur.Inventory.psd1").string();
    // Mixes values that can be read as they stand with ones that cannot. The if expression would
    // have to be run, so FunctionsToExport is reported as computed and gives 0 functions. Of the
    // two aliases, gli counts and Lark* is listed as an unresolved wildcard.
    WriteBytes(manifest,
               "@{\n  ModuleVersion = '1.2'\n  CmdletsToExport = 'Get-LarkItem', 'Add-LarkItem'\n"
               "  FunctionsToExport = if ($PSEdition) { 'a' } else { 'b' }\n"
               "  AliasesToExport = @('gli', 'Lark*')\n}\n");
    const RunResult imported = Pshelp({"import", manifest}, home);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(Contains(imported.out, "module Larkspur.Inventory (2 cmdlets, 0 functions, 1 alias; "
                                       "computed, left out: FunctionsToExport; wildcards left "
                                       "unresolved: Lark*)"))
        << imported.out;
    EXPECT_EQ(Pshelp({"list", "modules", "--raw"}, home).out, "Larkspur.Inventory\n");
    EXPECT_TRUE(Contains(Pshelp({"module", "Larkspur.Inventory"}, home).out, "Add-LarkItem"));

    const std::string aliases = folder.Path("aliases.txt").string();
    WriteBytes(aliases, "gli Get-LarkItem\n");
    const RunResult merged = Pshelp({"import-aliases", aliases}, home);
    EXPECT_EQ(merged.status, 0) << merged.err;
    // The manifest already named gli, but without the command it stands for. The alias table
    // therefore gets it here, as 1 added and 0 already there.
    EXPECT_TRUE(Contains(merged.out, "1 alias added, 0 already in the alias table")) << merged.out;
    const RunResult shown = Pshelp({"show", "gli"}, home);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(Contains(shown.out, "Get-LarkItem")) << shown.out;
    // Without a file argument the command merges the default aliases. gci is then listed although
    // no page for Get-ChildItem was imported in this test.
    const RunResult defaults = Pshelp({"import-aliases"}, home);
    EXPECT_EQ(defaults.status, 0) << defaults.err;
    EXPECT_TRUE(Contains(Pshelp({"list", "aliases", "--raw"}, home).out, "gci -- Get-ChildItem\n"));

    // Each row gives the arguments of a run that must end with status 1 and a part of its error
    // text. The rows hold only paths, so empty.txt can be written after the table, as long as that
    // happens before the loop.
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } refused[] = {
        {{"import", folder.Path("none.psd1").string()}, "no such file"},
        {{"import-aliases", folder.Path("none.txt").string()}, "no such file"},
        {{"import-aliases", help}, "line 1 is no \"alias command\" line (nothing was merged)"},
        {{"import-aliases", folder.Path("empty.txt").string()}, "holds no \"alias command\" lines"},
    };
    WriteBytes(folder.Path("empty.txt").string(), "# nothing\n\n");
    WriteBytes(folder.Path("broken.psd1").string(), "@{\n  A = 'x'\n  B = @(\n}\n");
    for (const Case& c : refused) {
        // Adds the last argument, the path of the refused file, to failure messages, as the checks
        // in the loop are the same for every row.
        SCOPED_TRACE(c.args.back());
        const RunResult run = Pshelp(c.args, home);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, c.said)) << run.err;
    }
    const RunResult broken = Pshelp({"import", folder.Path("broken.psd1").string()}, home);
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(Contains(broken.err, "a broken module manifest: ")) << broken.err;
    EXPECT_TRUE(Contains(broken.err, " at line 4")) << broken.err;
}

// Works on its own copy, so the caller can reuse the text for several versions. The search goes on
// behind the inserted text, which keeps a replacement that contains the searched text from being
// replaced again without end. The searched text must not be empty, because an empty string is
// found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A modules folder as PowerShell lays it out: each module once, in its newest version (its
// help, about topics and manifest); a .psd1 that names no module folder is no manifest.
TEST(ModuleCommands, ImportTree_ModulesFolder_TakesEachModulesNewestVersion) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const std::string modules = folder.Path("Modules").string();
    const std::string help = test_support::ReadBytes(
        SamplesDir() + "/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml");
    // The versions are chosen so that comparing them as text gives the wrong answer: "2.2" sorts
    // after "2.10.0", but by number 10 is greater than 2, so 2.10.0 is the newest. The noun marks
    // the files of each version, and the output then shows which one was taken.
    struct Version {
        const char* folder;
        const char* noun;
    } versions[] = {{"Mod/1.9.0", "Old"}, {"Mod/2.10.0", "New"}, {"Mod/2.2", "Mid"}};
    for (const Version& v : versions) {
        const std::string at = modules + "/" + v.folder;
        WriteBytes(at + "/Mod.psd1", std::string("@{ CmdletsToExport = 'Get-") + v.noun + "' }");
        // Renames the sample's commands for this version, so Get-LarkItem becomes Get-OldItem,
        // Get-NewItem or Get-MidItem.
        WriteBytes(at + "/en-US/Mod.dll-Help.xml", ReplaceAll(help, "-LarkItem", std::string("-") + v.noun + "Item"));
        WriteBytes(at + "/en-US/about_Mod.help.txt",
                   std::string("TOPIC\n    about_Mod\n\nSHORT DESCRIPTION\n    ") + v.noun + "\n");
    }
    WriteBytes(modules + "/Other/Other.psd1", "@{ FunctionsToExport = 'Invoke-Other' }");
    // Its name matches neither its folder Tests nor the module folder Other, so it is not counted,
    // not even as a failed manifest.
    WriteBytes(modules + "/Other/Tests/settings.psd1", "@{ not = 'a manifest' }");

    const RunResult run = Pshelp({"import-tree", modules}, home);
    EXPECT_EQ(run.status, 0) << run.err;
    // Three versions of Mod are on disk, but the older two are missing from the totals as well.
    // The two manifests are those of Mod 2.10.0 and of Other.
    EXPECT_TRUE(Contains(run.out, "Imported 1 of 1 help files and 1 about folders, 2 of 2 module "
                                  "manifests in "))
        << run.out;
    EXPECT_EQ(Pshelp({"list", "modules", "--raw"}, home).out, "Mod\nOther\n");
    const std::string map = Pshelp({"module", "Mod"}, home).out;
    EXPECT_TRUE(Contains(map, "Get-New")) << map;
    const std::string commands = Pshelp({"list", "commands", "--raw"}, home).out;
    EXPECT_TRUE(Contains(commands, "Get-NewItem")) << commands;
    EXPECT_FALSE(Contains(commands, "Get-OldItem") || Contains(commands, "Get-MidItem")) << commands;
    EXPECT_TRUE(Contains(Pshelp({"list", "about", "--raw"}, home).out, "about_Mod: New"));
}

// An installed module: its newest version only; the scripts' functions that the manifest's
// wildcards export get pages (one without help too), the others none; the aliases its
// scripts set reach the alias table and its map, and `show` prints the module.
TEST(ModuleCommands, ImportTree_InstalledModule_ExportsDecideThePagesAndAliases) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const std::string modules = folder.Path("Modules").string();
    // This version exports everything, so Get-Old would get a page if the folder 1.0 were read.
    WriteBytes(modules + "/Tool/1.0/Tool.psd1", "@{ ModuleVersion = '1.0'; FunctionsToExport = '*' }");
    WriteBytes(modules + "/Tool/1.0/Tool.psm1", "<# .SYNOPSIS Old. #>\nfunction Get-Old { param() }\n");
    // ModuleVersion differs from the folder name 2.0 on purpose: show must print 2.0.1, the
    // manifest's value. The line break inside the description is expected to come out as a single
    // space.
    WriteBytes(modules + "/Tool/2.0/Tool.psd1",
               "@{\n  ModuleVersion = '2.0.1'\n  RootModule = 'Tool.psm1'\n"
               "  Description = 'Tools for\n  testing.'\n"
               "  FunctionsToExport = 'Get-*', 'Set-Thing'\n  AliasesToExport = 'g*', 's*'\n}\n");
    // Each function tests one rule. Get-Widget has help and an alias set by attribute, Get-Bare
    // and Set-Thing are exported without help, and Invoke-Hidden has help but fits neither Get-*
    // nor Set-Thing. Of the aliases set by command, st fits s*, while ih fits neither g* nor s*.
    WriteBytes(modules + "/Tool/2.0/Tool.psm1",
               ". $PSScriptRoot/Private/Helpers.ps1\n"
               "<#\n.SYNOPSIS\nGets a widget.\n#>\n"
               "function Get-Widget {\n  [CmdletBinding()]\n  [Alias('gw')]\n  param([string]$Name)\n}\n"
               "function Get-Bare {\n  param([int]$Count, [switch]$Force)\n}\n"
               "function Set-Thing { param($Value) }\n"
               "<#\n.SYNOPSIS\nNot exported.\n#>\nfunction Invoke-Hidden { param() }\n"
               "Set-Alias -Name st -Value Set-Thing\nNew-Alias ih Invoke-Hidden\n");
    // Loaded by the module script and documented, yet Format-Private gets no page because the
    // manifest does not export it.
    WriteBytes(modules + "/Tool/2.0/Private/Helpers.ps1",
               "<#\n.SYNOPSIS\nPrivate.\n#>\nfunction Format-Private { param() }\n");
    WriteBytes(modules + "/Tool/2.0/en-US/about_Tool.help.txt",
               "TOPIC\n    about_Tool\n\nSHORT DESCRIPTION\n    What Tool does\n");

    const RunResult run = Pshelp({"import-tree", modules}, home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "1 of 1 module manifests")) << run.out;
    // The order is that of the definitions in Tool.psm1, not the alphabet.
    EXPECT_EQ(Pshelp({"list", "commands", "--raw"}, home).out, "Get-Widget\nGet-Bare\nSet-Thing\n");
    EXPECT_EQ(Pshelp({"list", "aliases", "--raw"}, home).out,
              "gw -- Get-Widget\nst -- Set-Thing\n");
    // A function without help shows its syntax.
    const RunResult bare = Pshelp({"show", "Get-Bare"}, home);
    EXPECT_EQ(bare.status, 0) << bare.err;
    // The syntax is built from the param block alone: int is shown as Int32, Count may be given by
    // position, and the switch Force takes no value.
    EXPECT_TRUE(Contains(bare.out, "Get-Bare [[-Count] <Int32>] [-Force]")) << bare.out;
    EXPECT_TRUE(Contains(Pshelp({"show", "gw"}, home).out, "Gets a widget.")) ;
    for (const char* hidden : {"Invoke-Hidden", "Format-Private", "Get-Old"})
        EXPECT_EQ(Pshelp({"show", hidden}, home).status, 1) << hidden;

    const RunResult module = Pshelp({"show", "Tool"}, home);
    EXPECT_EQ(module.status, 0) << module.err;
    // The pointer to the about topic goes to standard error, which leaves standard output as
    // exactly the text compared below.
    EXPECT_TRUE(Contains(module.err, "pshelp show about_Tool")) << module.err;
    EXPECT_EQ(module.out,
              "MODULE\n    Tool\n\nVERSION\n    2.0.1\n\nDESCRIPTION\n    Tools for testing.\n\n"
              "COMMANDS\n    Get-Widget\n    Get-Bare\n    Set-Thing\n\n"
              "ALIASES\n    gw -- Get-Widget\n    st -- Set-Thing\n\n"
              "ABOUT TOPICS\n    about_Tool: What Tool does\n");
    // The map keeps the lists as hosts read them, the version and description before them.
    EXPECT_EQ(Pshelp({"module", "Tool"}, home).out,
              "[CmdLets]\n[Functions]\nGet-Widget\nGet-Bare\nSet-Thing\n[Aliases]\ngw\nst\n"
              "[Workflows]\n");

    // A script of the module that cannot be read fails the import, naming it and its line;
    // the rest of the module still comes in.
    WriteBytes(modules + "/Tool/2.0/Broken.ps1", "function Get-Broken {\n<#\n");
    const RunResult broken = Pshelp({"import-tree", modules, "--reset"}, home);
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(Contains(broken.err, "Broken.ps1 cannot be read to its end: unclosed block "
                                     "comment from line 2; the rest of the module was imported"))
        << broken.err;
    EXPECT_EQ(Pshelp({"show", "Get-Bare"}, home).status, 0);

    // The same manifest on its own, without the module's files: wildcards stay unresolved.
    const std::string alone = folder.Path("alone/Tool.psd1").string();
    // The folder has to exist first, since copy_file does not create it.
    fs::create_directories(folder.Path("alone"));
    fs::copy_file(modules + "/Tool/2.0/Tool.psd1", alone);
    // Uses a second home, so nothing from the earlier imports can help. Set-Thing is the one
    // export written without a wildcard, hence 1 function, and the three patterns have no scripts
    // to be matched against.
    const RunResult bareManifest = Pshelp({"import", alone}, folder.Path("home2").string());
    EXPECT_EQ(bareManifest.status, 0) << bareManifest.err;
    EXPECT_TRUE(Contains(bareManifest.out, "module Tool (0 cmdlets, 1 function, 0 aliases; "
                                           "wildcards left unresolved: Get-*, g*, s*)"))
        << bareManifest.out;
}

// The aliases of a command page, in each form its front matter and its ALIASES section
// write them, reach the alias table and the map of the module the page names.
TEST(ModuleCommands, MarkdownAliases_ReachTheAliasTableAndTheModuleMap) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    // Each page writes its aliases in another form: a YAML list, a bracketed list, a
    // comma-separated line and bullets in the ALIASES section.
    struct Page {
        const char* name;
        const char* front;  // the aliases' lines of the front matter
        const char* section;  // an ALIASES section, or ""
    } pages[] = {
        {"Get-Alpha", "aliases:\n- ga\n- gal\n", ""},
        {"Get-Beta", "aliases: [gb, gbe]\n", ""},
        {"Get-Gamma", "aliases: gg, ggm\n", ""},
        {"Get-Delta", "", "## ALIASES\n\nThis cmdlet has the following aliases:\n\n- gd\n\n"},
    };
    std::vector<std::string> args = {"import"};
    for (const Page& page : pages) {
        const std::string path = folder.Path(std::string(page.name) + ".md").string();
        // The alias lines go between the module name and the schema, inside the front matter, so
        // each must end with its own newline. An empty string leaves the front matter without
        // aliases.
        WriteBytes(path, std::string("---\nexternal help file: Mark-help.xml\nModule Name: Mark\n") +
                             page.front + "schema: 2.0.0\n---\n\n# " + page.name +
                             "\n\n## SYNOPSIS\nDoes " + page.name + ".\n\n" + page.section);
        args.push_back(path);
    }
    const RunResult run = Pshelp(args, home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pshelp({"list", "aliases", "--raw"}, home).out,
              "ga -- Get-Alpha\ngal -- Get-Alpha\ngb -- Get-Beta\ngbe -- Get-Beta\n"
              "gg -- Get-Gamma\nggm -- Get-Gamma\ngd -- Get-Delta\n");
    // No manifest is imported here. The map is filled from the pages alone, with their commands
    // under CmdLets and the aliases in the order of the pages.
    EXPECT_EQ(Pshelp({"module", "Mark"}, home).out,
              "[CmdLets]\nGet-Alpha\nGet-Beta\nGet-Gamma\nGet-Delta\n[Functions]\n"
              "[Aliases]\nga\ngal\ngb\ngbe\ngg\nggm\ngd\n[Workflows]\n");
    // Imported again, nothing is added twice.
    EXPECT_EQ(Pshelp(args, home).status, 0);
    // Two aliases from each of the first three pages and one from the last make 7. A second copy
    // of an alias would raise the number.
    EXPECT_EQ(Pshelp({"list", "aliases", "--raw"}, home).OutLines().size(), 7u);
}

}  // namespace
}  // namespace pshelp
