// show_command.cpp: `pshelp show NAME` and its short form `pshelp NAME`: finds an item by the
// name a reader types and prints one of its views.
#include <algorithm>
#include <filesystem>

#include "catalog_names.h"
#include "cli_args.h"
#include "commands.h"
#include "help_views.h"
#include "host_os.h"
#include "listing.h"
#include "operations.h"
#include "output.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

struct Found {
    enum What { kNone, kPage, kAddress, kModule, kSeveral, kListing } what = kNone;
    pshelp::String content;           // the engine's result (page, topic text, path or URL)
    std::string title;                // the name as the catalog spells it
    std::vector<ListingRow> several;  // the candidates when the name is not one item
};

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return UpperAscii(a) == UpperAscii(b);
}

Found FromAbout(pshelp::CPowerShellHelpManager& manager, const std::vector<AboutTopic>& topics,
                const std::string& typed) {
    Found found;
    const std::vector<const AboutTopic*> matches = MatchAbout(topics, typed);
    if (matches.size() == 1) {
        found.what = Found::kPage;
        found.content = AboutPage(manager, *matches[0]);
        found.title = matches[0]->name;
    } else if (matches.size() > 1) {
        found.what = Found::kSeveral;
        for (const AboutTopic* topic : matches)
            found.several.push_back({topic->name, "about", {}, topic->description});
    }
    return found;
}

// The chapter key "MANUAL\CHAPTER" of a typed chapter: as given when its manual lists it,
// else the one manual whose chapter it is.
std::vector<std::string> ChapterKeys(pshelp::CPowerShellHelpManager& manager,
                                     const std::string& typed) {
    pshelp::StringArray manuals;
    manager.GetManuals(manuals);
    std::vector<std::string> keys;
    for (const pshelp::String& manualName : manuals) {
        const std::string manual = Utf16ToUtf8(manualName);
        pshelp::StringArray chapters;
        manager.GetChapters(manualName, chapters);
        for (const pshelp::String& chapterName : chapters) {
            const std::string chapter = Utf16ToUtf8(chapterName);
            // A search hit names a chapter as "MANUAL - PART - CHAPTER".
            std::string dashed = manual + " - " + chapter;
            for (std::size_t at = dashed.find('\\'); at != std::string::npos;
                 at = dashed.find('\\', at))
                dashed.replace(at, 1, " - ");
            if (EqualsNoCase(manual + "\\" + chapter, typed) || EqualsNoCase(dashed, typed))
                return {manual + "\\" + chapter};
            if (EqualsNoCase(chapter, typed)) keys.push_back(manual + "\\" + chapter);
        }
    }
    return keys;
}

// The bookmark keys "CATEGORY\NAME" of a typed bookmark, the same way.
std::vector<std::string> BookmarkKeys(pshelp::CPowerShellHelpManager& manager,
                                      const std::string& typed) {
    pshelp::StringArray categories;
    manager.GetBookmarkCategories(categories);
    std::vector<std::string> keys;
    for (const pshelp::String& categoryName : categories) {
        const std::string category = Utf16ToUtf8(categoryName);
        pshelp::StringArray bookmarks;
        manager.GetBooksmarks(categoryName, bookmarks);
        for (const pshelp::String& bookmarkName : bookmarks) {
            const std::string bookmark = Utf16ToUtf8(bookmarkName);
            if (EqualsNoCase(category + "\\" + bookmark, typed))
                return {category + "\\" + bookmark};
            if (EqualsNoCase(bookmark, typed)) keys.push_back(category + "\\" + bookmark);
        }
    }
    return keys;
}

Found FromKeys(pshelp::CPowerShellHelpManager& manager, const std::vector<std::string>& keys,
               int type, const char* kind) {
    Found found;
    if (keys.size() == 1) {
        found.what = Found::kAddress;
        found.content = manager.GetHelp(type, Utf8ToUtf16(keys[0]));
        found.title = keys[0];
        if (found.content.empty()) found.what = Found::kNone;
    } else if (keys.size() > 1) {
        found.what = Found::kSeveral;
        for (const std::string& key : keys) found.several.push_back({key, kind, {}, {}});
    }
    return found;
}

