// search_commands.cpp: `pshelp search` (the ranked lookup, and with --raw the engine's
// help search) and `pshelp find` (the plain-text
// file search).
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "name_resolution.h"
#include "output.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/SearchFiles.h"
#include "safe_text.h"
#include "terminal_progress.h"
#include "type_codes.h"
#include "text/utf8.h"
#include "utf8_path.h"

namespace cli {

namespace {

// Answers the two search commands. RunSearch checks the switches first and then takes one of three
// ways: the engine's raw search, the commands with a given parameter, or the ranked lookup, whose
// hits PrintHit writes as tab-separated lines. RunFind searches plain files below a folder. Both
// return success only when something was found, so scripts can test the exit code.
constexpr std::size_t kTerminalLimit = 20;
constexpr char kSearchSynopsis[] =
    "pshelp search TEXT [--limit N|--all] [--parameter P] | pshelp search --raw TEXT [--about] "
    "[--pages] [--vbscript] [--manuals] [--case] [--word]";

// One field of a result line: tabs and line breaks would split it.
std::string Field(const pshelp::String& text) {
    // Replacing single bytes works on UTF-8 because the bytes of a multi-byte character are all
    // 0x80 or above and cannot equal a tab or line break.
    std::string out = pshelp::text::Utf16ToUtf8(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

void PrintHit(const pshelp::LookupHit& hit) {
    OutLine(std::string(LookupKindName(hit.kind)) + "\t" + Field(hit.name) + "\t" +
            Field(hit.synopsis));
}

// The engine's Search, its hits as "TYPE<TAB>ENTRY" in the engine's order.
int RunRawSearch(const ParsedArgs& parsed, const pshelp::String& text) {
    bool about = parsed.Has("--about");
    bool pages = parsed.Has("--pages");
    bool vbscript = parsed.Has("--vbscript");
    bool manuals = parsed.Has("--manuals");
    // Naming no scope means all four; naming one, such as --about, leaves the other three off.
    if (!about && !pages && !vbscript && !manuals) about = pages = vbscript = manuals = true;

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    // Declared outside the block below, so that the bar outlives the presenter that points to it.
    TerminalProgress bar(stderr);
    int hits;
    {
        // Destroyed at the end of the block, before the first result line is written.
        ScopedPresenter installed(&bar);
        hits = manager.Search(text, parsed.Has("--case") ? 1 : 0, parsed.Has("--word") ? 1 : 0,
                              about, pages, vbscript, manuals);
    }
    // The hits stay inside the manager and are fetched by index, so it has to live until the last
    // one is printed.
    for (int i = 0; i < hits; ++i) {
        OutExactLine(std::to_string(manager.GetSearchResultType(i)) + "\t" +
                     pshelp::text::Utf16ToUtf8(manager.GetSearchResultEntry(i)));
    }
    return hits > 0 ? kExitOk : kExitFailed;
}

// Returns the highest number of hits to show, where 0 stands for no limit. Bad input ends in a
// UsageError, so a caller needs no check of its own.
std::size_t ParseLimit(const ParsedArgs& parsed) {
    if (parsed.Has("--all")) {
        if (parsed.Has("--limit"))
            throw UsageError("--limit and --all exclude each other", "search");
        return 0;
    }
    // Without a switch only a terminal gets the short list; output sent to a file or a pipe holds
    // every hit.
    if (!parsed.Has("--limit")) return IsTerminal(stdout) ? kTerminalLimit : 0;
    const std::string value = parsed.Value("--limit");
    std::size_t limit = 0;
    for (char c : value) {
        // Testing the value before it grows keeps the product far from overflow. 10000009 still
        // passes, since 1000000 precedes its last digit; 10000010 is refused, since 1000001 does.
        if (c < '0' || c > '9' || limit > 1000000)
            throw UsageError("--limit takes a positive number, not " + Quoted(value), "search");
        limit = limit * 10 + static_cast<std::size_t>(c - '0');
    }
    // An empty value skips the loop and is caught here. A typed 0 is refused as well, because it
    // would otherwise turn into "no limit".
    if (value.empty() || limit == 0)
        throw UsageError("--limit takes a positive number, not " + Quoted(value), "search");
    return limit;
}

}  // namespace

int RunSearch(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("search", kSearchSynopsis, args,
                                        {{"--raw"},
                                         {"--about"},
                                         {"--pages"},
                                         {"--vbscript"},
                                         {"--manuals"},
                                         {"--case"},
                                         {"--word"},
                                         {"--limit", true},
                                         {"--all"},
                                         {"--parameter", true}},
                                        0, 1);
    // The engine's own search: --raw, or any of its scope and match switches.
    const bool raw = parsed.Has("--raw") || parsed.Has("--about") || parsed.Has("--pages") ||
                     parsed.Has("--vbscript") || parsed.Has("--manuals") || parsed.Has("--case") ||
                     parsed.Has("--word");
    const bool byParameter = parsed.Has("--parameter");
    // Has to come before the raw search is started, which does not look at these three switches
    // and would drop them without a word.
    if (raw && (byParameter || parsed.Has("--limit") || parsed.Has("--all")))
        throw UsageError("--raw and its scope switches take no --limit, --all or --parameter",
                         "search");
    // The text may be left out only beside --parameter, which is a search by itself.
    if (parsed.positionals.empty() && !byParameter)
        throw UsageError("missing argument; usage: " + std::string(kSearchSynopsis), "search");
    const pshelp::String text =
        parsed.positionals.empty() ? pshelp::String() : ArgText("search", parsed.positionals[0]);
    // Refusing an empty argument here means that an empty `text` further down has one cause: only
    // --parameter was given.
    if (!parsed.positionals.empty() && text.empty())
        throw UsageError("the search text is empty", "search");
    if (raw) return RunRawSearch(parsed, text);
    const std::size_t limit = ParseLimit(parsed);

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    std::vector<pshelp::LookupHit> hits;
    pshelp::StringArray suggestions;
    std::string more;  // said after the hits when the terminal's limit cut them
    if (byParameter) {
        const pshelp::String pattern = ArgText("search", parsed.Value("--parameter"));
        if (pattern.empty() || pattern == u"-")
            throw UsageError("the parameter name is empty", "search");
        // Fetched without a limit, since the text may still filter this list; the cut comes after
        // that.
        hits = manager.FindParameter(pattern);
        if (!text.empty()) {
            // Ranked by the text, among the commands with the parameter.
            std::set<pshelp::String> names;
            for (const pshelp::LookupHit& hit : hits) names.insert(hit.name);
            std::vector<pshelp::LookupHit> ranked;
            // The 0 asks for all hits. Cutting the lookup first could lose commands that have the
            // parameter but rank behind others that do not. Taking the hits from the lookup, with
            // the parameter's list used only as a set of names, keeps the order of the ranking.
            for (pshelp::LookupHit& hit : manager.Lookup(text, 0).hits) {
                if (hit.type == 2 && names.count(hit.name) != 0) ranked.push_back(std::move(hit));
            }
            hits = std::move(ranked);
        }
        if (limit != 0 && hits.size() > limit) hits.resize(limit);
        if (hits.empty()) {
            Message("no command has a parameter " + Quoted(parsed.Value("--parameter")) +
                    (text.empty() ? "" : " and matches " + Quoted(parsed.positionals[0])));
        }
    } else {
        pshelp::LookupResult found = manager.Lookup(text, limit);
        hits = std::move(found.hits);
        // Only the terminal's own limit is announced, as a user who typed --limit knows of it.
        // With 57 matches the note reads "20 of 57 hits shown".
        if (!parsed.Has("--limit") && found.total > hits.size()) {
            more = std::to_string(hits.size()) + " of " + std::to_string(found.total) +
                   " hits shown; --all shows every one";
        }
        suggestions = std::move(found.suggestions);
        // An empty catalog can match nothing, so the user is told to import help instead of being
        // told that the text was not found.
        if (hits.empty() && CatalogIsEmpty(manager)) {
            Message(kImportFirst);
        } else if (hits.empty()) {
            std::string message = "no help matches " + Quoted(parsed.positionals[0]);
            // Two suggestions give "; did you mean A, B", and the question mark is added below
            // only when there is at least one.
            for (std::size_t i = 0; i < suggestions.size(); ++i)
                message += (i == 0 ? "; did you mean " : ", ") + Field(suggestions[i]);
            Message(suggestions.empty() ? message : message + "?");
        }
    }
    for (const pshelp::LookupHit& hit : hits) PrintHit(hit);
    if (!more.empty()) {
        // Pushes the buffered hits out first, so that the note appears after them.
        std::fflush(stdout);
        Message(more);
    }
    return hits.empty() ? kExitFailed : kExitOk;
}

int RunFind(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("find", "pshelp find TEXT FOLDER [PATTERN] [--case] [--word]", args,
                  {{"--case"}, {"--word"}}, 2, 3);
    const pshelp::String text = ArgText("find", parsed.positionals[0]);
    if (text.empty()) throw UsageError("the search text is empty", "find");
    const std::string& folder = parsed.positionals[1];
    const pshelp::String folderText = ArgText("find", folder);
    // Without a third argument all files are searched. An argument that is typed but empty is kept
    // apart from that and refused below.
    const pshelp::String pattern =
        parsed.positionals.size() > 2 ? ArgText("find", parsed.positionals[2]) : u"*";
    if (pattern.empty()) throw UsageError("the file pattern is empty", "find");
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing. The second test then tells a file given in place of a folder from a path that is
    // missing.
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
    // The entries are held by the search object and read by index; a count of zero or less prints
    // nothing and gives the failure code.
    for (int i = 0; i < found; ++i)
        OutLine(pshelp::text::Utf16ToUtf8(search.GetSearchResultEntry(i)));
    return found > 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
