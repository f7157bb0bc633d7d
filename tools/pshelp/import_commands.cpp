// import_commands.cpp: `pshelp import`, `pshelp import-about` and `pshelp import-tree`, and
// the diagnosis of a file the engine would not import.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "cli_args.h"
#include "commands.h"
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

// Reads the whole file; false when it cannot be opened or read.
bool ReadBytes(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::size_t ByteOrderMarkLength(const std::string& bytes) {
    static const std::string marks[] = {std::string("\x00\x00\xFE\xFF", 4),
                                        std::string("\xFF\xFE\x00\x00", 4), "\xEF\xBB\xBF",
                                        "\xFF\xFE", "\xFE\xFF"};
    for (const std::string& mark : marks) {
        if (bytes.compare(0, mark.size(), mark) == 0) return mark.size();
    }
    return 0;
}

// The bytes with the mark and every zero byte removed: for the ASCII markup of a MAML file
// this reads the same whether the file is 8-bit, UTF-8, UTF-16 or UTF-32.
std::string MarkupView(const std::string& bytes) {
    std::string view;
    view.reserve(bytes.size());
    for (std::size_t i = ByteOrderMarkLength(bytes); i < bytes.size(); ++i) {
        if (bytes[i] != '\0') view.push_back(bytes[i]);
    }
    return view;
}

bool StartsWithMarkup(const std::string& view) {
    const std::size_t first = view.find_first_not_of(" \t\r\n");
    return first != std::string::npos && view[first] == '<';
}

// True when the view holds a start tag `<name` (any letter case) followed by a blank,
// '>' or '/'.
bool HoldsStartTag(const std::string& lowerView, const std::string& name) {
    const std::string open = "<" + name;
    for (std::size_t at = lowerView.find(open); at != std::string::npos;
         at = lowerView.find(open, at + 1)) {
        const std::size_t next = at + open.size();
        if (next >= lowerView.size()) return false;
        const char c = lowerView[next];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// Whether a file can be made in the store's PowerShell folder (made if missing).
bool StoreWritable(const fs::path& root) {
    std::error_code error;
    const fs::path folder = root / "PowerShell";
    fs::create_directories(folder, error);
    const fs::path probe = folder / ".pshelp-write-test";
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out) return false;
    }
    fs::remove(probe, error);
    return true;
}

std::string DiagnoseFailure(const fs::path& path, const pshelp::String& contentRoot) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return "no such file";
    if (fs::is_directory(status)) return "it is a folder, not a file";
    std::string bytes;
    if (!ReadBytes(path, bytes)) return "it cannot be read";
    if (bytes.empty()) return "it is empty, not XML";
    if (!StartsWithMarkup(MarkupView(bytes))) return "not XML (it does not start with '<')";
    const fs::path root = PathFromUtf8(pshelp::text::Utf16ToUtf8(contentRoot));
    if (!StoreWritable(root)) {
        return "the content store cannot be written (" + PathToUtf8(root / "PowerShell") + ")";
    }
    return "not well-formed XML (the parser rejected it)";
}

// For a file the engine imported: a remark when it cannot have given any page.
std::string RemarkOnImported(const fs::path& path) {
    std::string bytes;
    if (!ReadBytes(path, bytes)) return {};
    const std::string view = LowerAscii(MarkupView(bytes));
    if (!HoldsStartTag(view, "helpitems")) return "it has no helpItems element, so no help items";
    if (!HoldsStartTag(view, "command:command") && !HoldsStartTag(view, "providerhelp")) {
        return "it holds no command or provider help";
    }
    return {};
}

void PrintOutcome(const std::string& path, const ImportOutcome& outcome) {
    if (!outcome.imported) {
        Message(path + ": not imported: " + outcome.remark);
    } else if (!outcome.remark.empty()) {
        OutLine("imported " + path + " (" + outcome.remark + ")");
    } else {
        OutLine("imported " + path);
    }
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
    const fs::path file = PathFromUtf8(path);
    outcome.imported = manager.ImportFile(pathText, flag);
    outcome.remark =
        outcome.imported ? RemarkOnImported(file) : DiagnoseFailure(file, manager.ContentRoot());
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
    for (const std::string& file : parsed.positionals) {
        const ImportOutcome outcome = ImportHelpFile(manager, file, flag);
        flag = 0;
        PrintOutcome(file, outcome);
        all = all && outcome.imported;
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
    manager.ImportAboutFiles(folderText, parsed.Has("--topic-titles") ? 1 : 0);
    const int count = AboutCount(manager);
    OutLine(std::to_string(count) + (count == 1 ? " about topic" : " about topics") +
            " in the catalog");
    return kExitOk;
}

int RunImportTree(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import-tree", "pshelp import-tree FOLDER [--reset] [--topic-titles]", args,
                  {{"--reset"}, {"--topic-titles"}}, 1, 1);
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
    for (const fs::path& folder : aboutFolders) {
        manager.ImportAboutFiles(
            pshelp::text::Utf8ToUtf16(PathToUtf8(folder),
                                      pshelp::text::Utf8Errors::kReplaceEachByte),
            titleFlag);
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
            " and " + std::to_string(aboutFolders.size()) + " about folders in " + time);
    OutLine("The catalog lists " + std::to_string(commands) + " commands, " +
            std::to_string(providers) + " providers and " + std::to_string(abouts) +
            " about topics");
    return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
