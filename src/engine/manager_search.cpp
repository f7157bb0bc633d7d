// manager_search.cpp: Search over the catalog, the VBScript topics and the manual chapters,
// and the getters of its hits.
#include <string>

#include "engine/manager_cache.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/errors.h"
#include "search/help_search.h"

namespace pshelp {

// Runs one text search over the sources the caller switches on and keeps the hits for the getters.
// Search empties two member lists, lends both to one HelpSearch, and passes it the about pages,
// item pages, VBScript folder and manual chapters in that order. It returns the size of the entry
// list, and the getters read an entry and its type by the same index. Hits last until the next
// Search clears them.
int CPowerShellHelpManager::Search(const String& text, int option1, int option2, int aboutTopics,
                                   int helpPages, int vbscript, int manuals) {
    m_SearchEntries.clear();
    m_SearchTypes.clear();
    HelpSearch search(text, option1, option2, m_Cache ? &m_Cache->pageTexts : nullptr,
                      m_SearchEntries, m_SearchTypes);

    // Going through AboutPages() rather than m_AboutPages matters: after a snapshot load that list
    // holds empty strings until the accessor reads the pages in. ItemPages() does the same below.
    if (aboutTopics != 0) search.SearchAboutPages(AboutPages(), m_AboutItems);
    if (helpPages != 0) search.SearchItemPages(ItemPages());
    if (vbscript != 0) search.SearchVBScript(platform::JoinPath(m_ContentRoot, kVBScriptFolder));
    if (manuals != 0) {
        StringArray manualNames;
        GetManuals(manualNames);
        StringArray chapters;
        for (const String& manual : manualNames) {
            GetChapters(manual, chapters);
            for (const String& chapter : chapters) {
                // Chapter Intro of manual Guide gets the key Guide\Intro, used both to fetch its
                // page and to name it to the search.
                const String key = manual + u"\\" + chapter;
                search.SearchChapter(key, GetHelp(static_cast<int>(ItemType::Chapter), key));
            }
        }
    }

    return static_cast<int>(m_SearchEntries.size());
}

String CPowerShellHelpManager::GetSearchResultEntry(int index) {
    // After a search with 3 hits, 0 to 2 pass and 3 throws; with no hits, every index throws.
    if (index < 0 || static_cast<std::size_t>(index) >= m_SearchEntries.size()) {
        throw InvalidArgument("GetSearchResultEntry: index " + std::to_string(index) +
                              " outside the search results");
    }
    return m_SearchEntries[static_cast<std::size_t>(index)];
}

int CPowerShellHelpManager::GetSearchResultType(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_SearchTypes.size()) {
        throw InvalidArgument("GetSearchResultType: index " + std::to_string(index) +
                              " outside the search results");
    }
    return static_cast<int>(m_SearchTypes[static_cast<std::size_t>(index)]);
}

}  // namespace pshelp
