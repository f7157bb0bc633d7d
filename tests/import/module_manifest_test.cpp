// module_manifest_test.cpp: the static manifest reader: the data language's syntax case by
// case, and every real manifest of the shared formats folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "import/module_manifest.h"
#include "support/bytes.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::Utf8;
using test_support::Wide;
namespace fs = std::filesystem;

using Kind = ManifestValue::Kind;

// Puts a bar before a name only once the text is non-empty, so 'A', 'B', 'C' gives "A|B|C" and an
// empty list gives "". Names keep their order, so the comparisons below check order as well as
// content.
std::string Joined(const StringArray& names) {
    std::string text;
    for (const String& name : names) text += (text.empty() ? "" : "|") + Utf8(name);
    return text;
}

// Drops the returned status: the callers read it, with the error text and line, from the manifest
// itself. The file reader is tested separately further down, so these tests need no file on disk.
ModuleManifest Parse(const std::string& text) {
    ModuleManifest manifest;
    ParseModuleManifest(Wide(text), manifest);
    return manifest;
}

// Each row differs only in how the value is written, so a failure points at one syntax form.
// Values that only running PowerShell could give must come out as Computed with no names, and must
// not make the whole manifest fail.
TEST(ModuleManifest, ListsAndStrings_AreReadAsWritten) {
    struct Case {
        const char* what;
        const char* manifest;
        // Needed beside the names, because a Text 'A' and a one-name List both join to "A", and
        // '', @(), $null, $TRUE and an absent key all join to "". Only the kind tells these apart.
        Kind kind;
        const char* names;  // FunctionsToExport's names, joined by '|'
    } cases[] = {
        {"single quotes, '' inside", "@{ FunctionsToExport = 'It''s' }", Kind::Text, "It's"},
        {"double quotes, escapes", "@{ FunctionsToExport = \"a`tb\"\"c\" }", Kind::Text, "a\tb\"c"},
        {"@() over lines", "@{\nFunctionsToExport = @(\n  'A'\n  'B', 'C'\n)\n}", Kind::List, "A|B|C"},
        {"no @(), trailing commas", "@{\nFunctionsToExport = 'A',\n  'B',\n  'C'\nX = 1\n}", Kind::List,
         "A|B|C"},
        {"comma before )", "@{ FunctionsToExport = @('A', 'B',\n) }", Kind::List, "A|B"},
        {"'' is no name", "@{ FunctionsToExport = '' }", Kind::Text, ""},
        {"empty @()", "@{ FunctionsToExport = @() }", Kind::List, ""},
        {"$null", "@{ FunctionsToExport = $null }", Kind::Null, ""},
        {"$TRUE", "@{ FunctionsToExport = $TRUE }", Kind::Boolean, ""},
        {"lower-case key", "@{ functionstoexport = 'A' }", Kind::Text, "A"},
        {"quoted key", "@{ 'FunctionsToExport' = 'A' }", Kind::Text, "A"},
        {"one line with ;", "@{ ModuleVersion = '1.0'; FunctionsToExport = 'A'; X = 'y' }", Kind::Text, "A"},
        {"here-string", "@{ FunctionsToExport = @'\nA\n'@\n}", Kind::Text, "A"},
        {"key names in comments and here-strings",
         "@{\n# FunctionsToExport = 'Wrong'\n<# FunctionsToExport = 'Wrong' #>\n"
         "Description = @\"\nFunctionsToExport = 'Wrong'\n\"@\nFunctionsToExport = 'Right'\n}",
         Kind::Text, "Right"},
        {"key given twice: the first", "@{ FunctionsToExport = 'A'\nFunctionsToExport = 'B' }", Kind::Text, "A"},
        {"backtick continues the line", "@{ FunctionsToExport = 'A', `\n 'B' }", Kind::List, "A|B"},
        {"nested table", "@{ PrivateData = @{ PSData = @{ Tags = @('x') } }\nFunctionsToExport = 'A' }",
         Kind::Text, "A"},
        {"unquoted number", "@{ FunctionsToExport = 2 }", Kind::Text, "2"},
        {"a variable", "@{ FunctionsToExport = $names }", Kind::Computed, ""},
        {"an expanding string", "@{ FunctionsToExport = \"Get-$noun\" }", Kind::Computed, ""},
        {"an operator", "@{ FunctionsToExport = 'Get-' + 'X' }", Kind::Computed, ""},
        {"a command in @()", "@{ FunctionsToExport = @(Get-Names) }", Kind::Computed, ""},
        {"if/else over lines",
         "@{\nFunctionsToExport = if ($x) {\n 'A'\n}\nelse {\n 'B'\n}\nAuthor = 'me'\n}", Kind::Computed, ""},
        {"absent", "@{ Author = 'me' }", Kind::Absent, ""},
    };
    for (const Case& c : cases) {
        // The trace adds the row's description to a failure message, which otherwise would show
        // only values from inside the loop.
        SCOPED_TRACE(c.what);
        const ModuleManifest manifest = Parse(c.manifest);
        // ASSERT leaves the test at the first manifest that is not read, since the checks below
        // mean nothing without a parsed value. The error and line are printed only on failure.
        ASSERT_EQ(manifest.status, ManifestStatus::Read) << manifest.error << " line " << manifest.line;
        EXPECT_EQ(manifest.functionsToExport.kind, c.kind);
        EXPECT_EQ(Joined(manifest.functionsToExport.Names()), c.names);
        // A computed value has two effects that must agree: the key's kind is Computed and the key
        // is listed in computedKeys. For the other kinds the list must be empty, so a plain value
        // reported as computed fails here too.
        const bool computed = c.kind == Kind::Computed;
        EXPECT_EQ(Joined(manifest.computedKeys), computed ? "FunctionsToExport" : "");
    }
    // A value after a computed one is read again.
    const ModuleManifest manifest =
        Parse("@{\nFunctionsToExport = if ($x) {\n 'A'\n} else { 'B' }\nAuthor = 'me'\n}");
    // Reading Author shows that the reader found the true end of the if/else. Had it stopped at
    // the first line break or the first closing brace, the rest of the expression would have been
    // taken for the next key.
    EXPECT_EQ(Utf8(manifest.author.Text()), "me");
    // The source of a computed value is kept as written, from "if" to the last closing brace,
    // inner line breaks included. The line break that ends the value is not part of it.
    EXPECT_EQ(Utf8(manifest.functionsToExport.computed), "if ($x) {\n 'A'\n} else { 'B' }");
}

