// demo_command.cpp: `pshelp demo`, a tour of the engine on the bundled samples, in a content
// root of its own.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "ascii.h"
#include "cli_args.h"
#include "commands.h"
#include "engine/store/store_names.h"
#include "host_os.h"
#include "import_outcome.h"
#include "list_kinds.h"
#include "output.h"
#include "pshelp/SearchFiles.h"
#include "result_text.h"
#include "safe_text.h"
#include "terminal_progress.h"
#include "text/utf8.h"
#include "type_codes.h"
#include "utf8_path.h"

#ifndef PSHELP_SOURCE_DIR
#define PSHELP_SOURCE_DIR "."
#endif
// Where an installed pshelp finds the samples, relative to its own folder.
#ifndef PSHELP_INSTALLED_SAMPLES
#define PSHELP_INSTALLED_SAMPLES "../share/PowerShellHelp/samples"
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
            OutExactLine("  " + text.substr(start, at - start));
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

bool HoldsSamples(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kHelpFileRelative, error) &&
           fs::is_directory(folder / kLibraryRelative, error);
}

// The samples: --samples DIR, else those installed with the program (found from its own
// folder, so an installed tree works wherever it is moved), else those of the source tree
// the program was built from.
bool FindSamples(const ParsedArgs& parsed, DemoPaths& paths) {
    std::vector<fs::path> candidates;
    if (parsed.Has("--samples")) {
        candidates.push_back(PathFromUtf8(parsed.Value("--samples")));
    } else {
        const std::string programFolder = ExecutableFolder();
        if (!programFolder.empty()) {
            candidates.push_back(PathFromUtf8(programFolder) / PSHELP_INSTALLED_SAMPLES);
        }
        candidates.push_back(PathFromUtf8(PSHELP_SOURCE_DIR "/samples"));
    }
    std::string tried;
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        paths.samples = fs::absolute(candidate, error).lexically_normal();
        if (HoldsSamples(paths.samples)) return true;
        tried += (tried.empty() ? "" : " or ") + PathToUtf8(paths.samples);
    }
    Message("cannot find the samples in " + tried + " (give their folder with --samples DIR)");
    return false;
}

// A folder or file name of the content root, as UTF-8.
std::string StoreName(const char16_t* name) { return text::Utf16ToUtf8(name); }

// text, padded with blanks to `width` characters.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The files below a folder whose names end in `suffix` (any letter case).
std::size_t CountFiles(const fs::path& folder, const std::string& suffix) {
    std::size_t count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (EndsWith(LowerAscii(PathToUtf8(it->path().filename())), suffix) &&
            it->is_regular_file(typeError)) {
            ++count;
        }
    }
    return count;
}

// Copies what is below `from` into the folder `to`, making folders and replacing files.
// Not fs::copy: MinGW's runtime tells files apart by device and inode number, and Windows
// gives no inode numbers, so every target that exists on the source's drive is taken for
// the source itself and refused with "File exists" (the content root always exists here).
void CopyFolderInto(const fs::path& from, const fs::path& to, std::error_code& error) {
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_directory(error)) {
            fs::create_directories(target, error);
        } else if (!error) {
            fs::remove(target, error);
            if (!error) fs::copy_file(it->path(), target, error);
        }
        if (error) return;
    }
}

// The tour of the engine on the demo's content root: each step shows the command that does
// the same, does it, and tells whether it went as it should.
class Tour {
  public:
    Tour(pshelp::CPowerShellHelpManager& manager, const DemoPaths& paths)
        : m_Manager(manager),
          m_Paths(paths),
          m_DataHome(PathToUtf8(paths.dataHome)),
          m_Root(PathToUtf8(paths.root)) {
        m_PageStyle.bold = StandardOutputStyle().bold;  // a fixed width: the same everywhere
    }

    void Introduce() const;
    bool CopyLibrary();
    bool ImportHelp();
    bool ListCatalog();
    bool ShowCommandPage();
    bool ShowAboutPage();
    bool SearchHelp();
    bool SearchFiles();
    bool StoreNote();
    bool ShowWhereContentLives();
    bool SuggestNextSteps();

  private:
    // One list of the catalog or the library, under its kind.
    void ShowList(const char* kind, const char* argument);

    pshelp::CPowerShellHelpManager& m_Manager;
    const DemoPaths& m_Paths;
    const std::string m_DataHome;
    const std::string m_Root;
    TextStyle m_PageStyle;
};

