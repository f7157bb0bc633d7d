// help_search.h: the scopes of the help search (about topics, command and provider pages,
// VBScript topics, manual chapters), each appending its hits, text and type code, to the
// hit lists it was given.
//
//   HelpSearch search(u"pipeline", 0, 0, &pageTexts, entries, types);
//   search.SearchItemPages(itemPages);  // a hit per page holding "pipeline", named by title
#pragma once

#include <cstdint>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct PageTextCache;

class HelpSearch {
  public:
    // Looks for `text`; option1 and option2 reach the page object's text search (match case,
    // whole word). With a cache, catalog pages are searched through their cached text.
    HelpSearch(const String& text, int option1, int option2, PageTextCache* cache,
               StringArray& entries, std::vector<std::uint32_t>& types);

    // About topics: a hit for each page holding the text; its entry is the page's display
    // name without "about_", empty when the name is no longer than that or missing.
    void SearchAboutPages(const StringArray& pages, const StringArray& displayNames);
    // Command and provider pages: a hit for each page holding the text, named by its title.
    void SearchItemPages(const StringArray& pages);
    // VBScript topics: a hit for each title the index of `folder` finds the text in. Without
    // an index this scope finds nothing; it never starts the index tool.
    void SearchVBScript(const String& folder);
    // One manual chapter, the page at `path` (a missing file is an empty page); its entry is
    // the key with " - " for each backslash.
    void SearchChapter(const String& key, const String& path);

  private:
    // Searches one catalog page, through the cache when there is one.
    bool CatalogPageContains(bool about, std::size_t index, const String& html,
                             String* title) const;
    void AddHit(String entry, std::uint32_t type);

    const String& m_Text;
    int m_Option1;
    int m_Option2;
    PageTextCache* m_Cache;
    StringArray& m_Entries;
    std::vector<std::uint32_t>& m_Types;
};

}  // namespace pshelp