// Separates text without any table (NoHashtable) from a table that starts but breaks the syntax
// (Malformed). A second table after the first is Malformed as well: nothing but the one table may
// stand in the text.
TEST(ModuleManifest, BrokenManifests_AreRefusedWithTheLine) {
    struct Case {
        const char* manifest;
        ManifestStatus status;
        int line;
    } cases[] = {
        {"$x = 'no table'", ManifestStatus::NoHashtable, 0},
        {"", ManifestStatus::NoHashtable, 0},
        {"# only a comment\n", ManifestStatus::NoHashtable, 0},
        {"@{\nA = 'x'\n", ManifestStatus::Malformed, 3},
        {"@{\nA = 'x\n}", ManifestStatus::Malformed, 3},
        {"@{\nA 'x'\n}", ManifestStatus::Malformed, 2},
        {"@{\nA =\n}", ManifestStatus::Malformed, 3},
        {"@{ A = @('x' }", ManifestStatus::Malformed, 1},
        {"@{ A = 1 }\n@{ B = 2 }", ManifestStatus::Malformed, 2},
        {"@{ A = @'\nnever closed\n}", ManifestStatus::Malformed, 3},
        {"@{ <# never closed\n}", ManifestStatus::Malformed, 1},
    };
    for (const Case& c : cases) {
        // The manifest text itself names the row here, as this table has no description column.
        SCOPED_TRACE(c.manifest);
        const ModuleManifest manifest = Parse(c.manifest);
        // EXPECT rather than ASSERT, so a wrong status does not hide the line check or the rows
        // that follow.
        EXPECT_EQ(manifest.status, c.status);
        EXPECT_EQ(manifest.line, c.line) << manifest.error;
    }
}

