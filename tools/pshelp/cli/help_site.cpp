// help_site.cpp: the pages and answers of `pshelp serve`, built from the catalog through the
// command line's own name resolution and lists.
#include "help_site.h"

#include <utility>

#include "about_topics.h"
#include "ascii.h"
#include "list_kinds.h"
#include "listing.h"
#include "name_resolution.h"
#include "serve_assets.h"
#include "serve_pages.h"
#include "text/utf8.h"
#include "type_codes.h"

namespace cli {
namespace {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

// Turns a path and its parameters into a SiteResponse, without knowing of HTTP connections. Get
// answers the fixed assets at once, then takes m_Lock and picks a page builder, which asks the
// manager, turns the results into entries and wraps them with FramePage. PostNote is the one
// writer: it takes the same lock and answers with a redirect to the item's page. The builders do
// not lock by themselves, and the mutex is not recursive, so they must run under Get's lock and
// must not call back into Get or PostNote. Requests and pages are UTF-8, the manager's strings
// UTF-16.
constexpr std::size_t kDefaultHits = 20;
// Caps the limit parameter of the JSON search and is also the number of hits the search page asks
// for.
constexpr std::size_t kMostHits = 200;
// Compared with the size of the UTF-8 text, so it counts bytes and not characters.
constexpr std::size_t kLongestNote = 64 * 1024;

// The lists the start page offers, with the words it shows them by.
const struct {
    // Has to be a name FindListKind knows, or StartPage leaves the line out. The kinds chapters
    // and bookmarks are not here because ListPage refuses them without an argument; the manuals
    // and categories lists link to them.
    const char* kind;
    // StartPage writes this into the page unescaped, so it must be valid HTML text as it stands.
    const char* title;
} kStartLists[] = {
    {"commands", "Commands"},
    {"about", "About topics"},
    {"modules", "Modules"},
    {"providers", "Providers"},
    {"aliases", "Aliases"},
    {"manuals", "Manuals"},
    {"ebooks", "E-books"},
    {"quickguides", "Quick guides"},
    {"videos", "Videos"},
    {"categories", "Bookmarks"},
    {"vbscript", "VBScript reference"},
};

SiteResponse Content(const char* type, std::string body) {
    SiteResponse response;
    response.contentType = type;
    response.body = std::move(body);
    return response;
}

// Relies on the defaults of SiteResponse, status 200 and UTF-8 HTML; a caller that wants another
// status sets it afterwards.
SiteResponse Html(std::string body) {
    SiteResponse response;
    response.body = std::move(body);
    return response;
}

// Goes to UTF-16 and back: text that does not return byte for byte counts as invalid.
bool ValidUtf8(const std::string& text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

// A name of a document as one of the library's lists names it: only then is its path read.
bool ListedDocument(pshelp::CPowerShellHelpManager& manager, const std::string& name) {
    pshelp::StringArray names;
    manager.GetManuals(names);
    manager.GetEBooks(names);
    manager.GetQuickGuides(names);
    manager.GetVideos(names);
    for (const pshelp::String& listed : names)
        if (EqualsNoCaseAscii(Utf16ToUtf8(listed), name)) return true;
    pshelp::StringArray manuals;
    manager.GetManuals(manuals);
    // Chapters are fetched only when no direct name matched, since they take one more call per
    // manual. A chapter is named with its manual, as in "Larkspur Field Guide\Welcome".
    for (const pshelp::String& manual : manuals) {
        pshelp::StringArray chapters;
        manager.GetChapters(manual, chapters);
        for (const pshelp::String& chapter : chapters)
            if (EqualsNoCaseAscii(Utf16ToUtf8(manual) + "\\" + Utf16ToUtf8(chapter), name))
                return true;
    }
    return false;
}

// Goes by the ending alone, in any letter case; an unknown ending gets the general binary type,
// which browsers offer as a download.
const char* DocumentType(const std::string& path) {
    const std::string lower = LowerAscii(path);
    if (EndsWith(lower, ".pdf")) return "application/pdf";
    // No charset is given, so the browser goes by what the document itself declares.
    if (EndsWith(lower, ".html") || EndsWith(lower, ".htm")) return "text/html";
    if (EndsWith(lower, ".mht") || EndsWith(lower, ".mhtml")) return "multipart/related";
    if (EndsWith(lower, ".txt")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// Separates the two things an address can be in ShowPage: a link to offer, or the path of a
// document to read.
bool IsWebAddress(const std::string& text) {
    return StartsWithNoCaseAscii(text, "http://") || StartsWithNoCaseAscii(text, "https://");
}

// Keeps each row's kind; callers whose rows are all of one kind clear it afterwards.
std::vector<PageEntry> RowEntries(const std::vector<ListingRow>& rows) {
    std::vector<PageEntry> entries;
    for (const ListingRow& row : rows)
        entries.push_back({row.name, ShowAddress(row.name), row.kind, row.synopsis});
    return entries;
}

std::size_t HitLimit(const SiteParams& params) {
    const auto found = params.find("limit");
    // A missing limit, an empty one, "0" and "12x" all give the default of 20.
    if (found == params.end()) return kDefaultHits;
    std::size_t limit = 0;
    for (const char c : found->second) {
        if (c < '0' || c > '9') return kDefaultHits;
        limit = limit * 10 + static_cast<std::size_t>(c - '0');
        // "150" grows through 1 and 15 to 150 and is returned after the loop, while "999" passes
        // 200 at its third digit and gives 200 at once. Leaving here also keeps a long row of
        // digits from overflowing.
        if (limit > kMostHits) return kMostHits;
    }
    return limit == 0 ? kDefaultHits : limit;
}

}  // namespace

SiteResponse ErrorResponse(int status, const std::string& detail) {
    // A status that is not listed still gets a page, with the plain reason "Error".
    const char* reason = status == 400   ? "Bad Request"
                         : status == 403 ? "Forbidden"
                         : status == 404 ? "Not Found"
                         : status == 405 ? "Method Not Allowed"
                         : status == 413 ? "Payload Too Large"
                         : status == 503 ? "Service Unavailable"
                                         : "Error";
    SiteResponse response;
    response.status = status;
    // The detail is escaped here, so callers pass plain text, even with a name from the request in
    // it.
    response.body = FramePage(reason, "<h1>" + std::to_string(status) + " " + reason +
                                          "</h1>\n<p>" + HtmlEscape(detail) + "</p>\n");
    return response;
}

HelpSite::HelpSite(pshelp::CPowerShellHelpManager& manager, SiteOptions options)
    : m_Manager(manager), m_Options(std::move(options)) {}

SiteResponse HelpSite::Get(const std::string& path, const SiteParams& params, bool tokenHeld) {
    // The assets need nothing from the manager, so they are answered before the lock and do not
    // wait behind a slow page.
    if (path == kServeStylePath) return Content("text/css; charset=utf-8", kServeStyle);
    if (path == kServeScriptPath) return Content("text/javascript; charset=utf-8", kServeScript);
    if (path == kServeIconPath) return Content("image/svg+xml", kServeIcon);
    // Checked once for all pages below, which hand parts of the path to the manager as UTF-16 and
    // write them into HTML.
    if (!ValidUtf8(path)) return ErrorResponse(400, "The address is not valid UTF-8.");
    // Held until the response is complete, because the builders keep using what the manager
    // returned.
    std::lock_guard<std::mutex> hold(m_Lock);
    if (path == "/") return StartPage();
    if (path == "/search") {
        const auto q = params.find("q");
        return SearchPage(q == params.end() ? std::string() : q->second);
    }
    if (path == "/api/search") return SearchApi(params);
    const std::string show = "/show/";
    // A bare "/show/" names nothing and falls through to the 404. Slashes after the prefix stay
    // part of the name.
    if (path.compare(0, show.size(), show) == 0 && path.size() > show.size())
        return ShowPage(path.substr(show.size()), tokenHeld);
    const std::string list = "/list/";
    if (path.compare(0, list.size(), list) == 0) {
        const std::string rest = path.substr(list.size());
        // "/list/chapters/Guide" leaves "chapters/Guide", split at index 8 into kind and argument.
        // Without a slash the whole rest is the kind and the argument is empty.
        const std::size_t slash = rest.find('/');
        return ListPage(rest.substr(0, slash),
                        slash == std::string::npos ? std::string() : rest.substr(slash + 1));
    }
    return ErrorResponse(404, "There is nothing at this address.");
}

SiteResponse HelpSite::StartPage() {
    std::string body =
        "<h1>Help</h1>\n<p>Type in the search box (press <kbd>/</kbd>), or open "
        "a list.</p>\n<ul class=\"pshelp-list\">\n";
    for (const auto& entry : kStartLists) {
        const ListKind* kind = FindListKind(entry.kind);
        if (kind == nullptr) continue;
        // The list is built in full just to count it, on each request for the start page, so the
        // numbers follow the catalog.
        const std::size_t count = ListEntries(m_Manager, *kind, u"").size();
        if (count == 0) continue;
        body += "<li><a href=\"/list/" + std::string(kind->name) + "\">" + entry.title +
                "</a><span class=\"kind\">" + std::to_string(count) + "</span></li>\n";
    }
    body += "</ul>\n";
    return Html(FramePage("Help", body));
}

SiteResponse HelpSite::ListPage(const std::string& kindName, const std::string& argument) {
    const ListKind* kind = FindListKind(kindName);
    // True when the kind wants an argument and none came, or the reverse: "chapters" alone and
    // "commands/x" both give 404, "chapters/Guide" goes on.
    if (kind == nullptr || (kind->argument != nullptr) == argument.empty())
        return ErrorResponse(404, "There is no such list.");
    std::vector<PageEntry> entries;
    // The table's own spelling, not the request's, so the comparisons below hold however
    // FindListKind matched the name.
    const std::string name = kind->name;
    if (name == "commands" || name == "providers") {
        std::vector<ListingRow> rows;
        // Rows carry the kind in the singular: "command" plus "s" equals the list name "commands".
        for (ListingRow& row : CatalogRows(m_Manager, "*"))
            if (row.kind + "s" == name) rows.push_back(std::move(row));
        // Runs after the filter, so that only rows that will be shown are described.
        DescribeRows(m_Manager, rows);
        entries = RowEntries(rows);
        for (PageEntry& entry : entries) entry.kind.clear();
    } else if (name == "about") {
        for (const AboutTopic& topic : AboutTopics(m_Manager))
            entries.push_back({topic.name, ShowAddress(topic.name), {}, topic.description});
    } else {
        for (const pshelp::String& entryText :
             ListEntries(m_Manager, *kind, Utf8ToUtf16(argument))) {
            const std::string entry = Utf16ToUtf8(entryText);
            if (name == "aliases") {
                const std::string alias = AliasName(entry);
                // In "gci -- Get-ChildItem" the separator starts at 3, and the text from 3 + 4 = 7
                // is the command, shown in the synopsis column.
                const std::size_t dashes = entry.find(" -- ");
                entries.push_back({alias,
                                   ShowAddress(alias),
                                   {},
                                   dashes == std::string::npos ? "" : entry.substr(dashes + 4)});
            } else if (name == "categories") {
                // A category is no item to show; it leads to the list of its bookmarks.
                entries.push_back({entry, "/list/bookmarks/" + PercentEncode(entry), {}, {}});
            } else if (name == "chapters" || name == "bookmarks") {
                // Chapters and bookmarks are addressed together with their manual or category,
                // joined by a backslash, the form ListedDocument compares for chapters.
                entries.push_back({entry, ShowAddress(argument + "\\" + entry), {}, {}});
            } else {
                entries.push_back({entry, ShowAddress(entry), {}, {}});
                // A manual gets two entries, one that opens it and one for its chapters.
                if (name == "manuals")
                    entries.push_back(
                        {entry + ": chapters", "/list/chapters/" + PercentEncode(entry), {}, {}});
            }
        }
    }
    const std::string title = argument.empty() ? name : name + ": " + argument;
    return Html(FramePage(title, "<h1>" + HtmlEscape(title) + "</h1>\n" + EntryList(entries)));
}

SiteResponse HelpSite::ModulePage(const std::string& name) {
    const pshelp::CModuleMap* map = m_Manager.GetModuleMap(Utf8ToUtf16(name));
    if (map == nullptr) return ErrorResponse(404, "There is no module " + name + ".");
    // The entries refer to the map's own arrays without copying, so the map has to stay unchanged
    // until the page is built; the lock Get holds sees to that.
    const struct {
        const char* title;
        const pshelp::StringArray& names;
    } parts[] = {{"Cmdlets", map->m_CmdLets},
                 {"Functions", map->m_Functions},
                 {"Aliases", map->m_Aliases},
                 {"Workflows", map->m_Workflows}};
    std::string body = "<h1>" + HtmlEscape(name) + "</h1>\n";
    for (const auto& part : parts) {
        if (part.names.empty()) continue;
        std::vector<ListingRow> rows;
        // Items of all four parts, aliases too, go to DescribeRows with the kind "command".
        for (const pshelp::String& item : part.names)
            rows.push_back({Utf16ToUtf8(item), "command", {}, {}});
        DescribeRows(m_Manager, rows);
        std::vector<PageEntry> entries = RowEntries(rows);
        for (PageEntry& entry : entries) entry.kind.clear();
        body += "<h2>" + std::string(part.title) + "</h2>\n" + EntryList(entries);
    }
    return Html(FramePage(name, body));
}

std::string HelpSite::NoteBlock(const std::string& name, bool tokenHeld) {
    // Type 1 is chosen by the prefix about_ alone, type 2 when the manager has a page of that type
    // under the name. Anything else carries no note, and the block is empty.
    int type = 0;
    if (StartsWithNoCaseAscii(name, "about_"))
        type = 1;
    else if (!m_Manager.GetHelp(2, Utf8ToUtf16(name)).empty())
        type = 2;
    if (type == 0) return {};
    const std::string note = Utf16ToUtf8(m_Manager.GetNotes(type, Utf8ToUtf16(name), u""));
    std::string block = "<section class=\"pshelp-note\" id=\"note\"><h2>Note</h2>\n";
    if (m_Options.notesWritable && tokenHeld) {
        // The token goes into a hidden field because the server's write route wants it among the
        // parameters and does not take the cookie for it.
        block += "<form method=\"post\" action=\"/notes/" + PercentEncode(name) +
                 "\"><input type=\"hidden\" name=\"token\" value=\"" + HtmlEscape(m_Options.token) +
                 "\"><textarea name=\"note\" aria-label=\"Note\">" + HtmlEscape(note) +
                 "</textarea><p><button type=\"submit\">Save note</button></p>"
                 "</form>\n";
    } else if (!note.empty()) {
        block += "<pre>" + HtmlEscape(note) + "</pre>\n";
    } else {
        // Drops the section already begun, so a reader without the form sees no empty heading.
        return {};
    }
    return block + "</section>\n";
}

SiteResponse HelpSite::ShowPage(const std::string& name, bool tokenHeld) {
    // "%00" in an address decodes to a zero byte, which std::string carries along but a C string
    // ends at.
    if (name.find('\0') != std::string::npos) return ErrorResponse(400, "The name is not valid.");
    const Found found = Resolve(m_Manager, name);
    switch (found.what) {
        case Found::kNone:
            break;
        case Found::kPage: {
            // The note block goes by the resolved title, not by the name as typed.
            BrowserPage page =
                StoredPageForBrowser(found.content, found.title, NoteBlock(found.title, tokenHeld));
            SiteResponse response = Html(std::move(page.html));
            // The hashes must travel with the page: the server puts them into the policy, without
            // which the browser would ignore the page's inline styles.
            response.styleHashes = std::move(page.styleHashes);
            return response;
        }
        case Found::kSeveral:
        case Found::kListing: {
            // A copy, since found is const and DescribeRows fills the rows in.
            std::vector<ListingRow> rows = found.several;
            DescribeRows(m_Manager, rows);
            const std::string lead =
                found.what == Found::kSeveral
                    ? "<p>'" + HtmlEscape(name) + "' names several items:</p>\n"
                    : std::string();
            return Html(FramePage(
                name, "<h1>" + HtmlEscape(name) + "</h1>\n" + lead + EntryList(RowEntries(rows))));
        }
        case Found::kModule:
            return ModulePage(found.title);
        case Found::kAddress: {
            const std::string address = Utf16ToUtf8(found.content);
            if (IsWebAddress(address)) {
                // Offers the address as a link to click instead of redirecting to it.
                return Html(FramePage(found.title, "<h1>" + HtmlEscape(found.title) +
                                                       "</h1>\n<p><a href=\"" +
                                                       HtmlEscape(address) + "\">" +
                                                       HtmlEscape(address) + "</a></p>\n"));
            }
            // Leaves the switch for the not-found page below, the same way as a name that resolves
            // to nothing.
            if (!ListedDocument(m_Manager, found.title)) break;
            // Only a regular file within its bound: a named pipe or a device in the library
            // must not hold the server or fill its memory.
            std::string bytes;
            if (!m_Manager.ReadDocument(found.content, bytes))
                return ErrorResponse(404, "The document cannot be read.");
            return Content(DocumentType(address), std::move(bytes));
        }
    }
    std::string body = "<h1>Not found</h1>\n<p>No help found for '" + HtmlEscape(name) + "'.</p>\n";
    // The hint is one string of names joined by ", ", taken apart again so that each becomes a
    // link.
    const std::string hint = CloseNamesHint(m_Manager, name);
    if (!hint.empty()) {
        std::vector<PageEntry> entries;
        std::size_t from = 0;
        while (from <= hint.size()) {
            const std::size_t comma = hint.find(", ", from);
            // For "Get-Item, Get-Help" the comma is at 8 and the next name starts at 10. On the
            // last name comma is npos, and the huge count that results makes substr take the rest.
            const std::string close = hint.substr(from, comma - from);
            entries.push_back({close, ShowAddress(close), {}, {}});
            if (comma == std::string::npos) break;
            from = comma + 2;
        }
        body += "<p>Did you mean:</p>\n" + EntryList(entries);
    }
    SiteResponse response = Html(FramePage("Not found", body));
    // Html answers with 200 unless told otherwise.
    response.status = 404;
    return response;
}

SiteResponse HelpSite::SearchPage(const std::string& query) {
    std::string body = "<h1>Search</h1>\n";
    // An empty query gives the page with its heading only, without asking the manager.
    if (!query.empty()) {
        const pshelp::LookupResult result = m_Manager.Lookup(Utf8ToUtf16(query), kMostHits);
        std::vector<PageEntry> entries;
        for (const pshelp::LookupHit& hit : result.hits) {
            const std::string hitName = Utf16ToUtf8(hit.name);
            entries.push_back({hitName, ShowAddress(hitName), LookupKindName(hit.kind),
                               Utf16ToUtf8(hit.synopsis)});
        }
        body += entries.empty() ? "<p>Nothing found for '" + HtmlEscape(query) + "'.</p>\n"
                                : EntryList(entries);
    }
    return Html(FramePage("Search: " + query, body, query));
}

SiteResponse HelpSite::SearchApi(const SiteParams& params) {
    SiteResponse response;
    response.contentType = "application/json; charset=utf-8";
    const auto parameter = params.find("parameter");
    const auto q = params.find("q");
    std::vector<pshelp::LookupHit> hits;
    // When both are given, parameter wins and q is ignored.
    if (parameter != params.end() && !parameter->second.empty()) {
        hits = m_Manager.FindParameter(Utf8ToUtf16(parameter->second));
        // FindParameter is given no limit, so the list is cut here. The comparison matters: resize
        // on a shorter list would pad it with blank hits.
        if (hits.size() > HitLimit(params)) hits.resize(HitLimit(params));
    } else if (q != params.end() && !q->second.empty()) {
        hits = m_Manager.Lookup(Utf8ToUtf16(q->second), HitLimit(params)).hits;
    }
    // With neither parameter filled in, an empty hit list is written, still with status 200.
    response.body = SearchJson(hits);
    return response;
}

SiteResponse HelpSite::PostNote(const std::string& name, const SiteParams& form) {
    // Tested first, so a read-only site refuses every note before looking at the form.
    if (!m_Options.notesWritable)
        return ErrorResponse(403, "Notes are read-only; start the server with --notes.");
    if (!ValidUtf8(name)) return ErrorResponse(400, "The address is not valid UTF-8.");
    const auto note = form.find("note");
    if (note == form.end() || !ValidUtf8(note->second) || note->second.size() > kLongestNote)
        return ErrorResponse(400, "The note is missing, too long or not valid UTF-8.");
    // Taken only now, as the checks above need nothing from the manager.
    std::lock_guard<std::mutex> hold(m_Lock);
    // Must choose the type exactly as NoteBlock does; otherwise a saved note would be stored under
    // one type and looked up under another.
    int type = 0;
    if (StartsWithNoCaseAscii(name, "about_"))
        type = 1;
    else if (!m_Manager.GetHelp(2, Utf8ToUtf16(name)).empty())
        type = 2;
    if (type == 0) return ErrorResponse(404, "There is no item " + name + " to note.");
    m_Manager.SetNotes(type, Utf8ToUtf16(name), u"", Utf8ToUtf16(note->second));
    SiteResponse response;
    // A 303 makes the browser fetch the item's page with GET, so reloading it does not send the
    // form again.
    response.status = 303;
    response.location = ShowAddress(name);
    return response;
}

}  // namespace cli
