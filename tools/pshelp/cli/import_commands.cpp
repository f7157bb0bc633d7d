// import_commands.cpp: `pshelp import`, `pshelp import-about` and `pshelp import-tree`, and
// what they say of the engine's reason when a file was not imported.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "operations.h"
#include "output.h"
#include "terminal_progress.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace cli {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Why a store file could not be written, as the engine was told.
std::string WriteFailureText(const pshelp::ImportResult& result) {
    using pshelp::StoreWriteFailure;
    switch (result.writeFailure) {
        case StoreWriteFailure::NoSpace:
            return "no space left on the device";
        case StoreWriteFailure::Permission:
            return "permission denied";
        case StoreWriteFailure::FolderInTheWay:
            return "a folder is in the way";
        case StoreWriteFailure::NoFolder:
            return "its folder does not exist";
        case StoreWriteFailure::Unknown:
            break;
    }
    return "the write failed";
}

// What pshelp says of the engine's result: why the file was not imported, or a remark on a
// file that gave no pages; "" when there is nothing to say.
std::string ImportRemark(const pshelp::ImportResult& result) {
    using pshelp::ImportStatus;
    switch (result.status) {
        case ImportStatus::Imported:
            return {};
        case ImportStatus::NoHelpItemsElement:
            return "it has no helpItems element, so no help items";
        case ImportStatus::NoHelpItems:
            return "it holds no command or provider help";
        case ImportStatus::NotFound:
            return "no such file";
        case ImportStatus::IsFolder:
            return "it is a folder, not a file";
        case ImportStatus::Unreadable:
            return "it cannot be read";
        case ImportStatus::Empty:
            return "it is empty, not XML";
        case ImportStatus::NotXml:
            return "not XML (it does not start with '<')";
        case ImportStatus::Malformed: {
            std::string reason = "not well-formed XML: " + std::string(result.description);
            if (result.line > 0) {
                reason += " at line " + std::to_string(result.line) + ", column " +
                          std::to_string(result.column);
            }
            return reason;
        }
        case ImportStatus::WriteFailed:
            return "the content store cannot be written: " + WriteFailureText(result) + " (" +
                   pshelp::text::Utf16ToUtf8(result.file) + ")";
        case ImportStatus::NotRegular:
            return "it is a device, a named pipe or a socket, not a file";
    }
    return {};
}

bool IsAboutFileName(const std::string& name);

// Upper-cased item name to the file of this run that imported it.
using ItemFiles = std::map<std::string, std::string>;

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Notes the items a file added, as its item list file in the store names them.
void NoteAddedItems(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                    ItemFiles& files) {
    const fs::path list = PathFromUtf8(pshelp::text::Utf16ToUtf8(manager.ContentRoot())) /
                          "PowerShell" / (PathFromUtf8(path).stem().u8string() + ".index");
    std::ifstream in(list, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) files.emplace(UpperAscii(line), path);
    }
}

// One line for a file: how many items it added and how many it left out as imported before
// (and from which files); on standard error what kept it from being imported. False when it
// was not imported or held no help items.
bool PrintOutcome(const std::string& path, const ImportOutcome& outcome, const ItemFiles& files) {
    if (!outcome.imported) {
        std::string message = path + ": not imported: " + outcome.remark;
        if (IsAboutFileName(PathToUtf8(PathFromUtf8(path).filename())))
            message += "; about topics are text: import their folder with 'pshelp import-about'";
        Message(message);
        return false;
    }
    if (outcome.noItems) {
        Message(path + ": no help items: " + outcome.remark);
        return false;
    }
    std::string line = "imported " + path + ": " + std::to_string(outcome.added) +
                       (outcome.added == 1 ? " item" : " items");
    if (!outcome.skipped.empty()) {
        std::vector<std::string> from;
        for (const std::string& name : outcome.skipped) {
            const auto found = files.find(UpperAscii(name));
            if (found != files.end() &&
                std::find(from.begin(), from.end(), found->second) == from.end())
                from.push_back(found->second);
        }
        line += ", " + std::to_string(outcome.skipped.size()) + " skipped as already imported";
        for (std::size_t i = 0; i < from.size(); ++i) line += (i == 0 ? " from " : ", ") + from[i];
    }
    if (!outcome.remark.empty()) line += " (" + outcome.remark + ")";
    OutLine(line);
    return true;
}