TEST(ModuleManifest, Fields_RootModuleFallsBackOnModuleToProcess) {
    // ModuleToProcess stands here without RootModule, and NestedModules mixes a plain string with
    // a table entry. The line breaks separate the keys, and the last value is followed directly by
    // the closing brace.
    const ModuleManifest manifest = Parse(
        "@{ModuleToProcess='old.psm1'\nNestedModules=@('a.psm1', @{ModuleName='b'; ModuleVersion='1.0'})\n"
        "ModuleVersion='2.1'\nGUID='g'\nAuthor='au'\nCompanyName='co'\nDescription='de'\n"
        "CmdletsToExport='C'\nAliasesToExport='*'\nHelpInfoURI='https://h'}");
    ASSERT_EQ(manifest.status, ManifestStatus::Read);
    // With no RootModule in the table, the ModuleToProcess value is delivered through rootModule,
    // so callers need to look in one place only. The flag keeps the information that the older key
    // supplied it.
    EXPECT_EQ(Utf8(manifest.rootModule.Text()), "old.psm1");
    EXPECT_TRUE(manifest.usesModuleToProcess);
    // A nested module given as a table counts under its ModuleName: the second entry gives "b",
    // and its ModuleVersion does not show up among the names.
    EXPECT_EQ(Joined(manifest.nestedModules.Names()), "a.psm1|b");
    // One comparison covers five fields: "2.1" + "g" + "au" + "co" + "de". Each value is distinct,
    // so a field left empty or swapped with another changes the joined text.
    EXPECT_EQ(Utf8(manifest.moduleVersion.Text() + manifest.guid.Text() + manifest.author.Text() +
                   manifest.companyName.Text() + manifest.description.Text()),
              "2.1gaucode");
    // A single string without @() still gives a list of one name.
    EXPECT_EQ(Joined(manifest.cmdletsToExport.Names()), "C");
    // The star is kept as an ordinary entry in Names(); it is up to the caller to ask
    // IsWildcardName before treating an entry as a real command name.
    EXPECT_TRUE(IsWildcardName(manifest.aliasesToExport.Names().at(0)));
    EXPECT_EQ(Utf8(manifest.helpInfoUri.Text()), "https://h");
    // When both keys are present RootModule wins, and ModuleToProcess is only the fallback.
    EXPECT_EQ(Utf8(Parse("@{RootModule='new'; ModuleToProcess='old'}").rootModule.Text()), "new");
}

// The same manifest in the encodings modules ship it in reads the same.
TEST(ModuleManifest, Encodings_ReadTheSame) {
    test_support::TempFolder folder;
    // The bytes C3 BC are the UTF-8 form of ü, the one character here that differs between the
    // encodings. The comment ending in CR CR LF checks that an odd line end does not swallow the
    // keys after it.
    const std::string text = "@{\r\n# a comment \r\r\n# and CR CR LF\r\nAuthor = 'J\xC3\xBCrgen'\r\n}";
    // FF FE is the byte order mark of little-endian UTF-16.
    std::string utf16 = "\xFF\xFE";
    // Writes the low byte first, then the high one: ü is U+00FC and becomes FC 00. The braces
    // build a two-character string, so the zero high bytes of plain ASCII letters are appended too
    // and not taken for an end of text.
    for (char16_t c : Wide(text)) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    struct Case {
        const char* what;
        // A std::string and not a char pointer, because the UTF-16 bytes hold zeros: '@' is 40 00,
        // and a C string would end after its first byte.
        std::string bytes;
    } cases[] = {
        {"UTF-8", text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
        {"UTF-16LE with mark", utf16},
        {"ISO-8859-1", "@{\r\n# a comment \r\r\n# and CR CR LF\r\nAuthor = 'J\xFCrgen'\r\n}"},
        {"no final line end", "@{ Author = 'J\xC3\xBCrgen' }"},
    };
    // The ISO-8859-1 row has no mark to announce it. Its lone FC byte is not valid UTF-8, yet it
    // must still come out as ü.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one file name, so each read must see the bytes written just before it.
        const fs::path path = folder.Path("m.psd1");
        test_support::WriteBytes(path.string(), c.bytes);
        ModuleManifest manifest;
        ASSERT_EQ(ReadModuleManifestFile(test_support::WidePath(path), manifest), ManifestStatus::Read);
        // The expected value is the same UTF-8 text for each row, whatever bytes were on disk.
        EXPECT_EQ(Utf8(manifest.author.Text()), "J\xC3\xBCrgen");
    }
    // A file that does not exist has a status of its own, so a caller can tell it from a file that
    // was read but holds no table.
    ModuleManifest missing;
    EXPECT_EQ(ReadModuleManifestFile(test_support::WidePath(folder.Path("none.psd1")), missing),
              ManifestStatus::NotReadable);
}

