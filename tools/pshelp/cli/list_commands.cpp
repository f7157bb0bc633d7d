// list_commands.cpp: `pshelp list`, `pshelp module` and `pshelp root`.
#include "about_topics.h"
#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "list_kinds.h"
#include "listing.h"
#include "output.h"
#include "patterns.h"
#include "result_text.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {

namespace {

// What a pattern is held against: the alias of an alias line, the topic name of an about
// line, the entry itself otherwise.
std::string ListedName(const std::string& kind, const std::string& entry) {
    // An alias entry is a display string such as "glk -- Get-LarkItem". Cutting it to "glk" keeps
    // a pattern from matching the command behind it, and gives RunList the bare name that
    // DescribeRows later compares with AliasName.
    if (kind == "aliases") return AliasName(entry);
    return entry;
}

// The kind's name in a row of the long listing: "commands" gives "command".
std::string RowKind(const std::string& kind) {
    // These two plurals don't lose just an "s", so the last line would give "aliase" and
    // "categorie". DescribeRows tests for "alias" by exact spelling.
    if (kind == "aliases") return "alias";
    if (kind == "categories") return "category";
    // Neither name is a plural; cutting the last letter would give "abou" and "vbscrip".
    if (kind == "about" || kind == "vbscript") return kind;
    return kind.substr(0, kind.size() - 1);
}

// Tells the user why nothing was listed and returns the failure code, so RunList can return the
// call directly. A pattern is blamed first, even when the catalog is empty too.
int EmptyList(pshelp::CPowerShellHelpManager& manager, const std::string& kind,
              const std::string& pattern) {
    // The commands are fetched only to tell a catalog with nothing imported from one that merely
    // lacks this kind.
    pshelp::StringArray commands;
    manager.GetCmdLets(commands);
    if (!pattern.empty()) {
        Message("no " + kind + " match " + Quoted(pattern));
    } else if (commands.empty()) {
        Message("the catalog lists no " + kind +
                "; import help first ('pshelp import-tree FOLDER', 'pshelp import FILE')");
    } else {
        Message("no " + kind + " in the content store");
    }
    return kExitFailed;
}

}  // namespace

int RunList(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("list", "pshelp list KIND [ARG] [PATTERN] [--long]", args,
                                        {{"--long"}, {"--raw"}}, 1, 3);
    const ListKind* kind = FindListKind(parsed.positionals[0]);
    if (kind == nullptr) {
        throw UsageError("unknown list kind " + Quoted(parsed.positionals[0]) +
                             " (kinds: " + ListKindNames() + ")",
                         "list");
    }
    const std::string kindName = kind->name;
    // Index of the pattern among the positionals: 1 in "list commands PATTERN", 2 in "list
    // chapters MANUAL PATTERN".
    std::size_t next = 1;
    pshelp::String argument;
    if (kind->argument != nullptr) {
        if (parsed.positionals.size() < 2) {
            throw UsageError(std::string("missing argument; usage: pshelp list ") + kind->name +
                                 " " + kind->argument,
                             "list");
        }
        argument = ArgText("list", parsed.positionals[1]);
        next = 2;
    }
    // The limit of three given to ParseArgs suits kinds with an argument. For "list commands a b",
    // next is 1 and three positionals exceed 2, so it is refused here; "list chapters M p" has
    // three against a limit of 3 and passes.
    if (parsed.positionals.size() > next + 1) {
        throw UsageError(
            "'pshelp list " + kindName + "' takes " +
                (kind->argument != nullptr ? std::string(kind->argument) + " and " : "") +
                "a pattern, no more",
            "list");
    }
    const std::string pattern =
        parsed.positionals.size() > next ? parsed.positionals[next] : std::string();
    // Called for its checking alone: the result is dropped, and matching below goes on with the
    // UTF-8 pattern.
    if (!pattern.empty()) ArgText("list", pattern);
    const bool raw = parsed.Has("--raw");
    const bool longForm = parsed.Has("--long");
    if (raw && longForm) throw UsageError("--raw and --long do not go together", "list");
    pshelp::CPowerShellHelpManager manager;
    // Must come before any listing, since ListEntries needs a loaded catalog. The usage errors
    // above are thrown first, so a mistyped command line doesn't wait for the load.
    manager.Init();

    // About topics carry a description, which the plain entries don't, so they get their own path
    // in both the short and the long form. With --raw they go through ListEntries like the other
    // kinds.
    if (kindName == "about" && !raw) {
        std::vector<ListingRow> rows;
        for (const AboutTopic& topic : AboutTopics(manager)) {
            // Drops the six characters of "about_", so "Splatting" finds "about_Splatting" as well
            // as the full name does. A name of six characters or fewer is kept whole.
            const std::string bare = topic.name.size() > 6 ? topic.name.substr(6) : topic.name;
            if (pattern.empty() || MatchesPattern(topic.name, pattern) ||
                MatchesPattern(bare, pattern))
                rows.push_back({topic.name, "about", {}, topic.description});
        }
        if (rows.empty()) return EmptyList(manager, kindName, pattern);
        if (longForm) {
            OutPaged(RowsText(rows, IsTerminal(stdout)));
        } else {
            for (const ListingRow& row : rows) OutLine(row.name + '\t' + row.synopsis);
        }
        return kExitOk;
    }
    const pshelp::StringArray items = ListEntries(manager, *kind, argument);
    std::vector<std::string> entries;
    for (const pshelp::String& item : items) {
        std::string entry = pshelp::text::Utf16ToUtf8(item);
        // Only the match uses the shortened name; the whole entry is kept, so the short listing
        // still prints "glk -- Get-LarkItem".
        if (pattern.empty() || MatchesPattern(ListedName(kindName, entry), pattern))
            entries.push_back(std::move(entry));
    }
    if (entries.empty()) return EmptyList(manager, kindName, pattern);
    if (!longForm) {
        for (const std::string& entry : entries) raw ? OutExactLine(entry) : OutLine(entry);
        return kExitOk;
    }
    std::vector<ListingRow> rows;
    // The MANUAL or CATEGORY argument starts as each row's source, and is empty for kinds that
    // take none. DescribeRows replaces it only on rows it can describe, so chapters keep their
    // manual in that column.
    const std::string context = pshelp::text::Utf16ToUtf8(argument);
    for (const std::string& entry : entries)
        rows.push_back({ListedName(kindName, entry), RowKind(kindName), context, {}});
    DescribeRows(manager, rows);
    OutPaged(RowsText(rows, IsTerminal(stdout)));
    return kExitOk;
}

int RunModule(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("module", "pshelp module NAME", args, {}, 1, 1);
    const pshelp::String name = ArgText("module", parsed.positionals[0]);
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const pshelp::CModuleMap* map = manager.GetModuleMap(name);
    if (map == nullptr) {
        Message("no module named " + Quoted(parsed.positionals[0]) +
                " (names match exactly; see 'pshelp list modules')");
        return kExitFailed;
    }
    Out(ModuleMapText(*map));
    return kExitOk;
}

int RunRoot(const Arguments& args) {
    // Called only to reject stray arguments; nothing of the result is needed.
    ParseArgs("root", "pshelp root", args, {}, 0, 0);
    pshelp::CPowerShellHelpManager manager;
    OutLine(pshelp::text::Utf16ToUtf8(manager.ContentRoot()));
    return kExitOk;
}

}  // namespace cli
