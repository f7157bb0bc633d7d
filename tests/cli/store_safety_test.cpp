// Tests of what the content store keeps when a writer dies, the disk is full or writers run
// at once: pshelp is killed at each write-type system call of an import or a note write (by
// strace's fault injection), run with a file size limit, and run in parallel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "platform/process_state.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/environment.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace pshelp {
namespace {

using test_support::ContentRootOf;
using test_support::Pshelp;
using test_support::ReadBytes;
using test_support::RunInDataHome;
using test_support::RunResult;
using test_support::SamplesDir;
using test_support::TempFolder;
using test_support::WriteBytes;

const char kHelpFile[] = "Larkspur.Inventory.dll-Help.xml";

std::string SampleHelp() { return SamplesDir() + "/Larkspur.Inventory/en-US/" + kHelpFile; }
std::string SampleAbout() { return SamplesDir() + "/Larkspur.Inventory/en-US"; }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The sample help with other page text and one command more (a copy of the first one).
std::string ChangedHelp() {
    std::string help = ReplaceAll(ReadBytes(SampleHelp()), "stockroom", "storeroom");
    const std::size_t first = help.find("<command:command ");
    const std::string endTag = "</command:command>";
    const std::size_t end = help.find(endTag, first) + endTag.size();
    const std::string copy =
        ReplaceAll(help.substr(first, end - first), "<command:name>Get-LarkItem<",
                   "<command:name>Get-LarkThing<");
    help.insert(help.rfind("</helpItems>"), copy + "\n");
    return help;
}

std::string StraceProgram() {
    for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
        if (fs::exists(path)) return path;
    }
    return {};
}

// pshelp under strace, killed at the Nth call of the system calls named.
RunResult KilledAt(const std::string& strace, const std::string& calls, int n,
                   const std::vector<std::string>& args, const std::string& home,
                   const std::string& input = {}) {
    std::vector<std::string> all{"-o", "/dev/null", "-e",
                                 "inject=" + calls + ":signal=KILL:when=" + std::to_string(n),
                                 test_support::PshelpPath()};
    all.insert(all.end(), args.begin(), args.end());
    // LeakSanitizer cannot run under a tracer (a sanitizer build would fail at exit).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
    return RunInDataHome(strace, all, home, input, {{"ASAN_OPTIONS", options}});
}

// What the catalog shows: the names of a list, and the page of each.
struct Shown {
    std::vector<std::string> names;
    std::map<std::string, std::string> pages;
};

Shown Show(const std::string& home, const std::string& kind, const std::string& getType) {
    Shown shown;
    for (const std::string& line : Pshelp({"list", kind, "--raw"}, home).OutLines()) {
        // The engine lists about topics with their description: "name: description".
        const std::string name = line.substr(0, line.find(": "));
        shown.names.push_back(name);
        shown.pages[name] = Pshelp({"get", getType, name}, home).out;
    }
    return shown;
}

// The same, with the list from one pshelp process and the pages read through the engine in
// this process: one process per round instead of one per item.
Shown ShowCommandsInProcess(const std::string& home) {
    Shown shown;
    shown.names = Pshelp({"list", "commands", "--raw"}, home).OutLines();
    test_support::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", home.c_str());
    environment.Set("PSHELP_COMMON_APPDATA", home.c_str());
    // Nothing this process read of an earlier store stands in for the files of this one.
    platform::ResetProcessCaches();
    CPowerShellHelpManager manager;
    manager.Init();
    for (const std::string& name : shown.names) {
        shown.pages[name] = test_support::Utf8(
            manager.GetHelp(static_cast<int>(ItemType::Command), test_support::Wide(name)));
    }
    return shown;
}

// What `show` gives for the store at `home` with its catalog snapshot moved aside, so that
// the catalog is read from the store files.
template <class ShowFn>
Shown ShownWithoutSnapshot(const std::string& home, const ShowFn& show) {
    const fs::path snapshot = fs::path(ContentRootOf(home)) / "PowerShell" / "Catalog.snapshot";
    const fs::path aside = snapshot.string() + ".aside";
    std::error_code error;
    fs::rename(snapshot, aside, error);
    Shown shown = show(home);
    if (!error) fs::rename(aside, snapshot);
    return shown;
}

