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

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ModuleCommands, ManifestAndAliases_FillModulesAndOpenCommandsByAlias) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const std::string help = SamplesDir() + "/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml";
    ASSERT_EQ(Pshelp({"import", help}, home).status, 0);

    const std::string manifest = folder.Path("Larkspur.Inventory.psd1").string();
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
    EXPECT_TRUE(Contains(merged.out, "1 alias added, 0 already in the alias table")) << merged.out;
    const RunResult shown = Pshelp({"show", "gli"}, home);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(Contains(shown.out, "Get-LarkItem")) << shown.out;
    const RunResult defaults = Pshelp({"import-aliases"}, home);
    EXPECT_EQ(defaults.status, 0) << defaults.err;
    EXPECT_TRUE(Contains(Pshelp({"list", "aliases", "--raw"}, home).out, "gci -- Get-ChildItem\n"));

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
    struct Version {
        const char* folder;
        const char* noun;
    } versions[] = {{"Mod/1.9.0", "Old"}, {"Mod/2.10.0", "New"}, {"Mod/2.2", "Mid"}};
    for (const Version& v : versions) {
        const std::string at = modules + "/" + v.folder;
        WriteBytes(at + "/Mod.psd1", std::string("@{ CmdletsToExport = 'Get-") + v.noun + "' }");
        WriteBytes(at + "/en-US/Mod.dll-Help.xml", ReplaceAll(help, "-LarkItem", std::string("-") + v.noun + "Item"));
        WriteBytes(at + "/en-US/about_Mod.help.txt",
                   std::string("TOPIC\n    about_Mod\n\nSHORT DESCRIPTION\n    ") + v.noun + "\n");
    }
    WriteBytes(modules + "/Other/Other.psd1", "@{ FunctionsToExport = 'Invoke-Other' }");
    WriteBytes(modules + "/Other/Tests/settings.psd1", "@{ not = 'a manifest' }");

    const RunResult run = Pshelp({"import-tree", modules}, home);
    EXPECT_EQ(run.status, 0) << run.err;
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

}  // namespace
}  // namespace pshelp