int AboutCount(pshelp::CPowerShellHelpManager& manager) {
    pshelp::StringArray items;
    return manager.GetAboutItems(items);
}

// Orders paths as the engine's listings do: by name without regard to case, then exactly.
bool PathBefore(const fs::path& a, const fs::path& b) {
    const std::string x = PathToUtf8(a);
    const std::string y = PathToUtf8(b);
    const std::string lx = LowerAscii(x);
    const std::string ly = LowerAscii(y);
    return lx != ly ? lx < ly : x < y;
}

bool IsHelpFileName(const std::string& name) { return EndsWith(LowerAscii(name), "-help.xml"); }

bool IsAboutFileName(const std::string& name) {
    const std::string lower = LowerAscii(name);
    return lower.compare(0, 5, "about") == 0 && EndsWith(lower, ".txt");
}

// True for a folder name that is a culture: "de", "en-US", "zh-hant".
bool IsCultureName(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
    if (i < 2 || i > 3) return false;
    while (i < name.size()) {
        if (name[i] != '-') return false;
        const std::size_t start = ++i;
        while (i < name.size() && std::isalnum(static_cast<unsigned char>(name[i]))) ++i;
        if (i - start < 2 || i - start > 8) return false;
    }
    return true;
}

// The user's culture from the locale (LC_ALL, LC_MESSAGES, LANG): "de_AT.UTF-8" gives
// "de-AT"; "" for C and POSIX. When none is set, the system's setting for the user (on
// Windows), else "".
std::string LocaleCulture() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = GetEnvironment(name);
        if (value.empty()) continue;
        value = value.substr(0, value.find_first_of(".@"));
        if (value == "C" || value == "POSIX") return {};
        for (char& c : value) {
            if (c == '_') c = '-';
        }
        return IsCultureName(value) ? value : std::string();
    }
    const std::string system = SystemCulture();
    return IsCultureName(system) ? system : std::string();
}

// The cultures to look for, best first, in lower case: "de-AT" gives de-at, de-de, de,
// en-us, en.
std::vector<std::string> CultureChain(const std::string& culture) {
    std::vector<std::string> chain;
    const auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(chain.begin(), chain.end(), name) == chain.end())
            chain.push_back(name);
    };
    const std::string lower = LowerAscii(culture);
    const std::string language = lower.substr(0, lower.find('-'));
    add(lower);
    if (!language.empty()) {
        add(language + "-" + language);  // de-DE, fr-FR: the language's home region
        add(language);
    }
    add("en-us");
    add("en");
    return chain;
}

// Of paths that stand for the same content in several culture folders (`cultureOf` gives
// the culture of a path, or "" when it is in none), keeps the one of the first culture of
// `chain` that is there, else the first; the others go to `skipped`, their cultures to
// `skippedCultures`.
template <typename Key>
std::vector<fs::path> ChooseCultures(const std::vector<fs::path>& paths, Key key,
                                     const std::vector<std::string>& chain,
                                     std::vector<fs::path>& skipped,
                                     std::vector<std::string>& skippedCultures,
                                     std::vector<std::string>& chosenCultures) {
    std::map<std::string, std::vector<std::size_t>> groups;
    std::vector<std::string> cultures(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string culture;
        const std::string group = key(paths[i], culture);
        cultures[i] = culture;
        if (!culture.empty()) groups[group].push_back(i);
    }
    std::vector<bool> keep(paths.size(), true);
    for (const auto& entry : groups) {
        const std::vector<std::size_t>& members = entry.second;
        if (members.size() < 2) continue;
        std::size_t best = members.front();
        bool matched = false;
        for (const std::string& wanted : chain) {
            for (const std::size_t member : members) {
                if (LowerAscii(cultures[member]) == wanted) {
                    best = member;
                    matched = true;
                    break;
                }
            }
            if (matched) break;
        }
        if (std::find(chosenCultures.begin(), chosenCultures.end(), cultures[best]) ==
            chosenCultures.end())
            chosenCultures.push_back(cultures[best]);
        for (const std::size_t member : members) {
            if (member == best) continue;
            keep[member] = false;
            skipped.push_back(paths[member]);
            if (std::find(skippedCultures.begin(), skippedCultures.end(), cultures[member]) ==
                skippedCultures.end())
                skippedCultures.push_back(cultures[member]);
        }
    }
    std::vector<fs::path> kept;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (keep[i]) kept.push_back(paths[i]);
    }
    return kept;
}