void CopyStore(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

std::vector<std::string> TemporaryFiles(const std::string& home) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().extension() == ".tmp") found.push_back(entry.path().string());
    }
    return found;
}

// How many items a state shows that are neither all the old ones nor all the new ones, or
// whose page is neither the old nor the new page of the item.
int LostItems(const Shown& now, const Shown& before, const Shown& after) {
    const auto set = [](const Shown& shown) {
        return std::set<std::string>(shown.names.begin(), shown.names.end());
    };
    const std::set<std::string> listed = set(now);
    if (listed != set(before) && listed != set(after)) {
        const std::set<std::string> wanted = set(before);
        int missing = 0;
        for (const std::string& name : wanted) missing += listed.count(name) == 0 ? 1 : 0;
        return missing > 0 ? missing : 1;
    }
    int lost = 0;
    for (const auto& [name, page] : now.pages) {
        const auto old = before.pages.find(name);
        const auto changed = after.pages.find(name);
        const bool whole = (old != before.pages.end() && page == old->second) ||
                           (changed != after.pages.end() && page == changed->second);
        if (!whole) ++lost;
    }
    return lost;
}

class StoreSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Strace = StraceProgram();
        m_Changed = m_Folder.Path("changed").string();
        fs::create_directories(m_Changed);
        WriteBytes(m_Changed + "/" + kHelpFile, ChangedHelp());
        m_Old = m_Folder.Path("old").string();
        ASSERT_EQ(Pshelp({"import", SampleHelp()}, m_Old).status, 0);
        ASSERT_EQ(Pshelp({"import-about", SampleAbout()}, m_Old).status, 0);
    }

    bool CanInject() {
        if (m_Strace.empty()) return false;
        const RunResult probe = KilledAt(m_Strace, "write", 1, {"root"}, m_Old);
        return probe.status == -1;
    }

    TempFolder m_Folder;
    std::string m_Strace;
    std::string m_Changed;
    std::string m_Old;
};

