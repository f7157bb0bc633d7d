// module_store_test.cpp: the module map files and the alias table the engine writes: their
// formats read back, the alias table kept in its encoding with every line of others, and the
// imports of a manifest and of alias lines through the manager.
#include <gtest/gtest.h>

#include "engine/store/alias_table.h"
#include "engine/store/module_map_file.h"
#include "engine_test_util.h"
#include "pshelp/ImportResult.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::ReadBytes;
using test_support::Utf8;
using test_support::Wide;

// Gives the UTF-16LE bytes of an ASCII text behind the mark FF FE, so "x" becomes FF FE 78 00. It
// must be given ASCII only, since each char becomes one code unit.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    // The braces build a two-character string, the char and a zero byte; with parentheses the char
    // would be taken as a repeat count.
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

class ModuleStore : public EngineTest {
  protected:
    // Compares raw bytes rather than parsed lines, so a changed encoding, mark or line end shows
    // up.
    std::string Table() { return ReadBytes(m_Store / "Alias.table"); }
    std::filesystem::path Manifest(const std::string& name, const std::string& text) {
        // The "../" puts the manifest beside the content root, not among the files of the store.
        return Put("../" + name + ".psd1", text);
    }
    StringArray Aliases() {
        StringArray items;
        m_Manager->GetAliasItems(items);
        return items;
    }
};

TEST_F(ModuleStore, ModuleMapFile_WrittenWhole_ReadsBack) {
    ModuleMapLists lists;
    lists.cmdLets = {u"Get-A", u"Set-A"};
    lists.functions = {u"Invoke-B"};
    lists.aliases = {u"ga", u"[bad]", u""};  // names the reader cannot hold are left out
    ASSERT_TRUE(WriteModuleMapFile(StorePath("Mod.map"), lists));
    // All four headings are written, even for the empty workflow list. A line "[bad]" would look
    // like a heading itself and an empty name like a blank line, so only ga remains under
    // [Aliases].
    EXPECT_EQ(ReadBytes(m_Store / "Mod.map"),
              "[CmdLets]\r\nGet-A\r\nSet-A\r\n[Functions]\r\nInvoke-B\r\n[Aliases]\r\nga\r\n"
              "[Workflows]\r\n");
    ModuleMapLists read;
    ReadModuleMapFile(StorePath("Mod.map"), read);
    EXPECT_EQ(read.cmdLets, lists.cmdLets);
    EXPECT_EQ(read.functions, lists.functions);
    EXPECT_EQ(read.aliases, StringArray{u"ga"});
    EXPECT_TRUE(read.workflows.empty());
}

// The table is written back byte for byte in its encoding, line ends and final line end, with
// the new lines after the old ones.
TEST_F(ModuleStore, AliasTable_KeepsEncodingAndLines) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"no table: UTF-8, CR LF", "", "gci Get-ChildItem"},
        {"UTF-8, LF", "ls Get-ChildItem\n", "ls Get-ChildItem\ngci Get-ChildItem\n"},
        {"no final line end", "x Get-X   ", "x Get-X   \r\ngci Get-ChildItem"},
        {"empty lines kept", "\r\nx Get-X\r\n\r\n", "\r\nx Get-X\r\n\r\ngci Get-ChildItem\r\n"},
        {"UTF-16LE with mark", Utf16Le("x Get-X\r\n"), Utf16Le("x Get-X\r\ngci Get-ChildItem\r\n")},
        {"held already, in another case", "GCI Get-Other\r\n", "GCI Get-Other\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store folder, so the table of the case before must go first. An
        // empty `before` then means that no file exists, and the read still has to succeed.
        std::filesystem::remove(m_Store / "Alias.table");
        if (!c.before.empty()) Put("PowerShell/Alias.table", c.before);
        AliasTable table;
        ASSERT_TRUE(ReadAliasTable(StorePath("Alias.table"), table));
        // The alias is looked for without regard to case and its command is not compared: "GCI
        // Get-Other" already holds gci, so nothing is added.
        MergeAliasLines(table, {{u"gci", u"Get-ChildItem"}});
        ASSERT_TRUE(WriteAliasTable(StorePath("Alias.table"), table));
        // The added line takes over how the old text ended. "x Get-X   " has no final line end, so
        // CR LF goes in between, gci gets none after it, and the trailing blanks stay.
        EXPECT_EQ(Table(), c.after);
    }
}

