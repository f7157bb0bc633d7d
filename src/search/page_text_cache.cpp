// page_text_cache.cpp: making and keeping the searchable text of catalog pages.
#include "search/page_text_cache.h"

#include "htmlpage/html_file.h"
#include "text/case.h"

namespace pshelp {

namespace {

// A cheap fingerprint of a page: its length and a sample of its code units. Init clears
// the cache whenever the catalog changes; this only guards against a page replaced in place.
std::uint64_t Fingerprint(const String& html) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    const std::size_t size = html.size();
    mix(size);
    constexpr std::size_t kEnds = 32;
    constexpr std::size_t kSpread = 64;
    for (std::size_t i = 0; i < size && i < kEnds; ++i) mix(html[i]);
    for (std::size_t i = size > kEnds ? size - kEnds : 0; i < size; ++i) mix(html[i]);
    if (size > 0) {
        for (std::size_t k = 0; k < kSpread; ++k) mix(html[k * size / kSpread]);
    }
    return hash | 1u;
}

}  // namespace

void PageTextCache::Clear() {
    m_ItemPages.clear();
    m_AboutPages.clear();
}

const CachedPageText& PageTextCache::ItemPage(std::size_t index, const String& html) {
    return Get(m_ItemPages, index, html);
}

const CachedPageText& PageTextCache::AboutPage(std::size_t index, const String& html) {
    return Get(m_AboutPages, index, html);
}

const CachedPageText& PageTextCache::Get(std::vector<CachedPageText>& entries, std::size_t index,
                                         const String& html) {
    if (entries.size() <= index) entries.resize(index + 1);
    CachedPageText& entry = entries[index];
    const std::uint64_t fingerprint = Fingerprint(html);
    if (entry.fingerprint != fingerprint) {
        CHTMLFile page;
        page.m_Option = 1;
        page.SetHTML(html);
        entry.title = page.GetTitle();
        entry.text = page.GetText();
        entry.upper = text::ToUpper(entry.text);
        entry.fingerprint = fingerprint;
    }
    return entry;
}

}  // namespace pshelp