std::string JoinNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) { return fs::u8path(utf8); }

std::string PathToUtf8(const fs::path& path) { return path.u8string(); }

ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag) {
    ImportOutcome outcome;
    pshelp::String pathText;
    if (!pshelp::text::ValidUtf8ToUtf16(path, pathText)) {
        outcome.remark = "its name is not valid UTF-8";
        return outcome;
    }
    outcome.imported = manager.ImportFile(pathText, flag);
    const pshelp::ImportResult& result = manager.LastImportResult();
    outcome.remark = ImportRemark(result);
    outcome.noItems = result.status == pshelp::ImportStatus::NoHelpItemsElement ||
                      result.status == pshelp::ImportStatus::NoHelpItems;
    outcome.added = result.itemsAdded;
    for (const pshelp::String& name : result.skippedNames)
        outcome.skipped.push_back(pshelp::text::Utf16ToUtf8(name));
    return outcome;
}

bool HoldsAboutTopics(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsAboutFileName(PathToUtf8(it->path().filename())) && it->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

int RunImport(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import", "pshelp import FILE... [--reset]", args, {{"--reset"}}, 1, SIZE_MAX);
    for (const std::string& file : parsed.positionals) ArgText("import", file);
    pshelp::CPowerShellHelpManager manager;
    bool all = true;
    int flag = parsed.Has("--reset") ? 1 : 0;
    ItemFiles files;
    for (const std::string& file : parsed.positionals) {
        const ImportOutcome outcome = ImportHelpFile(manager, file, flag);
        flag = 0;
        if (!PrintOutcome(file, outcome, files)) all = false;
        if (outcome.imported && outcome.added > 0) NoteAddedItems(manager, file, files);
    }
    return all ? kExitOk : kExitFailed;
}

int RunImportAbout(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import-about", "pshelp import-about FOLDER [--topic-titles]", args,
                  {{"--topic-titles"}}, 1, 1);
    const std::string& folder = parsed.positionals[0];
    const pshelp::String folderText = ArgText("import-about", folder);
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(folder), error)) {
        Message(folder + ": no such folder");
        return kExitFailed;
    }
    if (!HoldsAboutTopics(PathFromUtf8(folder))) {
        Message(folder + ": holds no about topics (about*.txt)");
        return kExitFailed;
    }
    pshelp::CPowerShellHelpManager manager;
    manager.Init();  // the known names that pages link to come from the catalog
    const bool written = manager.ImportAboutFiles(folderText, parsed.Has("--topic-titles") ? 1 : 0);
    if (!written) Message(folder + ": not imported: " + ImportRemark(manager.LastImportResult()));
    const int count = AboutCount(manager);
    OutLine(std::to_string(count) + (count == 1 ? " about topic" : " about topics") +
            " in the catalog");
    return written ? kExitOk : kExitFailed;
}