// A module's own lines (its map's aliases pointing at its commands) are replaced or dropped;
// every other line stays.
TEST_F(ModuleStore, MergeModuleAliases_ReplacesOnlyTheModulesOwnLines) {
    struct Case {
        const char* what;
        StringArray current;
        std::vector<AliasDefinition> defined;
        const char* lines;  // the table after, joined by '|'
    } cases[] = {
        {"redefined: replaced", {u"ga"}, {{u"ga", u"Get-B"}}, "other Get-A|gx Get-X|ga Get-B"},
        {"listed without a command: kept", {u"ga"}, {}, "ga Get-A|other Get-A|gx Get-X"},
        {"no longer listed: dropped", {}, {}, "other Get-A|gx Get-X"},
        {"a new alias: appended", {u"ga", u"gn"}, {{u"gn", u"Get-A"}},
         "ga Get-A|other Get-A|gx Get-X|gn Get-A"},
        {"another's alias: that line stays", {u"gx"}, {{u"gx", u"Get-A"}},
         "other Get-A|gx Get-X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AliasTable table;
        table.lines = {u"ga Get-A", u"other Get-A", u"gx Get-X"};
        // The old map has alias ga and command Get-A, so only "ga Get-A" is the module's own line;
        // "other Get-A" names its command through an alias it does not list. A redefined ga loses
        // its old line and is appended last as "ga Get-B", while in the last case gx keeps Get-X
        // because that line is not the module's.
        MergeModuleAliases(table, {u"ga"}, {u"Get-A"}, c.current, c.defined);
        std::string joined;
        for (const String& line : table.lines) joined += (joined.empty() ? "" : "|") + Utf8(line);
        EXPECT_EQ(joined, c.lines);
    }
}

TEST_F(ModuleStore, ImportModuleManifest_WritesTheMap_AndReplacesItOnReimport) {
    const std::filesystem::path manifest = Manifest(
        "Mod", "@{ ModuleVersion = '1.0'\nCmdletsToExport = 'Get-A', 'Set-A'\n"
               "FunctionsToExport = @('Invoke-B', 'Get-*')\nAliasesToExport = 'ga'\n"
               "HelpInfoURI = if ($x) { 'a' } }");
    ASSERT_TRUE(m_Manager->ImportModuleManifest(test_support::WidePath(manifest)));
    const ImportResult& result = m_Manager->LastImportResult();
    EXPECT_EQ(Utf8(result.module), "Mod");
    // An `if` expression is not evaluated: its key is reported and the import still succeeds.
    EXPECT_EQ(result.computedKeys, StringArray{u"HelpInfoURI"});
    // A wildcard names no single command, so Get-* is reported here and is absent from the map's
    // functions below.
    EXPECT_EQ(result.unresolvedNames, StringArray{u"Get-*"});
    const CModuleMap* map = m_Manager->GetModuleMap(u"Mod");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_CmdLets, (StringArray{u"Get-A", u"Set-A"}));
    EXPECT_EQ(map->m_Functions, StringArray{u"Invoke-B"});
    EXPECT_EQ(map->m_Aliases, StringArray{u"ga"});

    // A map stored in another case is the module's map: one file per module.
    std::filesystem::rename(m_Store / "Mod.map", m_Store / "MOD.map");
    // Written before the second import, which tells the module's own lines by the map stored so
    // far: ga and Get-A are both in it, Get-Other is not.
    Put("PowerShell/Alias.table", "ga Get-A\r\nkeep Get-Other\r\n");
    // Overwrites the same path, so `manifest` still names the file; this text has no
    // AliasesToExport.
    Manifest("Mod", "@{ CmdletsToExport = 'Get-A' }");
    ASSERT_TRUE(m_Manager->ImportModuleManifest(test_support::WidePath(manifest)));
    StringArray modules;
    m_Manager->GetModules(modules);
    ASSERT_EQ(modules.size(), 1u);
#if defined(_WIN32)
    // Windows may keep either spelling of a name that differs only in case.
    EXPECT_TRUE(modules[0] == u"MOD" || modules[0] == u"Mod") << Utf8(modules[0]);
#else
    EXPECT_EQ(modules[0], u"MOD");
#endif
    // Looks the map up by the listed spelling, which may be either one. Set-A is gone, so the new
    // lists replace the old ones instead of adding to them.
    EXPECT_EQ(m_Manager->GetModuleMap(modules[0])->m_CmdLets, StringArray{u"Get-A"});
    // The module no longer has ga: its line goes, the others stay.
    EXPECT_EQ(Table(), "keep Get-Other\r\n");
}