// The steps, in the order the tour takes them, each under its heading.
const struct {
    const char* heading;
    bool (Tour::*run)();
} kTourSteps[] = {
    {"1. The library", &Tour::CopyLibrary},
    {"2. Importing help", &Tour::ImportHelp},
    {"3. What the catalog and the library hold", &Tour::ListCatalog},
    {"4. A command page, as text", &Tour::ShowCommandPage},
    {"5. An about page, as text", &Tour::ShowAboutPage},
    {"6. A help search", &Tour::SearchHelp},
    {"7. A file search", &Tour::SearchFiles},
    {"8. A note", &Tour::StoreNote},
    {"9. Where the content lives", &Tour::ShowWhereContentLives},
    {"Try next", &Tour::SuggestNextSteps},
};

void Tour::Introduce() const {
    OutLine("pshelp demo: a tour of the help engine on the bundled samples.");
    OutLine("");
    OutLine("Content root: " + m_Root);
    OutLine("(a folder of its own: your own help content is not touched)");
    OutLine("Each step shows the command that does the same; to run them on this content,");
    OutLine("first: " + SetVariableCommand(DataHomeVariable(), m_DataHome));
}

// Copies the library part of the samples into the content root and says what came.
bool Tour::CopyLibrary() {
    const fs::path library = m_Paths.samples / kLibraryRelative;
    std::error_code error;
    CopyFolderInto(library, m_Paths.root, error);
    if (error) {
        Message("cannot copy the sample library into " + m_Root + ": " + error.message());
        return false;
    }
    using Getter = int (pshelp::CPowerShellHelpManager::*)(pshelp::StringArray&);
    const auto count = [&](Getter getter, const char* thing, const char* things = "") {
        pshelp::StringArray items;
        return Count(static_cast<std::size_t>((m_Manager.*getter)(items)), thing, things);
    };
    using Manager = pshelp::CPowerShellHelpManager;
    // The module maps and the VBScript pages are counted as the samples hold them: the engine
    // reads the maps at its next load and the VBScript index is not built yet.
    const std::string parts[][2] = {
        {StoreName(pshelp::kPowerShellFolder),
         StoreName(pshelp::kAliasTableFileName) + " and " +
             Count(CountFiles(library / StoreName(pshelp::kPowerShellFolder),
                              StoreName(pshelp::kModuleMapExtension)),
                   "module map")},
        {StoreName(pshelp::kManualsFolder),
         count(&Manager::GetManuals, "manual") + ", with chapter lists and pages"},
        {StoreName(pshelp::kEBooksFolder), count(&Manager::GetEBooks, "e-book") + " (PDF)"},
        {StoreName(pshelp::kQuickGuidesFolder),
         count(&Manager::GetQuickGuides, "quick guide") + " (PDF)"},
        {StoreName(pshelp::kVideosFolder), count(&Manager::GetVideos, "video") + " (.url)"},
        {StoreName(pshelp::kShortcutsFolder),
         count(&Manager::GetBookmarkCategories, "bookmark category", "bookmark categories") +
             " of .url files"},
        {StoreName(pshelp::kVBScriptFolder),
         Count(CountFiles(library / StoreName(pshelp::kVBScriptFolder),
                          StoreName(pshelp::kTopicPageExtension)),
               "topic page")},
    };
    OutLine("Copied the sample library into the content root:");
    for (const auto& part : parts) {
        std::string line = "  " + part[0];
        line.resize(16, ' ');
        OutLine(line + part[1]);
    }
    return true;
}

bool Tour::ImportHelp() {
    bool ok = true;
    const std::string helpFile = PathToUtf8(m_Paths.samples / kHelpFileRelative);
    Shell("pshelp import " + Quote(helpFile));
    const ImportOutcome outcome = ImportHelpFile(m_Manager, helpFile, 0);
    if (outcome.imported) {
        OutLine("imported " + helpFile);
    } else {
        Message(helpFile + ": not imported: " + outcome.remark);
        ok = false;
    }
    const std::string aboutFolder = PathToUtf8(m_Paths.samples / kAboutFolderRelative);
    Shell("pshelp import-about " + Quote(aboutFolder));
    m_Manager.ImportAboutFiles(text::Utf8ToUtf16(aboutFolder, text::Utf8Errors::kReplaceEachByte),
                               0);
    pshelp::StringArray abouts;
    m_Manager.GetAboutItems(abouts);
    OutLine(std::to_string(abouts.size()) + " about topics in the catalog");
    if (abouts.empty()) ok = false;
    // The first VBScript lookup of a topic without a page of its own name reads the index,
    // and builds it with the index tool when it is missing.
    const bool vbscriptFound =
        !m_Manager.GetHelp(TypeCode(pshelp::ItemType::VBScript), kVBScriptTopic).empty();
    pshelp::StringArray topics;
    m_Manager.GetVBScriptItems(topics);
    if (vbscriptFound && !topics.empty()) {
        OutLine("The VBScript index was built by tallowgate on first use: " +
                std::to_string(topics.size()) + " topics");
    } else {
        OutLine("The VBScript index could not be built (is tallowgate beside pshelp?)");
        ok = false;
    }
    return ok;
}

