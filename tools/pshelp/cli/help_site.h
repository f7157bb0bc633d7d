// help_site.h: what `pshelp serve` answers, apart from HTTP: the start page, the list pages,
// an item's page by the name `pshelp show` takes, a module's page, the search page and its
// JSON answer, the assets, and the note form. Every name is resolved through the catalog;
// no part of a request becomes a file path.
//
//   HelpSite site(manager, {/*notesWritable*/ false, token});
//   SiteResponse page = site.Get("/show/Get-LarkItem", {}, false);
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pshelp/PowerShellHelpManager.h"

namespace cli {

struct SiteOptions {
    bool notesWritable = false;  // the note form stores notes (serve --notes)
    std::string token;           // what a write must carry
};

struct SiteResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::string> styleHashes;  // inline style blocks the page may apply
    std::string location;                  // where a 303 sends the browser
};

using SiteParams = std::map<std::string, std::string>;

class HelpSite {
  public:
    // The catalog of `manager` must be loaded; the site calls it under a lock of its own, so
    // requests may come from several threads.
    HelpSite(pshelp::CPowerShellHelpManager& manager, SiteOptions options);

    // The answer to a GET of `path` (percent-decoded) with its query parameters; `tokenHeld`
    // when the reader showed the token, so that a page may carry the note form.
    SiteResponse Get(const std::string& path, const SiteParams& params, bool tokenHeld);
    // Stores the note of the item `name` (as /show/ takes it) from the form fields; the
    // caller has checked the token.
    SiteResponse PostNote(const std::string& name, const SiteParams& form);

    const SiteOptions& Options() const { return m_Options; }

  private:
    SiteResponse StartPage();
    SiteResponse ListPage(const std::string& kind, const std::string& argument);
    SiteResponse ShowPage(const std::string& name, bool tokenHeld);
    SiteResponse ModulePage(const std::string& name);
    SiteResponse SearchPage(const std::string& query);
    SiteResponse SearchApi(const SiteParams& params);
    std::string NoteBlock(const std::string& name, bool tokenHeld);

    pshelp::CPowerShellHelpManager& m_Manager;
    SiteOptions m_Options;
    std::mutex m_Lock;  // the manager serves one call at a time
};

// The status line's reason for the statuses the site answers, and a page that says it.
SiteResponse ErrorResponse(int status, const std::string& detail);

}  // namespace cli
