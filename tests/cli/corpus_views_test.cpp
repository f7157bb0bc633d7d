// corpus_views_test.cpp: `pshelp show` on real help of each shape, in each view: many
// parameter sets, a platyPS-made file (links in command:relatedLinks), enumerated values, no
// examples, a provider with dynamic parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CliCorpusViews, EachShapeInEachView) {
    const std::filesystem::path maml = std::filesystem::path(PSHELP_CORPUS_DIR) / "maml";
    const std::filesystem::path files[] = {
        maml / "pspy" / "Microsoft.PowerShell.Commands.Management.dll-help.xml",
        maml / "pspy" / "System.Management.Automation.dll-help.xml",
        maml / "platyps" / "Microsoft.PowerShell.Commands.Utility.dll-Help.xml",
        maml / "psreadline" / "PSReadline.dll-help.xml",
    };
    std::vector<std::string> import{"import"};
    for (const std::filesystem::path& file : files) {
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus file " << file;
        import.push_back(file.string());
    }
    TempFolder home;
    ASSERT_EQ(Pshelp(import, home.Path().string()).status, 0);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        // Many parameter sets: a required positional parameter, switches without a type.
        {{"show", "Get-Item"},
         0,
         {"NAME\n    Get-Item\n\nSYNOPSIS\n", "\nSYNTAX\n    Get-Item [-Path] <String[]> ",
          " [-UseTransaction]", "\nDESCRIPTION\n",
          "\nRELATED LINKS\n    Online Version: http://go.microsoft.com/fwlink/?LinkId=821587\n"
          "    Clear-Item\n",
          "\nREMARKS\n    To see the examples"},
         {"<SwitchParameter>", "\nPARAMETERS\n", "[Clear-Item]"}},
        {{"show", "Get-Item", "--detailed"},
         0,
         {"\nPARAMETERS\n    -Credential <PSCredential>\n",
          "    -UseTransaction [<SwitchParameter>]\n", "\n    <CommonParameters>\n", "\nEXAMPLES\n",
          "\nREMARKS\n"},
         {"Required?", "\nRELATED LINKS\n"}},
        {{"show", "Get-Item", "--full"},
         0,
         {"    -Path <String[]>\n",
          "\n\n        Required?                    true\n"
          "        Position?                    1\n",
          "\n    <CommonParameters>\n", "\nINPUTS\n    System.String\n", "\nOUTPUTS\n", "\nNOTES\n",
          "\nEXAMPLES\n", "\nRELATED LINKS\n"},
         {"\nREMARKS\n", "Required:"}},
        // Made by platyPS: optional positional parameters, the related links it keeps in
        // command:relatedLinks.
        {{"show", "Join-String"},
         0,
         {"[[-Property] <Microsoft.PowerShell.Commands.PSPropertyExpression>]",
          "[[-Separator] <System.String>]", "\nRELATED LINKS\n", "    about_Automatic_Variables\n",
          "pshelp show Join-String --online\n"},
         {}},
        {{"show", "Join-String", "--online"},
         0,
         {"https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/join-string"},
         {}},
        // Enumerated values: the page lists them one a line, as its source does.
        {{"show", "Connect-PSSession", "--parameter", "Authentication"},
         0,
         {"-Authentication <AuthenticationMechanism>\n", "\n    -- Default\n    -- Basic\n",
          "\n    Required?                    false\n"},
         {"Default -- Basic"}},
        // No examples: the name and the synopsis.
        {{"show", "Get-PSReadlineOption", "--examples"},
         0,
         {"NAME\n    Get-PSReadlineOption\n\nSYNOPSIS\n"},
         {"EXAMPLES", "SYNTAX"}},
        // A provider: every section in each view, its dynamic parameters with their facts.
        {{"show", "Alias"},
         0,
         {"PROVIDER NAME\n    Alias\n\nDRIVES\n", "\nDETAILED DESCRIPTION\n", "\nTASKS\n",
          "\nDYNAMIC PARAMETERS\n    -Options <"},
         {"REMARKS"}},
        {{"show", "Alias", "--examples"}, 0, {"PROVIDER NAME\n    Alias\n\nSYNOPSIS\n"}, {"TASKS"}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& arg : c.args) label += arg + " ";
        SCOPED_TRACE(label);
        const RunResult run = Pshelp(c.args, home.Path().string());
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const char* part : c.present) EXPECT_TRUE(Contains(run.out, part)) << part << run.out;
        for (const char* part : c.absent) EXPECT_FALSE(Contains(run.out, part)) << part << run.out;
    }
    // The provider's detailed and full views are its default one.
    const RunResult shown = Pshelp({"show", "Alias"}, home.Path().string());
    EXPECT_EQ(Pshelp({"show", "Alias", "--detailed"}, home.Path().string()).out, shown.out);
    EXPECT_EQ(Pshelp({"show", "Alias", "--full"}, home.Path().string()).out, shown.out);
}

}  // namespace
}  // namespace pshelp