// Killed at every write and every rename of an import, pshelp leaves a store that shows the
// old items or the new ones, each with its whole page; the next writer removes what the
// killed one left behind.
TEST_F(StoreSafety, KilledAtEveryWriteCall_TheStoreShowsOldOrNew) {
#if defined(_WIN32)
    GTEST_SKIP() << "strace, which kills pshelp at a chosen system call, does not exist on Windows";
#endif
    if (!CanInject()) GTEST_SKIP() << "strace cannot inject faults here";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* kind;
        const char* getType;
        std::string input;
    };
    const std::string changedAbout = m_Folder.Path("about").string();
    fs::create_directories(changedAbout);
    for (const auto& entry : fs::directory_iterator(SampleAbout())) {
        if (entry.path().extension() != ".txt") continue;
        WriteBytes(changedAbout + "/" + entry.path().filename().string(),
                   ReplaceAll(ReadBytes(entry.path().string()), "the", "THE"));
    }
    WriteBytes(m_Folder.Path("note").string(), "old note\n");
    ASSERT_EQ(Pshelp({"note", "set", "command", "Get-LarkItem"}, m_Old, "old note\n").status, 0);
    const Case cases[] = {
        {"import", {"import", m_Changed + "/" + kHelpFile}, "commands", "command", {}},
        {"import-about", {"import-about", changedAbout}, "about", "about", {}},
        {"note set", {"note", "set", "command", "Get-LarkItem"}, "", "", "new note\n"},
    };
    int tried = 0;
    int lost = 0;
    const std::string work = m_Folder.Path("work").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool note = std::string(c.kind).empty();
        const auto show = [&](const std::string& home) {
            if (!note) return Show(home, c.kind, c.getType);
            Shown shown;
            shown.names = {"Get-LarkItem"};
            shown.pages["Get-LarkItem"] =
                Pshelp({"note", "get", "command", "Get-LarkItem"}, home).out;
            return shown;
        };
        const Shown before = show(m_Old);
        const std::string done = m_Folder.Path("done").string();
        CopyStore(m_Old, done);
        ASSERT_EQ(Pshelp(c.args, done, c.input).status, 0);
        const Shown after = show(done);
        ASSERT_NE(before.pages, after.pages);
        for (const char* calls : {"write", "fsync", "rename,renameat,renameat2"}) {
            for (int n = 1; n < 1000; ++n) {
                CopyStore(m_Old, work);
                const RunResult run = KilledAt(m_Strace, calls, n, c.args, work, c.input);
                ASSERT_TRUE(run.status == -1 || run.status == 0) << run.err;
                if (run.status == 0) break;
                ++tried;
                const Shown now = show(work);
                const int lostHere = LostItems(now, before, after);
                EXPECT_EQ(lostHere, 0) << calls << " #" << n;
                lost += lostHere;
                // The catalog snapshot left behind is current or passed over as stale.
                if (!note) {
                    const Shown without = ShownWithoutSnapshot(work, show);
                    EXPECT_EQ(now.names, without.names) << calls << " #" << n;
                    EXPECT_EQ(now.pages, without.pages) << calls << " #" << n;
                }
            }
        }
        // The next writer clears what the killed one left behind.
        ASSERT_EQ(Pshelp(c.args, work, c.input).status, 0);
        EXPECT_EQ(TemporaryFiles(work), std::vector<std::string>());
        EXPECT_EQ(LostItems(show(work), after, after), 0);
    }
    std::cout << "crash points tried: " << tried << ", lost items: " << lost << "\n";
    EXPECT_GT(tried, 10);
}

// A disk that fills up during a re-import, an about import or a note's write leaves the old
// store as it was; pshelp names the cause and exits 1.
TEST_F(StoreSafety, FullDisk_KeepsTheOldStore_AndSaysWhy) {
    if (!test_support::CanLimitFileSize()) GTEST_SKIP() << test_support::kNoFileSizeLimit;
    const std::string changedAbout = m_Folder.Path("about").string();
    fs::create_directories(changedAbout);
    WriteBytes(
        changedAbout + "/about_Larkspur.help.txt",
        "TOPIC\n    about_Larkspur\n\nSHORT DESCRIPTION\n    " + std::string(40000, 'x') + "\n");
    ASSERT_EQ(Pshelp({"note", "set", "command", "Get-LarkItem"}, m_Old, "old note\n").status, 0);
    const Shown commands = Show(m_Old, "commands", "command");
    const Shown about = Show(m_Old, "about", "about");
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"import", m_Changed + "/" + kHelpFile}, ""},
        {{"import-about", changedAbout}, ""},
        {{"import-tree", m_Changed}, ""},
        {{"note", "set", "command", "Get-LarkItem"}, std::string(40000, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult run;
        {
            test_support::ScopedFileSizeLimit full(20000);
            run = Pshelp(c.args, m_Old, c.input);
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("no space left on the device"), std::string::npos) << run.err;
        EXPECT_EQ(LostItems(Show(m_Old, "commands", "command"), commands, commands), 0);
        EXPECT_EQ(LostItems(Show(m_Old, "about", "about"), about, about), 0);
        EXPECT_EQ(Pshelp({"note", "get", "command", "Get-LarkItem"}, m_Old).out, "old note\r\n");
        EXPECT_EQ(TemporaryFiles(m_Old), std::vector<std::string>());
    }
}

