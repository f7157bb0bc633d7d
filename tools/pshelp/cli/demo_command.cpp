// demo_command.cpp: `pshelp demo`, a tour of the engine on the bundled samples, in a content
// root of its own.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "operations.h"
#include "output.h"
#include "pshelp/SearchFiles.h"
#include "terminal_progress.h"
#include "text/utf8.h"
#include "type_codes.h"

#ifndef PSHELP_SOURCE_DIR
#define PSHELP_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
namespace text = pshelp::text;

namespace cli {
namespace {

// Written into a content root the demo made, so that a later demo may replace it and no
// other content root is ever taken for one.
const char kMarkerName[] = ".pshelp-demo";

// What the tour shows; all of it is in the samples.
const char kHelpFileRelative[] = "Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml";
const char kAboutFolderRelative[] = "Larkspur.Inventory/en-US";
const char kLibraryRelative[] = "content";
const char16_t kCommandName[] = u"Get-LarkItem";
const char16_t kAboutName[] = u"about_Larkspur_Bins";
const char16_t kVBScriptTopic[] = u"InStr";
const char16_t kSearchText[] = u"stocktake";
const char16_t kFindText[] = u"Get-LarkItem";
const char16_t kNoteText[] = u"Count bin A-07 by hand: its scanner label is worn.\n";
const std::size_t kPageLines = 32;

struct DemoPaths {
    fs::path samples;
    fs::path dataHome;
    fs::path root;  // the content root inside dataHome
};

void Heading(const std::string& title) {
    OutLine("");
    OutLine("== " + title + " ==");
}

void Shell(const std::string& command) { OutLine("$ " + command); }

std::string Quote(const std::string& text) {
    if (text.find_first_of(" \t'\"\\$`*?[]()&;|<>~#!") == std::string::npos && !text.empty()) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// "N thing" or "N things".
std::string Count(std::size_t count, const std::string& thing, const std::string& things = {}) {
    return std::to_string(count) + " " +
           (count == 1       ? thing
            : things.empty() ? thing + "s"
                             : things);
}

// Prints `head` followed by the items, comma-separated and wrapped below it.
void ShowWrapped(const std::string& head, const pshelp::StringArray& items) {
    constexpr std::size_t kWidth = 78;
    std::string line = head;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = text::Utf16ToUtf8(items[i]) + (i + 1 < items.size() ? "," : "");
        if (text::CountCodePoints(line) + 1 + text::CountCodePoints(item) > kWidth &&
            line.size() > 6) {
            OutLine(line);
            line = "      " + item;
        } else {
            line += " " + item;
        }
    }
    OutLine(line);
}

// Prints the first lines of a rendered page, indented, and how many were left out.
void ShowFirstLines(const std::string& text, std::size_t limit) {
    std::size_t start = 0;
    std::size_t shown = 0;
    std::size_t total = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n') continue;
        if (shown < limit) {
            OutLine("  " + text.substr(start, at - start));
            ++shown;
        }
        ++total;
        start = at + 1;
    }
    if (total > shown) {
        OutLine("  ... (" + std::to_string(total - shown) +
                " more lines: run the command above to see them all)");
    }
}

bool MakeFreshTemporaryFolder(fs::path& folder) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return false;
    std::random_device device;
    std::mt19937_64 random(
        (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "pshelp-demo-%08llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFull));
        folder = base / name;
        if (fs::create_directory(folder, error)) return true;
    }
    return false;
}

// Chooses and prepares the data home; false (with a message) when the demo must not run.
bool PrepareDataHome(const ParsedArgs& parsed, DemoPaths& paths) {
    std::error_code error;
    if (parsed.Has("--data-home")) {
        paths.dataHome = fs::absolute(PathFromUtf8(parsed.Value("--data-home")), error);
        if (error) {
            Message("cannot use --data-home " + parsed.Value("--data-home") + ": " +
                    error.message());
            return false;
        }
        paths.dataHome = paths.dataHome.lexically_normal();
    } else if (!MakeFreshTemporaryFolder(paths.dataHome)) {
        Message("cannot make a temporary folder for the demo (try --data-home DIR)");
        return false;
    }
    paths.root = paths.dataHome / "Quendra" / "Folioscope" / "Content";
    if (fs::exists(paths.root, error)) {
        if (!fs::exists(paths.root / kMarkerName, error)) {
            Message(PathToUtf8(paths.dataHome) +
                    " already holds a content root that the demo did not make; "
                    "choose another --data-home");
            return false;
        }
        fs::remove_all(paths.root, error);
        if (error) {
            Message("cannot replace the earlier demo content in " + PathToUtf8(paths.root) + ": " +
                    error.message());
            return false;
        }
    }
    fs::create_directories(paths.dataHome, error);
    if (!fs::is_directory(paths.dataHome, error)) {
        Message("cannot make the folder " + PathToUtf8(paths.dataHome));
        return false;
    }
    // The engine takes its data folder from XDG_DATA_HOME on POSIX and from
    // PSHELP_COMMON_APPDATA on Windows; both are set, so the choice is the engine's own.
    return SetEnvironment("XDG_DATA_HOME", PathToUtf8(paths.dataHome)) &&
           SetEnvironment("PSHELP_COMMON_APPDATA", PathToUtf8(paths.dataHome));
}

bool FindSamples(const ParsedArgs& parsed, DemoPaths& paths) {
    paths.samples = parsed.Has("--samples") ? PathFromUtf8(parsed.Value("--samples"))
                                            : PathFromUtf8(PSHELP_SOURCE_DIR "/samples");
    std::error_code error;
    paths.samples = fs::absolute(paths.samples, error).lexically_normal();
    if (!fs::is_regular_file(paths.samples / kHelpFileRelative, error) ||
        !fs::is_directory(paths.samples / kLibraryRelative, error)) {
        Message("cannot find the samples in " + PathToUtf8(paths.samples) +
                " (give their folder with --samples DIR)");
        return false;
    }
    return true;
}

// The files below a folder whose names end in `suffix` (any letter case).
std::size_t CountFiles(const fs::path& folder, const std::string& suffix) {
    std::size_t count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = PathToUtf8(it->path().filename());
        for (char& ch : name) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
        std::error_code typeError;
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            it->is_regular_file(typeError)) {
            ++count;
        }
    }
    return count;
}