// Finds what a reader means by `typed`: an about topic, a command, provider, alias or VBScript
// topic as GetHelp(100) finds it, a module, a document, a chapter, a bookmark or a video.
Found Resolve(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    const std::vector<AboutTopic> topics = AboutTopics(manager);
    const bool aboutName = typed.size() > 6 && EqualsNoCase(typed.substr(0, 6), "about_");
    if (aboutName) {
        // An about display string ("about_X: description") names its topic.
        const std::size_t colon = typed.find(": ");
        return FromAbout(manager, topics,
                         colon == std::string::npos ? typed : typed.substr(0, colon));
    }
    const pshelp::String name = Utf8ToUtf16(typed);
    Found found;
    // Code 100 ends with the VBScript reference; without one it would only start the index
    // tool in vain, so code 4 (item or alias) answers alone.
    std::error_code error;
    const bool vbscript = std::filesystem::is_directory(
        std::filesystem::u8path(Utf16ToUtf8(manager.ContentRoot())) / "VBScript", error);
    found.content = manager.GetHelp(vbscript ? 100 : 4, name);
    // An alias line of `pshelp list aliases` ("glk -- Get-LarkItem") names its alias.
    if (found.content.empty() && typed.find(" -- ") != std::string::npos)
        found.content = manager.GetHelp(4, Utf8ToUtf16(AliasName(typed)));
    if (!found.content.empty()) {
        found.what = Found::kPage;
        found.title = typed;
        return found;
    }
    found = FromAbout(manager, topics, typed);
    if (found.what != Found::kNone) return found;
    const std::size_t colon = typed.find(": ");
    if (colon != std::string::npos) {
        found = FromAbout(manager, topics, typed.substr(0, colon));
        if (found.what == Found::kPage) return found;
        found = Found();
    }
    if (const pshelp::CModuleMap* map = manager.GetModuleMap(name)) {
        found.what = Found::kModule;
        found.content = Utf8ToUtf16(ModuleMapText(*map));
        found.title = typed;
        return found;
    }
    for (const int type : {11, 5, 6, 14}) {
        found.content = manager.GetHelp(type, name);
        if (!found.content.empty()) {
            found.what = Found::kAddress;
            found.title = typed;
            return found;
        }
    }
    found = FromKeys(manager, ChapterKeys(manager, typed), 12, "chapter");
    if (found.what != Found::kNone) return found;
    found = FromKeys(manager, BookmarkKeys(manager, typed), 7, "bookmark");
    if (found.what != Found::kNone) return found;
    // A bookmark category stands for its bookmarks.
    pshelp::StringArray bookmarks;
    manager.GetBooksmarks(name, bookmarks);
    if (!bookmarks.empty()) {
        found.what = Found::kListing;
        for (const pshelp::String& bookmark : bookmarks)
            found.several.push_back({typed + "\\" + Utf16ToUtf8(bookmark), "bookmark", {}, {}});
    }
    return found;
}

// Names a reader may have meant: the catalog's items, topics, modules and documents.
std::vector<std::string> KnownNames(pshelp::CPowerShellHelpManager& manager) {
    std::vector<std::string> names;
    pshelp::StringArray items;
    const auto take = [&](bool aliases) {
        for (const pshelp::String& item : items) {
            const std::string text = Utf16ToUtf8(item);
            names.push_back(aliases ? AliasName(text) : text);
        }
        items.clear();
    };
    manager.GetCmdLets(items);
    take(false);
    manager.GetProviderHelp(items);
    take(false);
    manager.GetAliasItems(items);
    take(true);
    for (const AboutTopic& topic : AboutTopics(manager)) names.push_back(topic.name);
    manager.GetModules(items);
    take(false);
    manager.GetVBScriptItems(items);
    take(false);
    manager.GetManuals(items);
    take(false);
    return names;
}