// Killed at every write and rename of an alias import or a manifest import, pshelp leaves the
// alias table and the module map each as they were or as the finished import leaves them.
TEST_F(StoreSafety, KilledAtEveryWriteCall_AliasTableAndModuleMapAreOldOrNew) {
#if defined(_WIN32)
    GTEST_SKIP() << "strace, which kills pshelp at a chosen system call, does not exist on Windows";
#endif
    if (!CanInject()) GTEST_SKIP() << "strace cannot inject faults here";
    const std::string store = ContentRootOf(m_Old) + "/PowerShell";
    WriteBytes(store + "/Alias.table", "gla Get-LarkItem\r\nls Mine\r\n");
    WriteBytes(store + "/Mod.map", "[CmdLets]\r\nGet-Old\r\n[Aliases]\r\ngone\r\n");
    const std::string manifest = m_Folder.Path("Mod.psd1").string();
    WriteBytes(manifest, "@{ CmdletsToExport = 'Get-New', 'Set-New' }");
    // An installed module whose script sets an alias, and a command page with aliases.
    const std::string modules = m_Folder.Path("Modules").string();
    WriteBytes(modules + "/Mod/1.0/Mod.psd1", "@{ FunctionsToExport = '*'; AliasesToExport = '*' }");
    WriteBytes(modules + "/Mod/1.0/Mod.psm1",
               "function Get-Mod { param() }\nSet-Alias gmo Get-Mod\n");
    const std::string page = m_Folder.Path("Get-Page.md").string();
    WriteBytes(page,
               "---\nexternal help file: Mod-help.xml\nModule Name: Mod\naliases: [gpg, gpa]\n---\n\n"
               "# Get-Page\n\n## SYNOPSIS\nGets a page.\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<const char*> files;
    } cases[] = {
        {"import-aliases", {"import-aliases"}, {"Alias.table"}},
        {"import FILE.psd1", {"import", manifest}, {"Mod.map"}},
        {"import-tree of a module", {"import-tree", modules}, {"Alias.table", "Mod.map"}},
        {"import FILE.md", {"import", page}, {"Alias.table", "Mod.map"}},
    };
    int tried = 0;
    const std::string work = m_Folder.Path("work").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string done = m_Folder.Path("done").string();
        CopyStore(m_Old, done);
        ASSERT_EQ(Pshelp(c.args, done).status, 0);
        std::vector<std::string> before, after;
        for (const char* file : c.files) {
            before.push_back(ReadBytes(store + "/" + file));
            after.push_back(ReadBytes(ContentRootOf(done) + "/PowerShell/" + file));
            ASSERT_NE(before.back(), after.back()) << file;
        }
        for (const char* calls : {"write", "fsync", "rename,renameat,renameat2"}) {
            for (int n = 1; n < 1000; ++n) {
                CopyStore(m_Old, work);
                const RunResult run = KilledAt(m_Strace, calls, n, c.args, work);
                ASSERT_TRUE(run.status == -1 || run.status == 0) << run.err;
                if (run.status == 0) break;
                ++tried;
                for (std::size_t f = 0; f < c.files.size(); ++f) {
                    const std::string now =
                        ReadBytes(ContentRootOf(work) + "/PowerShell/" + c.files[f]);
                    EXPECT_TRUE(now == before[f] || now == after[f])
                        << c.files[f] << " " << calls << " #" << n << ": " << now;
                }
            }
        }
    }
    EXPECT_GT(tried, 4);
}