// Copies the library part of the samples into the content root and says what came.
bool CopyLibrary(pshelp::CPowerShellHelpManager& manager, const DemoPaths& paths) {
    std::error_code error;
    fs::copy(paths.samples / kLibraryRelative, paths.root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        Message("cannot copy the sample library into " + PathToUtf8(paths.root) + ": " +
                error.message());
        return false;
    }
    using Getter = int (pshelp::CPowerShellHelpManager::*)(pshelp::StringArray&);
    const auto count = [&](Getter getter, const char* thing, const char* things = "") {
        pshelp::StringArray items;
        return Count(static_cast<std::size_t>((manager.*getter)(items)), thing, things);
    };
    using Manager = pshelp::CPowerShellHelpManager;
    const std::string parts[][2] = {
        {"PowerShell",
         "Alias.table and " + Count(CountFiles(paths.root / "PowerShell", ".map"), "module map")},
        {"Manuals", count(&Manager::GetManuals, "manual") + ", with chapter lists and pages"},
        {"E-Books", count(&Manager::GetEBooks, "e-book") + " (PDF)"},
        {"Quick Guides", count(&Manager::GetQuickGuides, "quick guide") + " (PDF)"},
        {"Videos", count(&Manager::GetVideos, "video") + " (.url)"},
        {"Shortcuts",
         count(&Manager::GetBookmarkCategories, "bookmark category", "bookmark categories") +
             " of .url files"},
        {"VBScript", Count(CountFiles(paths.root / "VBScript", ".htm"), "topic page")},
    };
    OutLine("Copied the sample library into the content root:");
    for (const auto& part : parts) {
        std::string line = "  " + part[0];
        line.resize(16, ' ');
        OutLine(line + part[1]);
    }
    return true;
}

// One list of the catalog or the library, under its kind.
void ShowList(pshelp::CPowerShellHelpManager& manager, const char* kind, const char* argument) {
    const ListKind* listKind = FindListKind(kind);
    const pshelp::String argumentText =
        argument != nullptr ? text::Utf8ToUtf16(argument, text::Utf8Errors::kReplaceEachByte) : u"";
    const pshelp::StringArray items = ListEntries(manager, *listKind, argumentText);
    const std::string label =
        std::string(kind) + (argument != nullptr ? std::string(" ") + Quote(argument) : "");
    ShowWrapped("  " + label + " (" + std::to_string(items.size()) + "):", items);
}

}  // namespace