std::string CloseNamesHint(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    std::string bare = typed;
    if (bare.size() > 6 && EqualsNoCase(bare.substr(0, 6), "about_")) bare = bare.substr(6);
    std::vector<std::string> names = KnownNames(manager);
    std::vector<std::string> close = CloseNames(typed, names);
    if (close.empty() && bare != typed) close = CloseNames("about_" + bare, names);
    std::string hint;
    for (const std::string& name : close) hint += (hint.empty() ? "" : ", ") + name;
    return hint;
}

const char kShowSynopsis[] =
    "pshelp show NAME [--detailed|--full|--examples|--parameter P|--online|--html]";

int ShowMiss(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    Message("no help found for '" + typed + "'");
    const std::string hint = CloseNamesHint(manager, typed);
    if (!hint.empty()) Message("did you mean: " + hint + "?");
    pshelp::StringArray items;
    if (manager.GetCmdLets(items) == 0 && manager.GetAboutItems(items) == 0)
        Message("the catalog is empty; import help first ('pshelp import-tree FOLDER')");
    return kExitFailed;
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
    for (const char* view : views) chosen += parsed.Has(view);
    if (chosen > 1)
        throw UsageError(
            "choose one view of --detailed, --full, --examples, "
            "--parameter, --online and --html",
            "show");
    const std::string& typed = parsed.positionals[0];
    ArgText("show", typed);
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const bool columns = IsTerminal(stdout);

    if (HasWildcard(typed)) {
        std::vector<ListingRow> rows = CatalogRows(manager, typed);
        if (rows.empty()) {
            Message("nothing matches '" + typed + "'");
            return kExitFailed;
        }
        DescribeRows(manager, rows);
        OutPaged(RowsText(rows, columns));
        return kExitOk;
    }
    const Found found = Resolve(manager, typed);
    switch (found.what) {
        case Found::kNone:
            return ShowMiss(manager, typed);
        case Found::kSeveral:
            Out(RowsText(found.several, columns));
            Message("'" + typed + "' names " + std::to_string(found.several.size()) +
                    " items; show one by its full name");
            return kExitFailed;
        case Found::kListing:
            Out(RowsText(found.several, columns));
            return kExitOk;
        case Found::kModule:
        case Found::kAddress:
            if (parsed.Has("--html")) {
                OutText(found.content);
            } else {
                Out(ResultAsText(found.content, StandardOutputStyle()));
            }
            return kExitOk;
        case Found::kPage:
            break;
    }
    if (parsed.Has("--html")) {
        OutText(found.content);
        return kExitOk;
    }
    const bool html = LooksLikeHtml(found.content);
    const std::string online = html ? OnlineAddress(found.content) : std::string();
    if (parsed.Has("--online")) {
        if (online.empty()) {
            Message("'" + found.title + "' has no online version");
            return kExitFailed;
        }
        OutLine(online);
        return kExitOk;
    }
    const TextStyle style = StandardOutputStyle();
    const std::string text = ResultAsText(found.content, style);
    if (!html) {
        OutPaged(text);
        return kExitOk;
    }
    HelpView view = HelpView::Default;
    if (parsed.Has("--detailed")) view = HelpView::Detailed;
    if (parsed.Has("--full")) view = HelpView::Full;
    if (parsed.Has("--examples")) view = HelpView::Examples;
    if (parsed.Has("--parameter")) view = HelpView::Parameter;
    const ViewResult result =
        SelectView(text, view, parsed.Value("--parameter"), typed, !online.empty(), style.bold);
    if (!result.found) {
        if (view == HelpView::Examples) {
            Message("'" + found.title + "' has no examples");
        } else {
            Message("'" + found.title + "' has no parameter matching '" +
                    parsed.Value("--parameter") + "'");
        }
        return kExitFailed;
    }
    OutPaged(result.text);
    return kExitOk;
}

}  // namespace cli