// The table below uses only these two statuses: no manifest in the folder is expected to be
// Malformed.
const ManifestStatus kRead = ManifestStatus::Read;
const ManifestStatus kNoHashtable = ManifestStatus::NoHashtable;

// Every manifest of the formats folder: what it gives. Names with wildcards count as names.
TEST(ModuleManifest, EveryManifestOfTheFormatsFolder) {
    // The formats folder is a sibling of the corpus folder. The macro's path must not end in a
    // slash, or parent_path() would strip only the slash and the sibling would be sought inside
    // the corpus folder.
    const fs::path folder = fs::path(PSHELP_CORPUS_DIR).parent_path() / "formats" / "manifests";
    // Without the folder the test is reported as skipped, not as passed, and returns before the
    // table is used.
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no manifests at " << folder.string();
    struct Case {
        // Relative to the folder and written with forward slashes, as the coverage check at the
        // end compares these strings exactly.
        const char* path;
        ManifestStatus status;
        // Compared as text, not as a parsed version: a template's "{{ModuleVersion}}" must come
        // through unchanged. A manifest without the key gives "".
        const char* version;
        const char* rootModule;
        // Numbers of names, not the names themselves. A zero can mean an empty list, $null, an
        // absent key or a computed value; in the last case the key also appears in the computed
        // column, as in the ExpTest row.
        std::size_t cmdlets, functions, aliases;
        // The keys whose values need running code, joined by '|' in the order the reader lists
        // them.
        const char* computed;
    } cases[] = {
        {"PSFramework/PSFramework/PSFramework.psd1", kRead, "1.13.426", "PSFramework.psm1", 11, 146, 4, ""},
        {"PowerShell-Archive/src/Microsoft.PowerShell.Archive.psd1", kRead, "2.0.1", "", 1, 0, 0, ""},
        {"PowerShell-Crescendo/Microsoft.PowerShell.Crescendo/src/Microsoft.PowerShell.Crescendo.psd1", kRead, "1.1.0", "Microsoft.PowerShell.Crescendo.psm1", 0, 10, 0, ""},
        {"PowerShell-PSReadLine/PSReadLine/PSReadLine.psd1", kRead, "3.0.0", "PSReadLine.psm1", 5, 1, 0, ""},
        {"PowerShell-PSScriptAnalyzer/Engine/PSScriptAnalyzer.psd1", kRead, "{{ModuleVersion}}", "PSScriptAnalyzer.psm1", 5, 0, 0, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Engine/CommunityAnalyzerRules/CommunityAnalyzerRules.psd1", kRead, "0.0.0.1", "CommunityAnalyzerRules.psm1", 1, 1, 1, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestBadModule/NoHashtable.psd1", kNoHashtable, "", "", 0, 0, 0, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestBadModule/TestDeprecatedManifestFields.psd1", kRead, "1.0", "psscriptanalyzer", 1, 1, 1, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/ManifestBadAliasesWildcard.psd1", kRead, "1.0", "ManifestBadAliasesWildcard.psm1", 0, 0, 1, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/ManifestBadFunctionsNull.psd1", kRead, "1.0", "ManifestBadFunctionsNull.psm1", 0, 0, 0, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/ManifestBadFunctionsWildcardInArray.psd1", kRead, "1.0", "", 2, 2, 0, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/ManifestGoodPsv3.psd1", kRead, "1.0", "", 1, 1, 1, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/ManifestInvalid.psd1", kRead, "", "", 1, 1, 1, ""},
        {"PowerShell-PSScriptAnalyzer/Tests/Rules/TestManifest/PowerShellDataFile.psd1", kRead, "", "", 0, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Shared/Microsoft.PowerShell.Host/Microsoft.PowerShell.Host.psd1", kRead, "7.0.0.0", "", 2, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Unix/Microsoft.PowerShell.Management/Microsoft.PowerShell.Management.psd1", kRead, "7.0.0.0", "", 47, 0, 3, ""},
        {"PowerShell-PowerShell/src/Modules/Unix/Microsoft.PowerShell.Security/Microsoft.PowerShell.Security.psd1", kRead, "7.0.0.0", "", 9, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Unix/Microsoft.PowerShell.Utility/Microsoft.PowerShell.Utility.psd1", kRead, "7.0.0.0", "", 115, 0, 1, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/CimCmdlets/CimCmdlets.psd1", kRead, "7.0.0.0", "Microsoft.Management.Infrastructure.CimCmdlets", 14, 0, 12, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/Microsoft.PowerShell.Diagnostics/Microsoft.PowerShell.Diagnostics.psd1", kRead, "7.0.0.0", "", 3, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/Microsoft.PowerShell.Management/Microsoft.PowerShell.Management.psd1", kRead, "7.0.0.0", "", 61, 0, 5, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/Microsoft.PowerShell.Security/Microsoft.PowerShell.Security.psd1", kRead, "7.0.0.0", "", 15, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/Microsoft.PowerShell.Utility/Microsoft.PowerShell.Utility.psd1", kRead, "7.0.0.0", "", 119, 0, 1, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/Microsoft.WSMan.Management/Microsoft.WSMan.Management.psd1", kRead, "7.0.0.0", "", 13, 0, 0, ""},
        {"PowerShell-PowerShell/src/Modules/Windows/PSDiagnostics/PSDiagnostics.psd1", kRead, "7.0.0.0", "PSDiagnostics.psm1", 0, 10, 0, ""},
        {"PowerShell-PowerShell/test/powershell/Modules/Microsoft.PowerShell.Security/Modules/ImportUnTrustedManifestWithBinFnExport.psd1", kRead, "1.0", "", 1, 0, 0, ""},
        {"PowerShell-PowerShell/test/powershell/Modules/Microsoft.PowerShell.Security/TestData/CatalogTestData/UserConfigProv/DSCResources/scriptdsc/scriptdsc.psd1", kRead, "1.0", "scriptdsc.schema.psm1", 1, 1, 1, ""},
        {"PowerShell-PowerShell/test/powershell/engine/Cdxml/assets/CimTest/CdxmlTest.psd1", kRead, "2.0.0.0", "", 0, 4, 0, ""},
        {"PowerShell-PowerShell/test/powershell/engine/ExperimentalFeature/assets/ExpTest/ExpTest.psd1", kRead, "0.0.1", "", 7, 0, 0, "FunctionsToExport|AliasesToExport"},
        {"PowerShell-PowerShell/test/tools/Modules/HelpersHostCS/HelpersHostCS.psd1", kRead, "1.0", "HelpersHostCS.psm1", 0, 1, 0, ""},
        {"PowerShell-PowerShell/test/tools/Modules/Microsoft.PowerShell.RemotingTools/Microsoft.PowerShell.RemotingTools.psd1", kRead, "0.1.0", "./Microsoft.PowerShell.RemotingTools.psm1", 0, 1, 0, ""},
        {"PowerShell-PowerShellGet/src/PowerShellGet.psd1", kRead, "3.0.23", "PowerShellGet.psm1", 0, 21, 0, ""},
        {"PowerShell-PowerShellGetv2/DSC/DSC.psd1", kRead, "0.0.0.1", "", 0, 0, 0, ""},
        {"PowerShell-PowerShellGetv2/Tests/TestModules/ContosoServer/2.5/ContosoServer.psd1", kRead, "2.5", "", 1, 1, 1, ""},
        {"PowerShell-PowerShellGetv2/Tests/TestModules/Microsoft.PowerShell.Archive/1.0.1.0/Microsoft.PowerShell.Archive.psd1", kRead, "1.0.1.0", "", 0, 2, 0, ""},
        {"PowerShell-PowerShellGetv2/Utilities/OfflinePowerShellGet/OfflinePowerShellGetDeploy.psd1", kRead, "0.1.1", "OfflinePowerShellGetSetup.psm1", 0, 2, 0, ""},
        {"PowerShell-PowerShellGetv2/src/PowerShellGet/PowerShellGet.psd1", kRead, "2.2.5.1", "PSModule.psm1", 0, 26, 4, ""},
        {"PowerShell-SecretManagement/ExtensionModules/CredManStore/src/Microsoft.PowerShell.CredManStore.psd1", kRead, "1.0.0", "", 0, 0, 0, ""},
        {"PowerShell-SecretManagement/ExtensionModules/TestLocalScript/TestLocalScript.Extension/TestLocalScript.Extension.psd1", kRead, "1.0", ".\\TestLocalScript.Extension.psm1", 0, 6, 0, ""},
        {"PowerShell-SecretManagement/src/Microsoft.PowerShell.SecretManagement.psd1", kRead, "{{ModuleVersion}}", "Microsoft.PowerShell.SecretManagement.dll", 11, 0, 0, ""},
        {"PowerShell-platyPS/src/Microsoft.PowerShell.PlatyPS.psd1", kRead, "1.0.3", "Microsoft.PowerShell.PlatyPS.psm1", 20, 2, 0, ""},
        {"dataplat-dbatools/dbatools.psd1", kRead, "2.8.3", "dbatools.psm1", 2, 717, 15, ""},
        {"dfinke-ImportExcel/ImportExcel.psd1", kRead, "7.8.10", "ImportExcel.psm1", 0, 71, 7, ""},
    };
    std::set<std::string> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        listed.insert(c.path);
        ModuleManifest manifest;
        // EXPECT lets the loop go on, so one run reports each manifest that changed. The checks
        // below also run for the manifest without a table, whose fields must then be empty. A row
        // whose file is gone fails here, as its status is NotReadable.
        EXPECT_EQ(ReadModuleManifestFile(test_support::WidePath(folder / c.path), manifest), c.status);
        EXPECT_EQ(Utf8(manifest.moduleVersion.Text()), c.version);
        EXPECT_EQ(Utf8(manifest.rootModule.Text()), c.rootModule);
        EXPECT_EQ(manifest.cmdletsToExport.Names().size(), c.cmdlets);
        EXPECT_EQ(manifest.functionsToExport.Names().size(), c.functions);
        EXPECT_EQ(manifest.aliasesToExport.Names().size(), c.aliases);
        EXPECT_EQ(Joined(manifest.computedKeys), std::string(c.computed).empty() ? "" : c.computed);
    }
    // The table covers the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The extension is compared with case, so only names ending in lower-case ".psd1" need a
        // row.
        if (entry.path().extension() != ".psd1") continue;
        // The path is made relative and given forward slashes so that it matches the table's form
        // on Windows too. A set holds a path at most once, so the count is 1 for a listed file and
        // 0 for a new one: adding a manifest to the folder requires adding a row.
        EXPECT_EQ(listed.count(entry.path().lexically_relative(folder).generic_string()), 1u)
            << entry.path().string();
    }
}

}  // namespace
}  // namespace pshelp