int RunDemo(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("demo", "pshelp demo [--data-home DIR] [--samples DIR]",
                                        args, {{"--data-home", true}, {"--samples", true}}, 0, 0);
    ArgText("demo", parsed.Value("--data-home"));
    ArgText("demo", parsed.Value("--samples"));
    const auto started = std::chrono::steady_clock::now();
    DemoPaths paths;
    if (!FindSamples(parsed, paths) || !PrepareDataHome(parsed, paths)) return kExitFailed;

    // The manager takes its content root from the data folder variables set just above.
    pshelp::CPowerShellHelpManager manager;
    const fs::path engineRoot =
        PathFromUtf8(text::Utf16ToUtf8(manager.ContentRoot())).lexically_normal();
    if (engineRoot != paths.root.lexically_normal()) {
        Message("the engine chose the content root " + PathToUtf8(engineRoot) + " instead of " +
                PathToUtf8(paths.root) + "; the demo stops so as not to touch it");
        return kExitFailed;
    }
    {
        std::ofstream marker(paths.root / kMarkerName, std::ios::binary);
        marker << "Made by 'pshelp demo'; a later demo may replace this content root.\n";
    }

    const std::string dataHome = PathToUtf8(paths.dataHome);
    const std::string rootText = PathToUtf8(paths.root);
    bool ok = true;
    OutLine("pshelp demo: a tour of the help engine on the bundled samples.");
    OutLine("");
    OutLine("Content root: " + rootText);
    OutLine("(a folder of its own: your own help content is not touched)");
    OutLine("Each step shows the command that does the same; to run them on this content,");
    OutLine("first: " + SetVariableCommand(DataHomeVariable(), dataHome));

    Heading("1. The library");
    ok = CopyLibrary(manager, paths) && ok;

    Heading("2. Importing help");
    const std::string helpFile = PathToUtf8(paths.samples / kHelpFileRelative);
    Shell("pshelp import " + Quote(helpFile));
    const ImportOutcome outcome = ImportHelpFile(manager, helpFile, 0);
    if (outcome.imported) {
        OutLine("imported " + helpFile);
    } else {
        Message(helpFile + ": not imported: " + outcome.remark);
        ok = false;
    }
    const std::string aboutFolder = PathToUtf8(paths.samples / kAboutFolderRelative);
    Shell("pshelp import-about " + Quote(aboutFolder));
    manager.ImportAboutFiles(text::Utf8ToUtf16(aboutFolder, text::Utf8Errors::kReplaceEachByte), 0);
    pshelp::StringArray abouts;
    manager.GetAboutItems(abouts);
    OutLine(std::to_string(abouts.size()) + " about topics in the catalog");
    if (abouts.empty()) ok = false;
    // The first VBScript lookup of a topic without a page of its own name reads the index,
    // and builds it with the index tool when it is missing.
    const bool vbscriptFound =
        !manager.GetHelp(TypeCode(pshelp::ItemType::VBScript), kVBScriptTopic).empty();
    pshelp::StringArray topics;
    manager.GetVBScriptItems(topics);
    if (vbscriptFound && !topics.empty()) {
        OutLine("The VBScript index was built by tallowgate on first use: " +
                std::to_string(topics.size()) + " topics");
    } else {
        OutLine("The VBScript index could not be built (is tallowgate beside pshelp?)");
        ok = false;
    }

    Heading("3. What the catalog and the library hold");
    Shell("pshelp list KIND [ARG]");
    for (const char* kind : {"commands", "providers", "aliases", "modules", "manuals", "ebooks",
                             "quickguides", "videos", "categories", "vbscript"}) {
        ShowList(manager, kind, nullptr);
    }
    ShowList(manager, "chapters", "Larkspur Field Guide");
    ShowList(manager, "bookmarks", "Community");
    OutLine("  about (" + std::to_string(abouts.size()) + "):");
    for (const pshelp::String& about : abouts) OutLine("    " + text::Utf16ToUtf8(about));
    Shell("pshelp module Larkspur.Ledger");
    if (const pshelp::CModuleMap* map = manager.GetModuleMap(u"Larkspur.Ledger")) {
        ShowFirstLines(ModuleMapText(*map), 12);
    } else {
        OutLine("  (no module map Larkspur.Ledger)");
        ok = false;
    }

    TextStyle style;  // a fixed width keeps the tour the same on every terminal
    style.bold = StandardOutputStyle().bold;
    Heading("4. A command page, as text");
    Shell("pshelp get command " + text::Utf16ToUtf8(kCommandName) + " --text");
    const pshelp::String commandPage =
        manager.GetHelp(TypeCode(pshelp::ItemType::Command), kCommandName);
    if (commandPage.empty()) {
        OutLine("  (no page for " + text::Utf16ToUtf8(kCommandName) + ")");
        ok = false;
    } else {
        ShowFirstLines(ResultAsText(commandPage, style), kPageLines);
    }
    OutLine("The raw page is HTML: pshelp get command " + text::Utf16ToUtf8(kCommandName) +
            " > page.html, then open page.html in a browser.");

    Heading("5. An about page, as text");
    Shell("pshelp get about " + text::Utf16ToUtf8(kAboutName) + " --text");
    const pshelp::String aboutPage = manager.GetHelp(TypeCode(pshelp::ItemType::About), kAboutName);
    if (aboutPage.empty()) {
        OutLine("  (no page for " + text::Utf16ToUtf8(kAboutName) + ")");
        ok = false;
    } else {
        ShowFirstLines(ResultAsText(aboutPage, style), kPageLines);
    }

    Heading("6. A help search");
    Shell("pshelp search " + text::Utf16ToUtf8(kSearchText));
    int hits;
    {
        TerminalProgress bar(stderr);
        ScopedPresenter installed(&bar);
        hits = manager.Search(kSearchText, 0, 0, 1, 1, 1, 1);
    }
    for (int i = 0; i < hits; ++i) {
        OutLine(std::to_string(manager.GetSearchResultType(i)) + "\t" +
                text::Utf16ToUtf8(manager.GetSearchResultEntry(i)));
    }
    OutLine("(" + std::to_string(hits) +
            " hits; the first column is the item type: 1 about topic, 2 command or provider page,");
    OutLine(" 3 VBScript topic, 12 manual chapter)");
    if (hits == 0) ok = false;

    Heading("7. A file search");
    const std::string findFolder = PathToUtf8(paths.samples / kAboutFolderRelative);
    Shell("pshelp find " + text::Utf16ToUtf8(kFindText) + " " + Quote(findFolder) +
          " '*.txt' --word");
    pshelp::CSearchFiles files;
    const int found =
        files.Search(kFindText, text::Utf8ToUtf16(findFolder, text::Utf8Errors::kReplaceEachByte),
                     u"*.txt", 0, 1);
    for (int i = 0; i < found; ++i) OutLine(text::Utf16ToUtf8(files.GetSearchResultEntry(i)));
    if (found == 0) ok = false;

    Heading("8. A note");
    pshelp::String echoed = kNoteText;
    echoed.pop_back();  // echo adds the line feed
    Shell("echo " + Quote(text::Utf16ToUtf8(echoed)) + " | pshelp note set command " +
          text::Utf16ToUtf8(kCommandName));
    manager.SetNotes(TypeCode(pshelp::ItemType::Command), kCommandName, u"", kNoteText);
    OutLine("stored the note for command '" + text::Utf16ToUtf8(kCommandName) + "'");
    Shell("pshelp note get command " + text::Utf16ToUtf8(kCommandName));
    const pshelp::String note =
        manager.GetNotes(TypeCode(pshelp::ItemType::Command), kCommandName, u"");
    if (note.empty()) {
        OutLine("(the note was not stored)");
        ok = false;
    } else {
        Out(text::Utf16ToUtf8(note));
    }

    Heading("9. Where the content lives");
    OutLine("Everything is plain files below " + rootText + ":");
    OutLine("  PowerShell/    the store: PowerShellIndex.idx, one bundle (.html) and item list");
    OutLine("                 (.index) per imported help file, about pages, Alias.table, *.map,");
    OutLine("                 and the notes (*.Notes)");
    OutLine("  Manuals/ E-Books/ Quick Guides/ Videos/ Shortcuts/ VBScript/   the library");
    OutLine("Browse it with: ls -R " + Quote(rootText));
    OutLine(std::string("Without ") + DataHomeVariable() +
            ", pshelp uses your own content root ('pshelp root' shows it).");

    Heading("Try next");
    OutLine("  " + SetVariableCommand(DataHomeVariable(), dataHome));
    OutLine("  pshelp list about");
    OutLine("  pshelp get alias glk --text");
    OutLine("  pshelp get about about_Larkspur_Stocktake --text");
    OutLine("  pshelp search \"reorder level\" --about --manuals");
    OutLine("  pshelp get vbscript Split --text");
    OutLine("  pshelp list chapters \"Larkspur Field Guide\"");
    OutLine("  pshelp get video \"Larkspur in Five Minutes\"");
    OutLine("  pshelp import-tree FOLDER      (your own help or module folders)");
    OutLine("  pshelp --help");

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char done[64];
    std::snprintf(done, sizeof done, "%.2f s", seconds);
    OutLine("");
    OutLine(ok ? std::string("Demo finished in ") + done + "."
               : std::string("Demo finished in ") + done + ", but some steps failed (see above).");
    return ok ? kExitOk : kExitFailed;
}

}  // namespace cli
