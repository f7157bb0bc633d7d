// import_commands.cpp: `pshelp import`, `pshelp import-about` and `pshelp import-tree`, and
// what they say of the engine's reason when a file was not imported.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
    // Only A to Z change. The bytes of multi-byte UTF-8 characters lie above them and stay intact.
    for (char& c : text) c = LowerAscii(c);
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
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
    // Reached for Unknown and for any value without a case of its own.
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

void PrintOutcome(const std::string& path, const ImportOutcome& outcome) {
    // Failures go through Message and successes through OutLine. An imported file may still carry
    // a remark, which is then added in brackets.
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
    // Names that differ only in case are ordered by their exact bytes, so "About" comes before
    // "about". Without this step their order would be left open and could change between runs.
    return lx != ly ? lx < ly : x < y;
}

// The name is lowered first, so "Foo.dll-Help.xml" matches as well.
bool IsHelpFileName(const std::string& name) { return EndsWith(LowerAscii(name), "-help.xml"); }

bool IsAboutFileName(const std::string& name) {
    const std::string lower = LowerAscii(name);
    // Only "about" is required, without an underscore. A name shorter than five characters
    // compares unequal and is refused.
    return lower.compare(0, 5, "about") == 0 && EndsWith(lower, ".txt");
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) { return fs::u8path(utf8); }

std::string PathToUtf8(const fs::path& path) { return path.u8string(); }

ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag) {
    ImportOutcome outcome;
    pshelp::String pathText;
    // A name that is not valid UTF-8 is refused here, before the manager is called.
    if (!pshelp::text::ValidUtf8ToUtf16(path, pathText)) {
        outcome.remark = "its name is not valid UTF-8";
        return outcome;
    }
    outcome.imported = manager.ImportFile(pathText, flag);
    // Read straight after ImportFile, because it describes the manager's latest import. The remark
    // is filled on success as well, since a file may import without giving pages.
    outcome.remark = ImportRemark(manager.LastImportResult());
    return outcome;
}

bool HoldsAboutTopics(const fs::path& folder) {
    std::error_code error;
    // Looks at the folder's own entries, not at subfolders. The error code keeps the iterator from
    // throwing, and a folder that cannot be opened gives false.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The type test rules out a subfolder that happens to be named like a topic file.
        if (IsAboutFileName(PathToUtf8(it->path().filename())) && it->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

int RunImport(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import", "pshelp import FILE... [--reset]", args, {{"--reset"}}, 1, SIZE_MAX);
    // Each name passes through ArgText before the first import begins. The converted text is not
    // used here, as ImportHelpFile converts the path itself.
    for (const std::string& file : parsed.positionals) ArgText("import", file);
    pshelp::CPowerShellHelpManager manager;
    bool all = true;
    int flag = parsed.Has("--reset") ? 1 : 0;
    for (const std::string& file : parsed.positionals) {
        const ImportOutcome outcome = ImportHelpFile(manager, file, flag);
        // Only the first file carries the reset. For "a b --reset", a gets 1 and b gets 0, since a
        // second reset would come after a's import.
        flag = 0;
        PrintOutcome(file, outcome);
        // A failed file does not stop the others, but it makes the command's exit code report
        // failure.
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
    // With an error code the test returns false instead of throwing, so a missing path and a path
    // to a plain file end in the same message.
    if (!fs::is_directory(PathFromUtf8(folder), error)) {
        Message(folder + ": no such folder");
        return kExitFailed;
    }
    // Checked before the manager is created, so a folder without topics ends the command before
    // any import starts.
    if (!HoldsAboutTopics(PathFromUtf8(folder))) {
        Message(folder + ": holds no about topics (about*.txt)");
        return kExitFailed;
    }
    pshelp::CPowerShellHelpManager manager;
    manager.Init();  // the known names that pages link to come from the catalog
    const bool written = manager.ImportAboutFiles(folderText, parsed.Has("--topic-titles") ? 1 : 0);
    if (!written) Message(folder + ": not imported: " + ImportRemark(manager.LastImportResult()));
    // Counts the whole catalog, not just this folder's topics, and is printed after a failed
    // import too.
    const int count = AboutCount(manager);
    OutLine(std::to_string(count) + (count == 1 ? " about topic" : " about topics") +
            " in the catalog");
    return written ? kExitOk : kExitFailed;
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
    // Taken before the folder walk, so the reported time covers the search as well as the imports.
    const auto started = std::chrono::steady_clock::now();

    std::vector<fs::path> helpFiles;
    std::vector<fs::path> aboutFolders;
    const auto noteFile = [&](const fs::path& path) {
        const std::string name = PathToUtf8(path.filename());
        if (IsHelpFileName(name)) helpFiles.push_back(path);
        // Notes the parent folder because ImportAboutFiles takes a folder. A folder with three
        // topics is noted three times here and reduced to one entry below.
        if (IsAboutFileName(name)) aboutFolders.push_back(path.parent_path());
    };
    for (fs::recursive_directory_iterator
             it(topPath, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        // A separate error code, so that one entry whose type cannot be read does not end the
        // walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) noteFile(it->path());
    }
    // Directory iteration has no fixed order, so sorting makes runs over the same tree repeatable.
    std::sort(helpFiles.begin(), helpFiles.end(), PathBefore);
    std::sort(aboutFolders.begin(), aboutFolders.end(), PathBefore);
    // std::unique removes only neighbouring duplicates and therefore relies on the sort before it.
    aboutFolders.erase(std::unique(aboutFolders.begin(), aboutFolders.end()), aboutFolders.end());
    if (helpFiles.empty() && aboutFolders.empty()) {
        Message(top + ": holds no help files (*-help.xml) and no about topics (about*.txt)");
        return kExitFailed;
    }

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    TerminalProgress bar(stderr);
    // One step for each help file and each about folder: 3 files and 2 folders make 5. Failures
    // step too, so the bar still reaches its total.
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
            // The bar is finished before the message is written, so that the text does not land in
            // its row. Counting goes on with the next Step.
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
    // These are totals of the whole catalog, so they can exceed what this run imported. Only the
    // returned counts are used.
    const int commands = manager.GetCmdLets(items);
    const int providers = manager.GetProviderHelp(items);
    const int abouts = manager.GetAboutItems(items);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Only successes are counted in the loop, so failures are the difference: 10 files with 8
    // imported give 2.
    const int failed = static_cast<int>(helpFiles.size()) - imported;
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    // The number of about folders includes those that failed, and their count follows in brackets.
    // Either bracket is left out when nothing failed.
    OutLine("Imported " + std::to_string(imported) + " of " + std::to_string(helpFiles.size()) +
            " help files" + (failed > 0 ? " (" + std::to_string(failed) + " failed)" : "") +
            " and " + std::to_string(aboutFolders.size()) + " about folders" +
            (aboutFailed > 0 ? " (" + std::to_string(aboutFailed) + " failed)" : "") + " in " +
            time);
    OutLine("The catalog lists " + std::to_string(commands) + " commands, " +
            std::to_string(providers) + " providers and " + std::to_string(abouts) +
            " about topics");
    // A single failed file or folder gives the failure code, even when everything else was
    // imported.
    return failed == 0 && aboutFailed == 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
