// help_search.cpp: the scopes of the help search and the hit texts they make.
#include "search/help_search.h"

#include "htmlpage/html_file.h"
#include "search/html_index.h"
#include "search/page_text_cache.h"

namespace pshelp {

namespace {

// Type codes of the hits, one per scope.
constexpr std::uint32_t kAboutHit = static_cast<std::uint32_t>(ItemType::About);
constexpr std::uint32_t kPageHit = static_cast<std::uint32_t>(ItemType::Command);
constexpr std::uint32_t kVBScriptHit = static_cast<std::uint32_t>(ItemType::VBScript);
constexpr std::uint32_t kChapterHit = static_cast<std::uint32_t>(ItemType::Chapter);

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

}  // namespace

// The text and both lists are held by reference and the cache by plain pointer, so the caller must
// keep them alive while this object searches.
HelpSearch::HelpSearch(const String& text, int option1, int option2, PageTextCache* cache,
                       StringArray& entries, std::vector<std::uint32_t>& types)
    : m_Text(text),
      m_Option1(option1),
      m_Option2(option2),
      m_Cache(cache),
      m_Entries(entries),
      m_Types(types) {}

// The scopes add their hits here, which keeps entry i and type i together. Earlier hits stay, so
// several scopes can fill the same lists.
void HelpSearch::AddHit(String entry, std::uint32_t type) {
    m_Entries.push_back(std::move(entry));
    m_Types.push_back(type);
}

bool HelpSearch::CatalogPageContains(bool about, std::size_t index, const String& html,
                                     String* title) const {
    if (m_Cache != nullptr) {
        // The index picks the cache slot, and the HTML lets the cache notice a changed page. The
        // reference is used at once because a later page can make the cache's vector grow and move
        // its entries.
        const CachedPageText& entry =
            about ? m_Cache->AboutPage(index, html) : m_Cache->ItemPage(index, html);
        if (!PageTextContains(entry.text, &entry.upper, m_Text, m_Option1, m_Option2)) {
            return false;
        }
        if (title != nullptr) *title = entry.title;
        return true;
    }
    CHTMLFile page;
    // PageTextCache::Get sets the same option; the two must agree, or hits could depend on whether
    // a cache was given.
    page.m_Option = 1;
    page.SetHTML(html);
    if (!page.FindTextW(m_Text, m_Option1, m_Option2)) return false;
    if (title != nullptr) *title = page.GetTitle();
    return true;
}

void HelpSearch::SearchAboutPages(const StringArray& pages, const StringArray& displayNames) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!CatalogPageContains(true, i, pages[i], nullptr)) continue;
        const String name = i < displayNames.size() ? displayNames[i] : String();
        // The first six units are cut without being checked: "about_Pipes" gives "Pipes", while
        // "about_" or a missing name still makes a hit, with an empty entry.
        AddHit(name.size() > kAboutPrefixLength ? name.substr(kAboutPrefixLength) : String(),
               kAboutHit);
    }
}

void HelpSearch::SearchItemPages(const StringArray& pages) {
    String title;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!CatalogPageContains(false, i, pages[i], &title)) continue;
        AddHit(title, kPageHit);
    }
}

void HelpSearch::SearchVBScript(const String& folder) {
    CHTMLIndex index;
    if (!index.ReadIndex(folder)) return;
    StringArray titles;
    StringArray files;
    // The scan uses match options of its own, so m_Option1 and m_Option2 have no effect on this
    // scope.
    index.ScanHelpFiles(m_Text, titles, files);
    for (const String& title : titles) AddHit(title, kVBScriptHit);
}

// Chapters bypass the cache: the page object is built anew for each call.
void HelpSearch::SearchChapter(const String& key, const String& path) {
    CHTMLFile page;
    page.m_Option = 1;
    page.SetURL(path);
    if (page.FindTextW(m_Text, m_Option1, m_Option2)) AddHit(ChapterHitText(key), kChapterHit);
}

}  // namespace pshelp