// Eight alias imports of different files, eight manifest imports and eight imports of command
// pages with aliases into one store at once: the table holds every alias and the store every
// module map.
TEST_F(StoreSafety, ParallelAliasAndManifestWriters_LoseNothing) {
    constexpr int kWriters = 8;
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < kWriters; ++i) {
        const std::string n = std::to_string(i);
        const std::string aliases = m_Folder.Path("aliases" + n + ".txt").string();
        WriteBytes(aliases, "a" + n + "x Get-A" + n + "\nb" + n + "x Get-B" + n + "\n");
        runs.push_back({"import-aliases", aliases});
        const std::string manifest = m_Folder.Path("Mod" + n + ".psd1").string();
        WriteBytes(manifest, "@{ CmdletsToExport = 'Get-Mod" + n + "' }");
        runs.push_back({"import", manifest});
        // A command page whose aliases go to the table and to the map of its own module.
        const std::string page = m_Folder.Path("Get-Page" + n + ".md").string();
        WriteBytes(page, "---\nexternal help file: Page" + n + "-help.xml\nModule Name: Page" + n +
                             "\naliases: c" + n + "x\n---\n\n# Get-Page" + n +
                             "\n\n## SYNOPSIS\nGets a page.\n");
        runs.push_back({"import", page});
    }
    for (int round = 0; round < 5; ++round) {
        const std::string home = m_Folder.Path("round" + std::to_string(round)).string();
        std::vector<std::thread> writers;
        std::vector<int> status(runs.size(), -2);
        for (std::size_t i = 0; i < runs.size(); ++i)
            writers.emplace_back([&, i] { status[i] = Pshelp(runs[i], home).status; });
        for (std::thread& writer : writers) writer.join();
        EXPECT_EQ(status, std::vector<int>(runs.size(), 0));
        const std::vector<std::string> aliases = Pshelp({"list", "aliases", "--raw"}, home).OutLines();
        EXPECT_EQ(aliases.size(), 3u * kWriters);
        const std::vector<std::string> modules = Pshelp({"list", "modules", "--raw"}, home).OutLines();
        EXPECT_EQ(modules.size(), 2u * kWriters);
        fs::remove_all(home);
    }
}

// Eight imports of different files into one store at once, twenty rounds: every bundle is
// in the store index with its whole pages, and no bundle is left outside it. Two note
// writers of one note at once leave one of the two texts.
TEST_F(StoreSafety, ParallelWriters_LoseNothing) {
    constexpr int kFiles = 8;
    constexpr int kRounds = 20;
    std::vector<std::string> files;
    const std::string help = ReadBytes(SampleHelp());
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "Mod" + std::to_string(i);
        files.push_back(m_Folder.Path(name + ".dll-Help.xml").string());
        WriteBytes(files.back(), ReplaceAll(help, "-Lark", "-" + name));
    }
    const std::string serial = m_Folder.Path("serial").string();
    for (const std::string& file : files) ASSERT_EQ(Pshelp({"import", file}, serial).status, 0);
    const Shown expected = Show(serial, "commands", "command");
    ASSERT_EQ(expected.names.size(), kFiles * 9u);
    // The pages the engine reads in this process are the pages pshelp prints.
    ASSERT_EQ(ShowCommandsInProcess(serial).pages, expected.pages);

    int lostBundles = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string home = m_Folder.Path("round" + std::to_string(round)).string();
        std::vector<std::thread> writers;
        std::vector<int> status(kFiles, -2);
        for (int i = 0; i < kFiles; ++i)
            writers.emplace_back([&, i] { status[i] = Pshelp({"import", files[i]}, home).status; });
        for (std::thread& writer : writers) writer.join();
        EXPECT_EQ(status, std::vector<int>(kFiles, 0));
        const Shown now = ShowCommandsInProcess(home);
        // The last writer left a catalog snapshot of the whole store.
        EXPECT_TRUE(fs::is_regular_file(ContentRootOf(home) + "/PowerShell/Catalog.snapshot"));
        EXPECT_EQ(ShownWithoutSnapshot(home, ShowCommandsInProcess).pages, now.pages);
        std::set<std::string> sorted(now.names.begin(), now.names.end());
        EXPECT_EQ(sorted, std::set<std::string>(expected.names.begin(), expected.names.end()));
        EXPECT_EQ(LostItems(now, expected, expected), 0);
        const std::string index =
            ReadBytes(ContentRootOf(home) + "/PowerShell/PowerShellIndex.idx");
        for (int i = 0; i < kFiles; ++i) {
            const std::string bundle = "Mod" + std::to_string(i) + ".dll-Help.html";
            // The index is UTF-16LE: look for the name's every other byte.
            std::string wide;
            for (char ch : bundle) wide += std::string{ch, '\0'};
            if (index.find(wide) == std::string::npos) ++lostBundles;
        }
        fs::remove_all(home);
    }
    std::cout << "parallel import rounds: " << kRounds << ", lost bundles: " << lostBundles << "\n";
    EXPECT_EQ(lostBundles, 0);

    const std::string home = m_Folder.Path("notes").string();
    ASSERT_EQ(Pshelp({"import", SampleHelp()}, home).status, 0);
    const std::string first(3000, 'a');
    const std::string second(5000, 'b');
    for (int round = 0; round < kRounds; ++round) {
        std::thread a([&] { Pshelp({"note", "set", "command", "Get-LarkItem"}, home, first); });
        std::thread b([&] { Pshelp({"note", "set", "command", "Get-LarkItem"}, home, second); });
        a.join();
        b.join();
        const std::string note = Pshelp({"note", "get", "command", "Get-LarkItem"}, home).out;
        EXPECT_TRUE(note == first || note == second) << note.size();
    }
}

