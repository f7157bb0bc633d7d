// serve_pages.h: the markup of `pshelp serve`: addresses of items, the frame of its own pages
// (start, lists, module, search), a stored help page made ready for a browser, and the JSON
// of a search answer.
//
//   ShowAddress("Get-LarkItem")                 // "/show/Get-LarkItem"
//   BrowserPage page = StoredPageForBrowser(manager.GetHelp(2, u"Get-LarkItem"), "Get-LarkItem",
//   "");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pshelp/HelpLookup.h"
#include "pshelp/types.h"

namespace cli {

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view utf8);
// The address that opens what `pshelp show NAME` opens.
std::string ShowAddress(const std::string& name);
// Text for HTML content and attribute values: & < > " ' as references.
std::string HtmlEscape(std::string_view text);
// A string as a JSON string literal, quotes included.
std::string JsonString(std::string_view utf8);

// A page as the browser gets it, and the hashes of the inline style blocks the page may
// apply (for its Content-Security-Policy).
struct BrowserPage {
    std::string html;
    std::vector<std::string> styleHashes;  // "sha256-BASE64"
};

// A page of the server's own: the frame (head with its stylesheet and script, the bar with
// the search box) around `body`, markup.
std::string FramePage(const std::string& title, const std::string& body,
                      const std::string& query = {});

// A stored page as it is stored, in UTF-8, with each help link's address rewritten to the
// item's show address (web links kept), the viewport, stylesheet and script added to its
// head, the bar after its BODY tag and `tail` (markup) before its end.
BrowserPage StoredPageForBrowser(const pshelp::String& page, const std::string& title,
                                 const std::string& tail);

// One entry of a list page.
struct PageEntry {
    std::string name;
    std::string address;
    std::string kind;      // may be empty
    std::string synopsis;  // may be empty
};
// A list of entries as markup.
std::string EntryList(const std::vector<PageEntry>& entries);

// The hits as a JSON array of {"kind", "name", "synopsis", "url"} objects, best first.
std::string SearchJson(const std::vector<pshelp::LookupHit>& hits);

}  // namespace cli