TEST_F(ModuleStore, ImportModuleManifest_RefusesWhatIsNoManifest) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file
        ImportStatus status;
        int line;
    } cases[] = {
        {"missing", "", ImportStatus::NotFound, 0},
        {"no hashtable", "$x = 1", ImportStatus::NoHashtable, 0},
        {"broken", "@{\nA = 'x'\nB = \n}", ImportStatus::Malformed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path path = m_Root / "x.psd1";
        // Clears the file of the case before, so that the missing case really finds none.
        std::filesystem::remove(path);
        if (!c.text.empty()) path = Put("x.psd1", c.text);
        EXPECT_FALSE(m_Manager->ImportModuleManifest(test_support::WidePath(path)));
        EXPECT_EQ(m_Manager->LastImportResult().status, c.status);
        EXPECT_EQ(m_Manager->LastImportResult().line, c.line);
        // A refused import must leave no map behind under the manifest's name.
        EXPECT_FALSE(std::filesystem::exists(m_Store / "x.map"));
    }
}

TEST_F(ModuleStore, ImportAliases_DefaultsThenFile_KeepWhatTheTableHolds) {
    Put("PowerShell/Alias.table", "gci My-Own");
    // An empty path imports the built-in default aliases instead of a file.
    ASSERT_TRUE(m_Manager->ImportAliases(u""));
    // Held as a copy, since the next import sets a new result.
    const ImportResult defaults = m_Manager->LastImportResult();
    // The one alias kept is gci: the table already gives it My-Own, which wins over the default.
    EXPECT_EQ(defaults.aliasesKept, 1);
    EXPECT_GT(defaults.aliasesAdded, 100);
    const StringArray items = Aliases();
    // The line that was there before stays first, as new ones go after it.
    EXPECT_EQ(items.front(), u"gci -- My-Own");
    for (const char* alias : {"ls -- Get-ChildItem", "% -- ForEach-Object", "? -- Where-Object",
                              "cd -- Set-Location", "dir -- Get-ChildItem"}) {
        EXPECT_NE(std::find(items.begin(), items.end(), Wide(alias)), items.end()) << alias;
    }

    // The comment and the blank line are skipped and the extra blanks around zz's words dropped.
    // Only zz is added; ls came in with the defaults, so it counts as kept and does not change to
    // Other.
    const std::filesystem::path file =
        Put("mine.txt", "# my aliases\r\n\r\nzz  Get-Zed \r\nls Other\r\n");
    ASSERT_TRUE(m_Manager->ImportAliases(test_support::WidePath(file)));
    EXPECT_EQ(m_Manager->LastImportResult().aliasesAdded, 1);
    EXPECT_EQ(m_Manager->LastImportResult().aliasesKept, 1);
    EXPECT_EQ(Aliases().back(), u"zz -- Get-Zed");

    // One line that is not "alias command" refuses the file: nothing is merged.
    const std::string table = Table();
    // Each text has a good first line, so an unchanged table proves that the whole file is checked
    // before anything is merged. The markup line splits into two words and is refused all the
    // same, so counting words is not enough.
    for (const char* bad : {"ok Get-Ok\r\n<helpItems schema=\"maml\">\r\n", "ok Get-Ok\nalone\n",
                            "ok Get-Ok\nthree words here\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m_Manager->ImportAliases(test_support::WidePath(Put("bad.txt", bad))));
        EXPECT_EQ(m_Manager->LastImportResult().status, ImportStatus::NoAliasLine);
        EXPECT_EQ(m_Manager->LastImportResult().line, 2);
        EXPECT_EQ(Table(), table);
    }

    // A file that does not exist has a status of its own, apart from one whose lines are refused.
    EXPECT_FALSE(m_Manager->ImportAliases(RootPath("none.txt")));
    EXPECT_EQ(m_Manager->LastImportResult().status, ImportStatus::NotFound);
}

}  // namespace
}  // namespace pshelp
