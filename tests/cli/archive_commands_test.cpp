// archive_commands_test.cpp: `pshelp import FILE.zip|cab` and `pshelp import-tree` of a folder
// Save-Help wrote, as a user runs them: what they report, which archive of a module they
// choose, and what list and module then find.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "cli_runner.h"
#include "support/archives.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::Pshelp;
using test_support::RunResult;
using test_support::TempFolder;
using test_support::WriteBytes;
using test_support::ZipOf;

// Builds small help archives in a temporary folder, runs pshelp on them as a subprocess and judges
// it by its exit status and by parts of what it prints. Maml makes a help file's text, SavedName
// the archive's name, and ZipOf and WriteBytes put the two on disk. Archives and data home lie in
// the same TempFolder, and the runs of one test share that home, so an import has to come before
// the list, module and show runs that look for its result.
const char kGuid[] = "0f2a6c3e-1b7d-4e59-9a10-3c5d7e8f9a01";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Both arguments go into the markup unescaped, so they must not hold characters such as < or &.
std::string Maml(const std::string& command, const std::string& synopsis) {
    return "<helpItems schema=\"maml\" xmlns:maml=\"http://schemas.microsoft.com/maml/2004/10\" "
           "xmlns:command=\"http://schemas.microsoft.com/maml/dev/command/2004/10\">"
           "<command:command><command:details><command:name>" +
           command + "</command:name><maml:description><maml:para>" + synopsis +
           "</maml:para></maml:description></command:details></command:command></helpItems>";
}

// SavedName("Widgets", "en-US") gives Widgets_, the guid, then _en-US_HelpContent.zip. The
// HelpInfo file of the first test carries the same module and guid in its name.
std::string SavedName(const std::string& module, const std::string& culture,
                      const std::string& ext = "zip") {
    return module + "_" + kGuid + "_" + culture + "_HelpContent." + ext;
}

TEST(ArchiveCommands, Import_ReportsTheModuleAndRefusesHostileArchives) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const std::string archive = folder.Path(SavedName("Widgets", "en-US")).string();
    WriteBytes(archive, ZipOf({{"Widgets-help.xml", Maml("Get-Widget", "Gets widgets.")}}));
    WriteBytes(folder.Path(std::string("Widgets_") + kGuid + "_HelpInfo.xml"),
               "<HelpInfo><SupportedUICultures><UICulture><UICultureName>en-US</UICultureName>"
               "<UICultureVersion>3.0.0.0</UICultureVersion></UICulture></SupportedUICultures>"
               "</HelpInfo>");
    const RunResult imported = Pshelp({"import", archive}, home);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(Contains(imported.out,
                         ": module Widgets, en-US help 3.0.0.0, 1 item, 0 about "
                         "topics; members: Widgets-help.xml"))
        << imported.out;
    EXPECT_EQ(Pshelp({"list", "modules", "--raw"}, home).out, "Widgets\n");
    EXPECT_TRUE(Contains(Pshelp({"module", "Widgets"}, home).out, "Get-Widget"));

    const std::string evil = folder.Path(SavedName("Evil", "en-US")).string();
    // The good member comes first: an import that stored members as it met them would already have
    // Get-Fine when it reached the bad path.
    WriteBytes(evil, ZipOf({{"Fine-help.xml", Maml("Get-Fine", "Fine.")},
                            {"../../Evil-help.xml", Maml("Get-Evil", "Evil.")}}));
    const RunResult refused = Pshelp({"import", evil}, home);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.err,
                         "refused, a member's path leads out of its folder: "
                         "../../Evil-help.xml"))
        << refused.err;
    // One bad path refuses the whole archive. Widgets is already in this home, so the check looks
    // for Get-Fine and not for an empty list.
    EXPECT_FALSE(Contains(Pshelp({"list", "commands", "--raw"}, home).out, "Get-Fine"));
}

// A Save-Help folder: each module once, in the culture asked for, its cab over its zip; a
// hostile archive is reported and the others still come in.
TEST(ArchiveCommands, ImportTree_SaveHelpFolder_OneArchivePerModule) {
    TempFolder folder;
    const std::string home = folder.Path("home").string();
    const fs::path saved = folder.Path("saved");
    // The two Widgets archives hold the same command and differ only in its synopsis, which lets
    // the show run below tell which one was imported.
    WriteBytes(saved / SavedName("Widgets", "en-US"),
               ZipOf({{"Widgets-help.xml", Maml("Get-Widget", "Gets widgets.")}}));
    WriteBytes(saved / SavedName("Widgets", "de-DE"),
               ZipOf({{"Widgets-help.xml", Maml("Get-Widget", "Holt Widgets.")}}));
    // An absolute member path must be refused with the same words as the ../ path of the first
    // test.
    WriteBytes(saved / SavedName("Evil", "en-US"), ZipOf({{"/etc/Evil-help.xml", "<helpItems/>"}}));
    const fs::path real = fs::path(PSHELP_FORMATS_DIR) / "updatable-help" / "PowerShell-PowerShell";
    const std::string host = "Microsoft.PowerShell.Host_56d66100-99a0-4ffc-a12d-eee9a6718aef_";
    const bool formats = fs::exists(real);
    if (formats) {
        // copy_file makes no folders, so this has to follow the writes that fill the saved folder.
        for (const char* name : {"en-US_helpcontent.cab", "en-US_helpcontent.zip", "HelpInfo.xml"})
            fs::copy_file(real / (host + name), saved / (host + name));
    }

    const RunResult tree = Pshelp({"import-tree", saved.string(), "--culture", "de-DE"}, home);
    EXPECT_EQ(tree.status, 1);  // the hostile archive
    EXPECT_TRUE(Contains(tree.err, SavedName("Evil", "en-US") +
                                       ": not imported: refused, a member's path leads out"))
        << tree.err;
    // Without the formats folder there are three archives: en-US Widgets is passed over, and of
    // the other two only de-DE Widgets comes in, hence 1 of 2. With it, the Host cab comes in too
    // and its zip is passed over, hence 2 of 3 and 2 passed over. Host exists only in en-US and is
    // still imported when de-DE is asked for.
    EXPECT_TRUE(
        Contains(tree.out, std::string(formats ? "2 of 3" : "1 of 2") + " HelpContent archives"))
        << tree.out;
    EXPECT_TRUE(Contains(tree.out, "Passed over " + std::string(formats ? "2" : "1") +
                                       " HelpContent archives (the cultures en-us, or a zip "
                                       "beside the module's cab): "))
        << tree.out;
    EXPECT_TRUE(Contains(tree.out, SavedName("Widgets", "en-US"))) << tree.out;
    const RunResult shown = Pshelp({"show", "Get-Widget"}, home);
    EXPECT_TRUE(Contains(shown.out, "Holt Widgets.")) << shown.out;
    if (formats) {
        EXPECT_TRUE(Contains(tree.out, host + "en-US_helpcontent.zip")) << tree.out;
        EXPECT_EQ(Pshelp({"list", "modules", "--raw"}, home).out,
                  "Microsoft.PowerShell.Host\nWidgets\n");
    } else {
        // The line only looks like one of googletest's own: the test still passes or fails by the
        // checks above.
        std::cout << "[  SKIPPED ] the cab and zip of one module: no formats folder at "
                  << PSHELP_FORMATS_DIR << "\n";
    }
}

}  // namespace
}  // namespace pshelp
