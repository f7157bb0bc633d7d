// help_search.cpp: the help search over about topics, command and provider pages, the
// VBScript help and the manual chapters, and the getters of its hits.
#include <string>

#include "engine/manager_cache.h"
#include "htmlpage/html_file.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/errors.h"
#include "search/html_index.h"

namespace pshelp {

namespace {

// Type codes of the hits, one per scope.
constexpr std::uint32_t kAboutHit = 1;
constexpr std::uint32_t kPageHit = 2;
constexpr std::uint32_t kVBScriptHit = 3;
constexpr std::uint32_t kChapterHit = 12;

// About display names start with "about_", which the hit text leaves out.
constexpr std::size_t kAboutPrefixLength = 6;

String ChapterHitText(const String& key) {
    String text;
    for (char16_t c : key) {
        if (c == u'\\') {
            text += u" - ";
        } else {
            text.push_back(c);
        }
    }
    return text;
}

// Searches one catalog page, through the cache when there is one.
bool CatalogPageContains(PageTextCache* cache, bool about, std::size_t index, const String& html,
                         const String& text, int option1, int option2, String* title) {
    if (cache != nullptr) {
        const CachedPageText& entry =
            about ? cache->AboutPage(index, html) : cache->ItemPage(index, html);
        if (!PageTextContains(entry.text, &entry.upper, text, option1, option2)) return false;
        if (title != nullptr) *title = entry.title;
        return true;
    }
    CHTMLFile page;
    page.m_Option = 1;
    page.SetHTML(html);
    if (!page.FindTextW(text, option1, option2)) return false;
    if (title != nullptr) *title = page.GetTitle();
    return true;
}

}  // namespace

int CPowerShellHelpManager::Search(const String& text, int option1, int option2, int aboutTopics,
                                   int helpPages, int vbscript, int manuals) {
    m_SearchEntries.clear();
    m_SearchTypes.clear();
    PageTextCache* cache = m_Cache ? &m_Cache->pageTexts : nullptr;

    if (aboutTopics != 0) {
        for (std::size_t i = 0; i < m_AboutPages.size(); ++i) {
            if (!CatalogPageContains(cache, true, i, m_AboutPages[i], text, option1, option2,
                                     nullptr)) {
                continue;
            }
            const String name = i < m_AboutItems.size() ? m_AboutItems[i] : String();
            m_SearchEntries.push_back(
                name.size() > kAboutPrefixLength ? name.substr(kAboutPrefixLength) : String());
            m_SearchTypes.push_back(kAboutHit);
        }
    }

    if (helpPages != 0) {
        String title;
        for (std::size_t i = 0; i < m_ItemPages.size(); ++i) {
            if (!CatalogPageContains(cache, false, i, m_ItemPages[i], text, option1, option2,
                                     &title)) {
                continue;
            }
            m_SearchEntries.push_back(title);
            m_SearchTypes.push_back(kPageHit);
        }
    }

    if (vbscript != 0) {
        // Without an index this scope finds nothing; the search never starts the index tool.
        CHTMLIndex index;
        if (index.ReadIndex(platform::JoinPath(m_ContentRoot, u"VBScript"))) {
            StringArray titles;
            StringArray files;
            index.ScanHelpFiles(text, titles, files);
            for (const String& title : titles) {
                m_SearchEntries.push_back(title);
                m_SearchTypes.push_back(kVBScriptHit);
            }
        }
    }

    if (manuals != 0) {
        StringArray manualNames;
        GetManuals(manualNames);
        StringArray chapters;
        for (const String& manual : manualNames) {
            GetChapters(manual, chapters);
            for (const String& chapter : chapters) {
                const String key = manual + u"\\" + chapter;
                const String path = GetHelp(12, key);
                CHTMLFile page;
                page.m_Option = 1;
                page.SetURL(path);
                if (page.FindTextW(text, option1, option2)) {
                    m_SearchEntries.push_back(ChapterHitText(key));
                    m_SearchTypes.push_back(kChapterHit);
                }
            }
        }
    }

    return static_cast<int>(m_SearchEntries.size());
}

String CPowerShellHelpManager::GetSearchResultEntry(int index) {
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
