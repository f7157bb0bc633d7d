// show_command.cpp: `pshelp show NAME` and its short form `pshelp NAME`: finds an item by the
// name a reader types and prints one of its views.
#include "cli_args.h"
#include "commands.h"
#include "help_views.h"
#include "host_os.h"
#include "listing.h"
#include "name_resolution.h"
#include "output.h"
#include "patterns.h"
#include "result_text.h"
#include "safe_text.h"
#include "syntax_lines.h"

namespace cli {
namespace {

// Turns a typed name into printed help and an exit code. RunShow checks the options before it
// opens the manager; a name with wildcards then goes to a list of matches, and any other name goes
// through Resolve, whose kind of result picks the branch. Only a single page reaches ShowPage,
// where all the view options are looked at; lists ignore them, and a module or address heeds just
// --html. Explanations go through Message, apart from the help text itself.
const char kShowSynopsis[] =
    "pshelp show NAME [--detailed|--full|--examples|--parameter P|--online|--html]";

int ShowMiss(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    Message("no help found for " + Quoted(typed));
    const std::string hint = CloseNamesHint(manager, typed);
    if (!hint.empty()) Message("did you mean: " + hint + "?");
    if (CatalogIsEmpty(manager)) Message(kImportFirst);
    return kExitFailed;
}

// A name with wildcards: the rows of the catalog's names that match it.
int ShowMatching(pshelp::CPowerShellHelpManager& manager, const std::string& pattern) {
    std::vector<ListingRow> rows = CatalogRows(manager, pattern);
    if (rows.empty()) {
        Message("nothing matches " + Quoted(pattern));
        return kExitFailed;
    }
    DescribeRows(manager, rows);
    OutPaged(RowsText(rows, IsTerminal(stdout)));
    return kExitOk;
}

// A page in the view the options ask for: the stored page, its online address, or its text
// cut to the view (a page that is not HTML is shown whole).
int ShowPage(const Found& found, const ParsedArgs& parsed, const std::string& typed) {
    // Comes before the test for HTML, so the content is printed as stored, whatever its kind.
    if (parsed.Has("--html")) {
        OutText(found.content);
        return kExitOk;
    }
    const bool html = LooksLikeHtml(found.content);
    // Only HTML is searched for an address, so --online on any other page ends in the failure
    // below.
    const std::string online = html ? OnlineAddress(found.content) : std::string();
    if (parsed.Has("--online")) {
        if (online.empty()) {
            Message(Quoted(found.title) + " has no online version");
            return kExitFailed;
        }
        OutLine(online);
        return kExitOk;
    }
    const TextStyle style = StandardOutputStyle();
    // SelectView is skipped for such a page, so --parameter has no effect here and cannot fail.
    if (!html) {
        OutRendered(ResultAsText(found.content, style));
        return kExitOk;
    }
    // The syntax must be rewritten while the page is still in its stored form, because
    // WithShellSyntax looks up sections and parameter rows there. The view is cut afterwards, from
    // the rendered text.
    const std::string text = ResultAsText(WithShellSyntax(found.content), style);
    // RunShow lets at most one view option through, so the order of these tests does not matter.
    HelpView view = HelpView::Default;
    if (parsed.Has("--detailed")) view = HelpView::Detailed;
    if (parsed.Has("--full")) view = HelpView::Full;
    if (parsed.Has("--examples")) view = HelpView::Examples;
    if (parsed.Has("--parameter")) view = HelpView::Parameter;
    const ViewResult result = SelectView(text, view, parsed.Value("--parameter"), typed,
                                         PageViewContext(found.content, style.bold));
    if (!result.found) {
        Message(Quoted(found.title) + " has no parameter matching " +
                Quoted(parsed.Value("--parameter")));
        return kExitFailed;
    }
    OutRendered(result.text);
    return kExitOk;
}

}  // namespace

int RunShow(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("show", kShowSynopsis, args,
                                        {{"--detailed"},
                                         {"--full"},
                                         {"--examples"},
                                         {"--parameter", true},
                                         {"--online"},
                                         {"--html"}},
                                        1, 1);
    const char* views[] = {"--detailed",  "--full",   "--examples",
                           "--parameter", "--online", "--html"};
    int chosen = 0;
    // Counts the views asked for: --full with --online makes 2 and is refused below, while none at
    // all leaves 0 and means the default view.
    for (const char* view : views) chosen += parsed.Has(view);
    if (chosen > 1)
        throw UsageError(
            "choose one view of --detailed, --full, --examples, "
            "--parameter, --online and --html",
            "show");
    // Indexing relies on ParseArgs having accepted exactly one name.
    const std::string& typed = parsed.positionals[0];
    ArgText("show", typed);
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    if (HasWildcard(typed)) return ShowMatching(manager, typed);

    const Found found = Resolve(manager, typed);
    switch (found.what) {
        case Found::kNone:
            return ShowMiss(manager, typed);
        // An ambiguous name counts as a failure, since no page was shown, although the candidates
        // are printed. A kListing result prints its rows the same way but succeeds.
        case Found::kSeveral:
            Out(RowsText(found.several, IsTerminal(stdout)));
            Message(Quoted(typed) + " names " + std::to_string(found.several.size()) +
                    " items; show one by its full name");
            return kExitFailed;
        case Found::kListing:
            Out(RowsText(found.several, IsTerminal(stdout)));
            return kExitOk;
        case Found::kModule:
        case Found::kAddress:
            if (!found.alsoAbout.empty())
                Message("an about topic of that name exists too: pshelp show " + found.alsoAbout);
            if (parsed.Has("--html")) {
                OutText(found.content);
            } else {
                OutExact(ResultAsText(found.content, StandardOutputStyle()));
            }
            return kExitOk;
        case Found::kPage:
            break;
    }
    if (!found.alsoAbout.empty())
        Message("an about topic of that name exists too: pshelp show " + found.alsoAbout);
    return ShowPage(found, parsed, typed);
}

}  // namespace cli
