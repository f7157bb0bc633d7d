// search_commands.cpp: `pshelp search` (the help search) and `pshelp find` (the plain-text
// file search).
#include <system_error>

#include "cli_args.h"
#include "commands.h"
#include "operations.h"
#include "output.h"
#include "pshelp/SearchFiles.h"
#include "terminal_progress.h"
#include "text/utf8.h"

namespace cli {

// Two searches that share one pattern: parse, reject empty text before any work starts, search,
// then print the hits by index from the object that ran the search, which must therefore outlive
// the loop. Both return kExitFailed when nothing was found, so a script can test the status.
int RunSearch(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs(
        "search",
        "pshelp search TEXT [--about] [--pages] [--vbscript] [--manuals] [--case] [--word]", args,
        {{"--about"}, {"--pages"}, {"--vbscript"}, {"--manuals"}, {"--case"}, {"--word"}}, 1, 1);
    const pshelp::String text = ArgText("search", parsed.positionals[0]);
    if (text.empty()) throw UsageError("the search text is empty", "search");
    bool about = parsed.Has("--about");
    bool pages = parsed.Has("--pages");
    bool vbscript = parsed.Has("--vbscript");
    bool manuals = parsed.Has("--manuals");
    // Naming no area means all four: `--case` alone searches everywhere, while `--about` alone
    // leaves the other three off.
    if (!about && !pages && !vbscript && !manuals) about = pages = vbscript = manuals = true;

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    TerminalProgress bar(stderr);
    int hits;
    {
        // The block ends the presenter's life before the first hit is printed. The bar draws on
        // stderr, so redirected results stay free of it.
        ScopedPresenter installed(&bar);
        hits = manager.Search(text, parsed.Has("--case") ? 1 : 0, parsed.Has("--word") ? 1 : 0,
                              about, pages, vbscript, manuals);
    }
    for (int i = 0; i < hits; ++i) {
        // One line per hit: the numeric result type, a tab, then the entry.
        OutLine(std::to_string(manager.GetSearchResultType(i)) + "\t" +
                pshelp::text::Utf16ToUtf8(manager.GetSearchResultEntry(i)));
    }
    return hits > 0 ? kExitOk : kExitFailed;
}

int RunFind(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("find", "pshelp find TEXT FOLDER [PATTERN] [--case] [--word]", args,
                  {{"--case"}, {"--word"}}, 2, 3);
    const pshelp::String text = ArgText("find", parsed.positionals[0]);
    if (text.empty()) throw UsageError("the search text is empty", "find");
    const std::string& folder = parsed.positionals[1];
    const pshelp::String folderText = ArgText("find", folder);
    const pshelp::String pattern =
        parsed.positionals.size() > 2 ? ArgText("find", parsed.positionals[2]) : u"*";
    // Leaving PATTERN out gives "*", so only an explicitly empty argument gets here.
    if (pattern.empty()) throw UsageError("the file pattern is empty", "find");
    std::error_code error;
    // The error_code overloads return false on failure instead of throwing. The second query only
    // picks the message, telling a path that exists but is no folder from one that does not.
    if (!std::filesystem::is_directory(PathFromUtf8(folder), error)) {
        Message(std::filesystem::exists(PathFromUtf8(folder), error)
                    ? folder +
                          ": not a folder (find searches the files below a folder; give "
                          "the folder and the file name as PATTERN)"
                    : folder + ": no such folder");
        return kExitFailed;
    }
    pshelp::CSearchFiles search;
    const int found = search.Search(text, folderText, pattern, parsed.Has("--case") ? 1 : 0,
                                    parsed.Has("--word") ? 1 : 0);
    for (int i = 0; i < found; ++i)
        OutLine(pshelp::text::Utf16ToUtf8(search.GetSearchResultEntry(i)));
    return found > 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