void Tour::ShowList(const char* kind, const char* argument) {
    const ListKind* listKind = FindListKind(kind);
    const pshelp::String argumentText =
        argument != nullptr ? text::Utf8ToUtf16(argument, text::Utf8Errors::kReplaceEachByte) : u"";
    const pshelp::StringArray items = ListEntries(m_Manager, *listKind, argumentText);
    const std::string label =
        std::string(kind) + (argument != nullptr ? std::string(" ") + Quote(argument) : "");
    ShowWrapped("  " + label + " (" + std::to_string(items.size()) + "):", items);
}

bool Tour::ListCatalog() {
    Shell("pshelp list KIND [ARG]");
    for (const char* kind : {"commands", "providers", "aliases", "modules", "manuals", "ebooks",
                             "quickguides", "videos", "categories", "vbscript"}) {
        ShowList(kind, nullptr);
    }
    ShowList("chapters", "Larkspur Field Guide");
    ShowList("bookmarks", "Community");
    pshelp::StringArray abouts;
    m_Manager.GetAboutItems(abouts);
    OutLine("  about (" + std::to_string(abouts.size()) + "):");
    for (const pshelp::String& about : abouts) OutLine("    " + text::Utf16ToUtf8(about));
    Shell("pshelp module Larkspur.Ledger");
    if (const pshelp::CModuleMap* map = m_Manager.GetModuleMap(u"Larkspur.Ledger")) {
        ShowFirstLines(Shown(ModuleMapText(*map)), 12);
        return true;
    }
    OutLine("  (no module map Larkspur.Ledger)");
    return false;
}

bool Tour::ShowCommandPage() {
    Shell("pshelp get command " + text::Utf16ToUtf8(kCommandName) + " --text");
    const pshelp::String page =
        m_Manager.GetHelp(TypeCode(pshelp::ItemType::Command), kCommandName);
    const bool found = !page.empty();
    if (found) {
        ShowFirstLines(ResultAsText(page, m_PageStyle), kPageLines);
    } else {
        OutLine("  (no page for " + text::Utf16ToUtf8(kCommandName) + ")");
    }
    OutLine("The raw page is HTML: pshelp get command " + text::Utf16ToUtf8(kCommandName) +
            " > page.html, then open page.html in a browser.");
    return found;
}

bool Tour::ShowAboutPage() {
    Shell("pshelp get about " + text::Utf16ToUtf8(kAboutName) + " --text");
    const pshelp::String page = m_Manager.GetHelp(TypeCode(pshelp::ItemType::About), kAboutName);
    if (page.empty()) {
        OutLine("  (no page for " + text::Utf16ToUtf8(kAboutName) + ")");
        return false;
    }
    ShowFirstLines(ResultAsText(page, m_PageStyle), kPageLines);
    return true;
}

bool Tour::SearchHelp() {
    Shell("pshelp search " + text::Utf16ToUtf8(kSearchText));
    int hits;
    {
        TerminalProgress bar(stderr);
        ScopedPresenter installed(&bar);
        hits = m_Manager.Search(kSearchText, 0, 0, 1, 1, 1, 1);
    }
    for (int i = 0; i < hits; ++i) {
        OutLine(std::to_string(m_Manager.GetSearchResultType(i)) + "\t" +
                text::Utf16ToUtf8(m_Manager.GetSearchResultEntry(i)));
    }
    OutLine("(" + std::to_string(hits) +
            " hits; the first column is the item type: 1 about topic, 2 command or provider page,");
    OutLine(" 3 VBScript topic, 12 manual chapter)");
    return hits != 0;
}