// A store that cannot be written is reported by every import command, with exit status 1,
// and stays as it was: a read-only store (permissions bind no superuser: then run as an
// unprivileged user by scripts/run-unprivileged-tests) and a file where its folder would go.
TEST_F(StoreSafety, UnwritableStore_IsReported_ByEveryImport) {
    const std::string changedAbout = m_Folder.Path("about").string();
    fs::create_directories(changedAbout);
    WriteBytes(changedAbout + "/about_Larkspur.help.txt", "TOPIC\n    about_Larkspur\n");
    const std::string markdown = m_Folder.Path("markdown").string();
    WriteBytes(markdown + "/Get-LarkItem.md",
               "---\nexternal help file: Larkspur.Inventory.dll-Help.xml\nschema: 2.0.0\n---\n"
               "# Get-LarkItem\n\n## SYNOPSIS\nGets an item, from markdown.\n");
    WriteBytes(markdown + "/about_Larkspur.md",
               "# about_Larkspur\n\n## Short description\nFrom markdown.\n");
    const std::string manifest = m_Folder.Path("Mod.psd1").string();
    WriteBytes(manifest, "@{ CmdletsToExport = 'Get-ModThing' }");
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"import", m_Changed + "/" + kHelpFile}},
        {{"import-about", changedAbout}},
        {{"import-tree", m_Changed}},
        {{"import", markdown + "/Get-LarkItem.md"}},
        {{"import", markdown + "/about_Larkspur.md"}},
        {{"import-tree", markdown}},
        {{"import-aliases"}},
        {{"import", manifest}},
    };
    const std::string blocked = m_Folder.Path("blocked").string();
    WriteBytes(blocked + "/Quendra", "a file where the folder would go");
    const fs::path store = ContentRootOf(m_Old) + "/PowerShell";
    const Shown commands = Show(m_Old, "commands", "command");
#if defined(_WIN32)
    // A folder's read-only attribute does not stop writes into it: no read-only store here.
    const bool readOnly = false;
    const char* noReadOnly = "Windows has no POSIX permissions: read-only case left out";
#else
    const bool readOnly = ::geteuid() != 0;
    const char* noReadOnly = "permissions do not bind the superuser: read-only case left out";
#endif
    if (readOnly) fs::permissions(store, fs::perms::owner_write, fs::perm_options::remove);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        const RunResult noFolder = Pshelp(c.args, blocked);
        EXPECT_EQ(noFolder.status, 1);
        EXPECT_NE(noFolder.err.find("cannot be written: its folder does not exist"),
                  std::string::npos)
            << noFolder.err;
        if (!readOnly) continue;
        const RunResult run = Pshelp(c.args, m_Old);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot be written: permission denied"), std::string::npos)
            << run.err;
        EXPECT_EQ(LostItems(Show(m_Old, "commands", "command"), commands, commands), 0);
    }
    if (readOnly) fs::permissions(store, fs::perms::owner_write, fs::perm_options::add);
    if (!readOnly) GTEST_SKIP() << noReadOnly;
}

}  // namespace
}  // namespace pshelp