int RunImportTree(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs(
        "import-tree", "pshelp import-tree FOLDER [--culture NAME] [--reset] [--topic-titles]",
        args, {{"--reset"}, {"--topic-titles"}, {"--culture", true}}, 1, 1);
    if (parsed.Has("--culture") && !IsCultureName(parsed.Value("--culture"))) {
        throw UsageError(
            "'" + parsed.Value("--culture") + "' is not a culture name (such as de, de-AT, en-US)",
            "import-tree");
    }
    const std::string& top = parsed.positionals[0];
    ArgText("import-tree", top);
    const fs::path topPath = PathFromUtf8(top);
    std::error_code error;
    if (!fs::is_directory(topPath, error)) {
        Message(top + ": no such folder");
        return kExitFailed;
    }
    const auto started = std::chrono::steady_clock::now();

    std::vector<fs::path> helpFiles;
    std::vector<fs::path> aboutFolders;
    const auto noteFile = [&](const fs::path& path) {
        const std::string name = PathToUtf8(path.filename());
        if (IsHelpFileName(name)) helpFiles.push_back(path);
        if (IsAboutFileName(name)) aboutFolders.push_back(path.parent_path());
    };
    for (fs::recursive_directory_iterator
             it(topPath, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) noteFile(it->path());
    }
    std::sort(helpFiles.begin(), helpFiles.end(), PathBefore);
    std::sort(aboutFolders.begin(), aboutFolders.end(), PathBefore);
    aboutFolders.erase(std::unique(aboutFolders.begin(), aboutFolders.end()), aboutFolders.end());
    if (helpFiles.empty() && aboutFolders.empty()) {
        Message(top + ": holds no help files (*-help.xml) and no about topics (about*.txt)");
        return kExitFailed;
    }
    // The same help file (or about folder) in several culture folders is imported once, in
    // the culture asked for, else the user's, else along the fallback chain.
    const std::vector<std::string> chain =
        CultureChain(parsed.Has("--culture") ? parsed.Value("--culture") : LocaleCulture());
    std::vector<fs::path> skipped;
    std::vector<std::string> skippedCultures;
    std::vector<std::string> chosenCultures;
    helpFiles = ChooseCultures(
        helpFiles,
        [](const fs::path& file, std::string& culture) {
            const fs::path folder = file.parent_path();
            const std::string name = PathToUtf8(folder.filename());
            culture = IsCultureName(name) ? name : std::string();
            return PathToUtf8(folder.parent_path()) + '\n' +
                   LowerAscii(PathToUtf8(file.filename()));
        },
        chain, skipped, skippedCultures, chosenCultures);
    const std::size_t skippedFiles = skipped.size();
    aboutFolders = ChooseCultures(
        aboutFolders,
        [](const fs::path& folder, std::string& culture) {
            const std::string name = PathToUtf8(folder.filename());
            culture = IsCultureName(name) ? name : std::string();
            return PathToUtf8(folder.parent_path());
        },
        chain, skipped, skippedCultures, chosenCultures);

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    TerminalProgress bar(stderr);
    const int total = static_cast<int>(helpFiles.size() + aboutFolders.size());
    bar.Start("Importing help", total);
    int step = 0;
    int imported = 0;
    int flag = parsed.Has("--reset") ? 1 : 0;
    for (const fs::path& file : helpFiles) {
        const ImportOutcome outcome = ImportHelpFile(manager, PathToUtf8(file), flag);
        flag = 0;
        if (outcome.imported) {
            ++imported;
        } else {
            bar.Finish();
            Message(PathToUtf8(file) + ": not imported: " + outcome.remark);
        }
        bar.Step(++step);
    }
    const int titleFlag = parsed.Has("--topic-titles") ? 1 : 0;
    int aboutFailed = 0;
    for (const fs::path& folder : aboutFolders) {
        if (!manager.ImportAboutFiles(
                pshelp::text::Utf8ToUtf16(PathToUtf8(folder),
                                          pshelp::text::Utf8Errors::kReplaceEachByte),
                titleFlag)) {
            ++aboutFailed;
            bar.Finish();
            Message(PathToUtf8(folder) +
                    ": not imported: " + ImportRemark(manager.LastImportResult()));
        }
        bar.Step(++step);
    }
    bar.Finish();

    pshelp::StringArray items;
    const int commands = manager.GetCmdLets(items);
    const int providers = manager.GetProviderHelp(items);
    const int abouts = manager.GetAboutItems(items);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int failed = static_cast<int>(helpFiles.size()) - imported;
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    OutLine("Imported " + std::to_string(imported) + " of " + std::to_string(helpFiles.size()) +
            " help files" + (failed > 0 ? " (" + std::to_string(failed) + " failed)" : "") +
            " and " + std::to_string(aboutFolders.size()) + " about folders" +
            (aboutFailed > 0 ? " (" + std::to_string(aboutFailed) + " failed)" : "") + " in " +
            time);
    OutLine("The catalog lists " + std::to_string(commands) + " commands, " +
            std::to_string(providers) + " providers and " + std::to_string(abouts) +
            " about topics");
    if (!skipped.empty()) {
        OutLine("Help in several cultures: imported " + JoinNames(chosenCultures) + "; skipped " +
                std::to_string(skippedFiles) + " help files and " +
                std::to_string(skipped.size() - skippedFiles) + " about folders in " +
                JoinNames(skippedCultures) + " (choose with --culture NAME)");
    }
    return failed == 0 && aboutFailed == 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