bool Tour::SearchFiles() {
    const std::string folder = PathToUtf8(m_Paths.samples / kAboutFolderRelative);
    Shell("pshelp find " + text::Utf16ToUtf8(kFindText) + " " + Quote(folder) + " '*.txt' --word");
    pshelp::CSearchFiles files;
    const int found = files.Search(
        kFindText, text::Utf8ToUtf16(folder, text::Utf8Errors::kReplaceEachByte), u"*.txt", 0, 1);
    for (int i = 0; i < found; ++i) OutLine(text::Utf16ToUtf8(files.GetSearchResultEntry(i)));
    return found != 0;
}

bool Tour::StoreNote() {
    pshelp::String echoed = kNoteText;
    echoed.pop_back();  // echo adds the line feed
    Shell("echo " + Quote(text::Utf16ToUtf8(echoed)) + " | pshelp note set command " +
          text::Utf16ToUtf8(kCommandName));
    m_Manager.SetNotes(TypeCode(pshelp::ItemType::Command), kCommandName, u"", kNoteText);
    OutLine("stored the note for command '" + text::Utf16ToUtf8(kCommandName) + "'");
    Shell("pshelp note get command " + text::Utf16ToUtf8(kCommandName));
    const pshelp::String note =
        m_Manager.GetNotes(TypeCode(pshelp::ItemType::Command), kCommandName, u"");
    if (note.empty()) {
        OutLine("(the note was not stored)");
        return false;
    }
    Out(text::Utf16ToUtf8(note));
    return true;
}

bool Tour::ShowWhereContentLives() {
    OutLine("Everything is plain files below " + m_Root + ":");
    using pshelp::kPowerShellFolder;
    OutLine("  " + Padded(StoreName(kPowerShellFolder) + "/", 15) +
            "the store: " + StoreName(pshelp::kStoreIndexFileName) + ", one bundle (" +
            StoreName(pshelp::kBundleExtension) + ") and item list");
    OutLine(std::string(17, ' ') + "(" + StoreName(pshelp::kItemListExtension) +
            ") per imported help file, about pages, " + StoreName(pshelp::kAliasTableFileName) +
            ", " + StoreName(pshelp::kModuleMapMask) + ",");
    OutLine(std::string(17, ' ') + "and the notes (*" + StoreName(pshelp::kNoteExtension) + ")");
    std::string library = " ";
    for (const char16_t* folder :
         {pshelp::kManualsFolder, pshelp::kEBooksFolder, pshelp::kQuickGuidesFolder,
          pshelp::kVideosFolder, pshelp::kShortcutsFolder, pshelp::kVBScriptFolder})
        library += " " + StoreName(folder) + "/";
    OutLine(library + "   the library");
    OutLine("Browse it with: ls -R " + Quote(m_Root));
    OutLine(std::string("Without ") + DataHomeVariable() +
            ", pshelp uses your own content root ('pshelp root' shows it).");
    return true;
}

bool Tour::SuggestNextSteps() {
    OutLine("  " + SetVariableCommand(DataHomeVariable(), m_DataHome));
    OutLine("  pshelp list about");
    OutLine("  pshelp get alias glk --text");
    OutLine("  pshelp get about about_Larkspur_Stocktake --text");
    OutLine("  pshelp search \"reorder level\" --about --manuals");
    OutLine("  pshelp get vbscript Split --text");
    OutLine("  pshelp list chapters \"Larkspur Field Guide\"");
    OutLine("  pshelp get video \"Larkspur in Five Minutes\"");
    OutLine("  pshelp import-tree FOLDER      (your own help or module folders)");
    OutLine("  pshelp --help");
    return true;
}

// The manager must have taken the demo's content root, never another one; a marker file
// says that the demo made it, so that a later demo may replace it.
bool TakeContentRoot(pshelp::CPowerShellHelpManager& manager, const DemoPaths& paths) {
    const fs::path engineRoot =
        PathFromUtf8(text::Utf16ToUtf8(manager.ContentRoot())).lexically_normal();
    if (engineRoot != paths.root.lexically_normal()) {
        Message("the engine chose the content root " + PathToUtf8(engineRoot) + " instead of " +
                PathToUtf8(paths.root) + "; the demo stops so as not to touch it");
        return false;
    }
    std::ofstream marker(paths.root / kMarkerName, std::ios::binary);
    marker << "Made by 'pshelp demo'; a later demo may replace this content root.\n";
    return true;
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
    if (!TakeContentRoot(manager, paths)) return kExitFailed;
    Tour tour(manager, paths);
    tour.Introduce();
    bool ok = true;
    for (const auto& step : kTourSteps) {
        Heading(step.heading);
        ok = (tour.*step.run)() && ok;
    }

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
