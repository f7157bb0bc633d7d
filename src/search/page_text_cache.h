// page_text_cache.h: the searchable text of each catalog page (item pages and about
// pages), computed by the page object on the first search that needs it and kept with the
// catalog, so that repeated searches do not parse the HTML again. Init drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct CachedPageText {
    std::uint64_t fingerprint = 0;  // of the HTML the entry was made from; 0: not made
    String title;                   // the page object's GetTitle()
    String text;                    // the page object's visible text
    String upper;                   // text::ToUpper(text), for searches without case
};

struct PageTextCache {
  public:
    // Forgets every entry (the catalog was reloaded).
    void Clear();
    // The entry of item page `index`, made from `html` when missing or made from other HTML.
    const CachedPageText& ItemPage(std::size_t index, const String& html);
    // The same for about page `index`.
    const CachedPageText& AboutPage(std::size_t index, const String& html);

  private:
    static const CachedPageText& Get(std::vector<CachedPageText>& entries, std::size_t index,
                                     const String& html);

    std::vector<CachedPageText> m_ItemPages;
    std::vector<CachedPageText> m_AboutPages;
};

}  // namespace pshelp
