// import_commands.cpp: `pshelp import`, `pshelp import-about` and `pshelp import-tree`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <system_error>
#include <vector>

#include "ascii.h"
#include "cli_args.h"
#include "commands.h"
#include "culture_choice.h"
#include "help_tree.h"
#include "import_outcome.h"
#include "output.h"
#include "saved_help.h"
#include "terminal_progress.h"
#include "text/utf8.h"
#include "utf8_path.h"

namespace fs = std::filesystem;

namespace cli {
namespace {

// Upper-cased item name to the file of this run that imported it.
using ItemFiles = std::map<std::string, std::string>;

// One line for a file: how many items it added and how many it left out as imported before
// (and from which files); on standard error what kept it from being imported. False when it
// was not imported or held no help items.
bool PrintOutcome(const std::string& path, const ImportOutcome& outcome, const ItemFiles& files) {
    // Remarks are printed before the outcome is looked at, so they appear for imported and failed
    // files alike.
    for (const std::string& remark : outcome.remarks) Message(path + ": " + remark);
    if (!outcome.imported) {
        std::string message = path + ": not imported: " + outcome.remark;
        // Only the last path component is tested, so the folder a file lies in does not matter
        // here.
        if (IsAboutFileName(PathToUtf8(PathFromUtf8(path).filename())))
            message += "; about topics are text: import their folder with 'pshelp import-about'";
        Message(message);
        return false;
    }
    // Reached only when the import itself succeeded, so a file can count as imported and still
    // return false here. RunImport then exits with a failure but still saves the lookup index.
    if (outcome.noItems) {
        Message(path + ": no help items: " + outcome.remark);
        return false;
    }
    // Archives are tested before the module branch below, because an archive's outcome can carry a
    // module name too. Without a module name the line holds just the summary.
    if (outcome.archive) {
        OutLine("imported " + path + ": " +
                (outcome.module.empty() ? std::string() : "module " + outcome.module + ", ") +
                outcome.moduleSummary);
        return true;
    }
    if (!outcome.module.empty()) {
        OutLine("imported " + path + ": module " + outcome.module + " (" + outcome.moduleSummary +
                ")");
        return true;
    }
    std::string line = "imported " + path + ": " + std::to_string(outcome.added) +
                       (outcome.added == 1 ? " item" : " items");
    // Each skipped name is looked up among the items this run imported. A name that an earlier run
    // put in the catalog has no entry in `files`: it is counted but adds no source. With three
    // skipped names, two of them from a.xml and one from an earlier run, the line ends ", 3
    // skipped as already imported from a.xml".
    if (!outcome.skipped.empty()) {
        std::vector<std::string> from;
        for (const std::string& name : outcome.skipped) {
            const auto found = files.find(UpperAscii(name));
            // A linear search keeps each source file once and in the order in which the skipped
            // names first lead to it.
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
    // Only the returned count is used; the array is there because the call needs one to fill.
    return manager.GetAboutItems(items);
}

// Builds the ranked lookup's index of the catalog just imported and saves it beside the store,
// so that the next search reads it instead of building it first.
void SaveLookupIndex(pshelp::CPowerShellHelpManager& manager) {
    // The result is dropped: the call is made for its side effect on the saved index, so it must
    // come after the last import of a command.
    manager.Lookup(pshelp::String(), 1);
}

// The list is taken by value, so sorting leaves the caller's order alone. Duplicates are kept: b,
// a, b becomes "a, b, b".
std::string JoinNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The steps of `pshelp import-tree`.

struct TreeOptions {
    std::string top;      // the folder, as given
    std::string culture;  // --culture, or ""
    // Becomes flag 1 for the first import that takes it, and 0 for those after it.
    bool reset = false;
    bool topicTitles = false;
};

TreeOptions ParseTreeOptions(const Arguments& args) {
    // The two closing numbers ask for exactly one positional argument, which is why positionals[0]
    // can be read below without a check.
    const ParsedArgs parsed = ParseArgs(
        "import-tree", "pshelp import-tree FOLDER [--culture NAME] [--reset] [--topic-titles]",
        args, {{"--reset"}, {"--topic-titles"}, {"--culture", true}}, 1, 1);
    // The name is checked while the options are parsed, so a mistyped culture ends the command
    // before the folder is searched or the catalog opened.
    if (parsed.Has("--culture") && !IsCultureName(parsed.Value("--culture"))) {
        throw UsageError(
            "'" + parsed.Value("--culture") + "' is not a culture name (such as de, de-AT, en-US)",
            "import-tree");
    }
    TreeOptions options;
    options.top = parsed.positionals[0];
    ArgText("import-tree", options.top);
    options.culture = parsed.Value("--culture");
    options.reset = parsed.Has("--reset");
    options.topicTitles = parsed.Has("--topic-titles");
    return options;
}

// The same help file (or about folder) in several culture folders is imported once, in the
// culture asked for, else the user's, else along the fallback chain. `skippedFiles` gets how
// many of choices.skipped are help files; the about folders follow them.
void ChooseTreeCultures(HelpTree& tree, const std::string& culture, CultureChoices& choices,
                        std::size_t& skippedFiles) {
    const std::vector<std::string> chain =
        CultureChain(culture.empty() ? LocaleCulture() : culture);
    tree.helpFiles = ChooseHelpFileCultures(tree.helpFiles, chain, choices);
    // The count has to be taken between the two calls, as both add to choices.skipped. If it holds
    // 5 entries here and 7 after the about folders, PrintTreeSummary reports 5 help files and 7 -
    // 5 = 2 about folders.
    skippedFiles = choices.skipped.size();
    tree.aboutFolders = ChooseAboutFolderCultures(tree.aboutFolders, chain, choices);
}

// RunImportTree compares these counts with the sizes of the tree's lists to choose the exit code,
// so a new kind of source needs a count here and a test there. Files in markdownPassedOver are no
// failure.
struct TreeImported {
    int helpFiles = 0;           // help files imported
    int markdownImported = 0;    // markdown files imported
    int markdownFailed = 0;      // markdown help pages that could not be imported
    int markdownPassedOver = 0;  // markdown files that are no help page (read-mes)
    int aboutFailed = 0;         // about folders not imported
    // A module that was imported only in part is not counted, so it makes the command exit with a
    // failure.
    int manifests = 0;           // module manifests imported
    int archives = 0;            // HelpContent archives imported
    std::vector<std::string> archiveModules;  // their modules
};

// The HelpContent archives of a Save-Help folder, each as `pshelp import` imports it.
void ImportSavedHelp(pshelp::CPowerShellHelpManager& manager, const SavedHelp& saved, int& flag,
                     TerminalProgress& bar, int& step, TreeImported& done) {
    for (const fs::path& archive : saved.archives) {
        const ImportOutcome outcome = ImportHelpFile(manager, PathToUtf8(archive), flag);
        // `flag` is the caller's variable, cleared after the first archive whether or not that
        // import succeeded. The reset is thus asked for at most once, and the markdown import that
        // follows sees the cleared value.
        flag = 0;
        // The bar draws on standard error, where the messages go too, so it is finished before a
        // message is written.
        if (!outcome.remarks.empty()) bar.Finish();
        for (const std::string& remark : outcome.remarks)
            Message(PathToUtf8(archive) + ": " + remark);
        if (outcome.imported) {
            ++done.archives;
            if (!outcome.module.empty()) done.archiveModules.push_back(outcome.module);
        } else {
            bar.Finish();
            Message(PathToUtf8(archive) + ": not imported: " + outcome.remark);
        }
        // Failed archives advance the bar as well; otherwise it would stop short of the total that
        // ImportTree gave it.
        bar.Step(++step);
    }
}

// The markdown of the tree in one import, so that each bundle is written once. A markdown file
// that is no help page (a read-me) is passed over; a help page that cannot be read fails.
void ImportTreeMarkdown(pshelp::CPowerShellHelpManager& manager, const HelpTree& tree, int flag,
                        TerminalProgress& bar, TreeImported& done) {
    pshelp::StringArray paths;
    // Paths that are not valid UTF-8 are converted with replacements rather than left out, so the
    // list has one entry for each markdown file.
    for (const fs::path& file : tree.markdownFiles)
        paths.push_back(pshelp::text::Utf8ToUtf16(PathToUtf8(file),
                                                  pshelp::text::Utf8Errors::kReplaceEachByte));
    for (const pshelp::ImportResult& result : manager.ImportMarkdownFiles(paths, flag)) {
        if (result.Succeeded()) {
            // Three ways out: imported, no help page at all, or failed. Only the last one prints a
            // message and counts against the exit code.
            ++done.markdownImported;
        } else if (result.status == pshelp::ImportStatus::NotHelpPage) {
            ++done.markdownPassedOver;
        } else {
            ++done.markdownFailed;
            bar.Finish();
            Message(pshelp::text::Utf16ToUtf8(result.file) +
                    ": not imported: " + ImportRemark(result));
        }
    }
}

// Imports the help files, the markdown files, then the about folders, with a progress bar;
// says on standard error what was not imported.
TreeImported ImportTree(pshelp::CPowerShellHelpManager& manager, const HelpTree& tree,
                        const SavedHelp& saved, const TreeOptions& options) {
    TreeImported done;
    TerminalProgress bar(stderr);
    // All markdown files together are one step, because they go through a single call. Ten help
    // files, two archives, one manifest, three about folders and forty markdown files make 10 + 2
    // + 1 + 3 + 1 = 17 steps.
    bar.Start("Importing help", static_cast<int>(tree.helpFiles.size() + saved.archives.size() +
                                                 tree.manifests.size() + tree.aboutFolders.size() +
                                                 (tree.markdownFiles.empty() ? 0 : 1)));
    int step = 0;
    int flag = options.reset ? 1 : 0;
    for (const fs::path& file : tree.helpFiles) {
        const ImportOutcome outcome = ImportHelpFile(manager, PathToUtf8(file), flag);
        // Cleared after the first file, even a failed one. Left at 1, it would ask each later
        // import to reset the store again and so drop what this run had already imported.
        flag = 0;
        if (!outcome.remarks.empty()) bar.Finish();
        for (const std::string& remark : outcome.remarks) Message(PathToUtf8(file) + ": " + remark);
        if (outcome.imported) {
            ++done.helpFiles;
        } else {
            bar.Finish();
            Message(PathToUtf8(file) + ": not imported: " + outcome.remark);
        }
        bar.Step(++step);
    }
    ImportSavedHelp(manager, saved, flag, bar, step, done);
    // With no markdown files there must be no step here, since the total given to the bar counts
    // none for them.
    if (!tree.markdownFiles.empty()) {
        ImportTreeMarkdown(manager, tree, flag, bar, done);
        flag = 0;
        bar.Step(++step);
    }
    // The modules after the help files: a manifest's export lists name the commands, and its
    // import reads the module's scripts for the functions it exports.
    for (const fs::path& file : tree.manifests) {
        // The last argument makes ImportHelpFile call ImportModule, which reads the module's
        // scripts too, instead of ImportModuleManifest.
        const ImportOutcome outcome = ImportHelpFile(manager, PathToUtf8(file), 0, true);
        if (!outcome.remarks.empty()) bar.Finish();
        for (const std::string& remark : outcome.remarks) Message(PathToUtf8(file) + ": " + remark);
        if (outcome.imported) {
            ++done.manifests;
        } else {
            bar.Finish();
            // When only a script of the module failed, the words "not imported" are left out,
            // because the remark itself says that the rest of the module was imported.
            Message(PathToUtf8(file) + (outcome.partly ? ": " : ": not imported: ") +
                    outcome.remark);
        }
        bar.Step(++step);
    }
    const int titleFlag = options.topicTitles ? 1 : 0;
    for (const fs::path& folder : tree.aboutFolders) {
        if (!manager.ImportAboutFiles(
                pshelp::text::Utf8ToUtf16(PathToUtf8(folder),
                                          pshelp::text::Utf8Errors::kReplaceEachByte),
                titleFlag)) {
            ++done.aboutFailed;
            bar.Finish();
            // LastImportResult is read right after the failed call, before the next folder's
            // import replaces it.
            Message(PathToUtf8(folder) +
                    ": not imported: " + ImportRemark(manager.LastImportResult()));
        }
        bar.Step(++step);
    }
    // Ends the bar before PrintTreeSummary writes its lines, also when the last step went well.
    bar.Finish();
    return done;
}

// The closing lines: what was imported and how long it took, what the catalog lists, and
// which cultures were chosen.
void PrintTreeSummary(pshelp::CPowerShellHelpManager& manager, const HelpTree& tree,
                      const SavedHelp& saved, const TreeImported& done,
                      const CultureChoices& choices, std::size_t skippedFiles, double seconds) {
    // One array serves all three calls, as only the returned counts are used.
    pshelp::StringArray items;
    const int commands = manager.GetCmdLets(items);
    const int providers = manager.GetProviderHelp(items);
    const int abouts = manager.GetAboutItems(items);
    const int failed = static_cast<int>(tree.helpFiles.size()) - done.helpFiles;
    // Read-mes beside MAML or about topics are not worth a word; beside markdown help they are.
    const int markdownPages = done.markdownImported + done.markdownFailed;
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    // Help files and about folders are always named, even when there are none; markdown, manifests
    // and archives appear only when the tree had some. Three of four help files and two about
    // folders give "Imported 3 of 4 help files (1 failed) and 2 about folders in 1.20 s". For
    // about folders the number is the total, with failures only in the parentheses.
    OutLine("Imported " + std::to_string(done.helpFiles) + " of " +
            std::to_string(tree.helpFiles.size()) + " help files" +
            (failed > 0 ? " (" + std::to_string(failed) + " failed)" : "") +
            (markdownPages == 0 ? std::string()
                                : ", " + std::to_string(done.markdownImported) + " of " +
                                      std::to_string(markdownPages) + " markdown help pages" +
                                      (done.markdownFailed > 0
                                           ? " (" + std::to_string(done.markdownFailed) + " failed)"
                                           : std::string())) +
            " and " + std::to_string(tree.aboutFolders.size()) + " about folders" +
            (done.aboutFailed > 0 ? " (" + std::to_string(done.aboutFailed) + " failed)" : "") +
            (tree.manifests.empty()
                 ? std::string()
                 : ", " + std::to_string(done.manifests) + " of " +
                       std::to_string(tree.manifests.size()) + " module manifests") +
            (saved.archives.empty()
                 ? std::string()
                 : ", " + std::to_string(done.archives) + " of " +
                       std::to_string(saved.archives.size()) + " HelpContent archives") +
            " in " + time);
    if (!done.archiveModules.empty())
        OutLine("Modules from HelpContent archives: " + JoinNames(done.archiveModules));
    if (!saved.skipped.empty()) {
        std::vector<std::string> names;
        for (const fs::path& archive : saved.skipped) names.push_back(PathToUtf8(archive.filename()));
        // If no culture was skipped, a zip beside a cab is the only reason given; otherwise both
        // reasons are named, without saying which one applies to which archive.
        OutLine("Passed over " + std::to_string(saved.skipped.size()) + " HelpContent archives (" +
                (saved.skippedCultures.empty()
                     ? std::string("a zip beside the module's cab")
                     : "the cultures " + JoinNames(saved.skippedCultures) +
                           ", or a zip beside the module's cab") +
                "): " + JoinNames(names));
    }
    OutLine("The catalog lists " + std::to_string(commands) + " commands, " +
            std::to_string(providers) + " providers and " + std::to_string(abouts) +
            " about topics");
    if (markdownPages > 0 && done.markdownPassedOver > 0) {
        OutLine(
            "Passed over " + std::to_string(done.markdownPassedOver) +
            (done.markdownPassedOver == 1 ? " markdown file that is" : " markdown files that are") +
            " no help page");
    }
    if (!choices.skipped.empty()) {
        // The subtraction relies on ChooseTreeCultures having put the help files first in
        // choices.skipped and counted them in skippedFiles.
        OutLine("Help in several cultures: imported " + JoinNames(choices.chosenCultures) +
                "; skipped " + std::to_string(skippedFiles) + " help files and " +
                std::to_string(choices.skipped.size() - skippedFiles) + " about folders in " +
                JoinNames(choices.skippedCultures) + " (choose with --culture NAME)");
    }
}

}  // namespace

int RunImport(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import", "pshelp import FILE... [--reset]", args, {{"--reset"}}, 1, SIZE_MAX);
    // All arguments pass through ArgText before the manager is created, so one that is turned down
    // there ends the command before any file is imported.
    for (const std::string& file : parsed.positionals) ArgText("import", file);
    pshelp::CPowerShellHelpManager manager;
    // `all` decides the exit code and `any` whether the index is saved. If a.xml is imported and
    // b.xml is missing, the index is saved and the command still returns kExitFailed.
    bool all = true;
    int flag = parsed.Has("--reset") ? 1 : 0;
    ItemFiles files;
    bool any = false;
    for (const std::string& file : parsed.positionals) {
        const ImportOutcome outcome = ImportHelpFile(manager, file, flag);
        flag = 0;
        // Printed before this file's names enter `files`, so the sources it names come from
        // arguments handled earlier.
        if (!PrintOutcome(file, outcome, files)) all = false;
        if (!outcome.imported) continue;
        any = true;
        // emplace keeps an existing entry, so a name stays with the first file that added it. The
        // upper-cased key matches the lookup in PrintOutcome.
        for (const std::string& name : outcome.addedNames) files.emplace(UpperAscii(name), file);
    }
    // Saved once after the loop rather than per file, since each further import would change the
    // catalog the index describes.
    if (any) SaveLookupIndex(manager);
    return all ? kExitOk : kExitFailed;
}

int RunImportAliases(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("import-aliases", "pshelp import-aliases [FILE]", args, {}, 0, 1);
    pshelp::String file;
    if (!parsed.positionals.empty()) file = ArgText("import-aliases", parsed.positionals[0]);
    // `shown` is only for the messages; the manager gets `file`, which stays empty when no
    // argument was given.
    const std::string shown = parsed.positionals.empty() ? "the default aliases" : parsed.positionals[0];
    pshelp::CPowerShellHelpManager manager;
    const bool written = manager.ImportAliases(file);
    const pshelp::ImportResult& result = manager.LastImportResult();
    if (!written) {
        Message(shown + ": not imported: " + ImportRemark(result));
        return kExitFailed;
    }
    // ImportAliases can return true for a file without a single alias line, so the status is
    // tested as well and this case also ends as a failure.
    if (result.status == pshelp::ImportStatus::NoHelpItems) {
        Message(shown + ": holds no \"alias command\" lines");
        return kExitFailed;
    }
    OutLine("imported " + shown + ": " + std::to_string(result.aliasesAdded) +
            (result.aliasesAdded == 1 ? " alias" : " aliases") + " added, " +
            std::to_string(result.aliasesKept) + " already in the alias table");
    return kExitOk;
}

int RunImportAbout(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("import-about", "pshelp import-about FOLDER [--topic-titles]", args,
                  {{"--topic-titles"}}, 1, 1);
    const std::string& folder = parsed.positionals[0];
    const pshelp::String folderText = ArgText("import-about", folder);
    std::error_code error;
    // The overload with an error code does not throw; a folder that cannot be examined gives false
    // and the same message as a missing one.
    if (!fs::is_directory(PathFromUtf8(folder), error)) {
        Message(folder + ": no such folder");
        return kExitFailed;
    }
    // Tested before the manager exists, so a folder without about topics ends the command without
    // opening the catalog.
    if (!HoldsAboutTopics(PathFromUtf8(folder))) {
        Message(folder + ": holds no about topics (about*.txt)");
        return kExitFailed;
    }
    pshelp::CPowerShellHelpManager manager;
    manager.Init();  // the known names that pages link to come from the catalog
    const bool written = manager.ImportAboutFiles(folderText, parsed.Has("--topic-titles") ? 1 : 0);
    if (written) {
        SaveLookupIndex(manager);
    } else {
        Message(folder + ": not imported: " + ImportRemark(manager.LastImportResult()));
    }
    // This is the number of topics in the whole catalog, not in the folder just imported, and it
    // is printed after a failed import too.
    const int count = AboutCount(manager);
    OutLine(std::to_string(count) + (count == 1 ? " about topic" : " about topics") +
            " in the catalog");
    return written ? kExitOk : kExitFailed;
}

int RunImportTree(const Arguments& args) {
    const TreeOptions options = ParseTreeOptions(args);
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(options.top), error)) {
        Message(options.top + ": no such folder");
        return kExitFailed;
    }
    // Started before the search for files and read after the index is saved, so the time shown
    // covers both. A steady clock is not moved by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    HelpTree tree = FindHelpTree(PathFromUtf8(options.top));
    // Uses the same rule as ChooseTreeCultures (--culture, else the user's locale), so archives
    // and loose help files follow one order of cultures.
    const SavedHelp saved = FindSavedHelp(
        tree.archives, CultureChain(options.culture.empty() ? LocaleCulture() : options.culture));
    if (tree.helpFiles.empty() && tree.markdownFiles.empty() && tree.aboutFolders.empty() &&
        tree.manifests.empty() && saved.archives.empty()) {
        Message(options.top +
                ": holds no help files (*-help.xml, *.ps1, *.psm1, *.md, *.psd1, "
                "*_HelpContent.cab|zip) and no about topics (about*.txt)");
        return kExitFailed;
    }
    CultureChoices choices;
    std::size_t skippedFiles = 0;
    // Shortens tree.helpFiles and tree.aboutFolders to the chosen cultures. It has to run before
    // ImportTree, and the totals in the summary and the exit code refer to the shortened lists.
    ChooseTreeCultures(tree, options.culture, choices, skippedFiles);

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const TreeImported done = ImportTree(manager, tree, saved, options);
    // A second test, because only the import shows whether a markdown file is a help page. A
    // folder with nothing but three read-mes passes the first test and ends here, with 0 imported
    // and 0 failed.
    if (tree.helpFiles.empty() && tree.aboutFolders.empty() && tree.manifests.empty() &&
        saved.archives.empty() && done.markdownImported + done.markdownFailed == 0) {
        Message(options.top +
                ": holds no help files (*-help.xml, *.ps1, *.psm1, *.md, *.psd1, "
                "*_HelpContent.cab|zip) and no about topics (about*.txt)");
        return kExitFailed;
    }
    if (done.helpFiles > 0 || done.markdownImported > 0 || done.manifests > 0 ||
        done.archives > 0 ||
        done.aboutFailed < static_cast<int>(tree.aboutFolders.size()))
        SaveLookupIndex(manager);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintTreeSummary(manager, tree, saved, done, choices, skippedFiles, seconds);
    // Succeeds only if everything chosen for import went in. Help skipped for its culture and
    // markdown files that are no help page do not count as failures.
    return done.helpFiles == static_cast<int>(tree.helpFiles.size()) && done.aboutFailed == 0 &&
                   done.markdownFailed == 0 &&
                   done.archives == static_cast<int>(saved.archives.size()) &&
                   done.manifests == static_cast<int>(tree.manifests.size())
               ? kExitOk
               : kExitFailed;
}

}  // namespace cli
