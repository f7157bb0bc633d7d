// page_fields.cpp: the titles of many stored pages, read on several threads.
#include <algorithm>

#include "htmlpage/help_page.h"
#include "search/lookup/help_lookup.h"
#include "search/lookup/lookup_internal.h"

namespace pshelp {

using lookup_detail::ThreadsAtMost;

StringArray HelpLookupIndex::PageTitles(const std::vector<const String*>& pages) {
    StringArray titles(pages.size());
    constexpr std::size_t kPagesPerThread = 256;
    // One thread for each full 256 pages, and at least one: 1000 pages get at most 3.
    const std::size_t threads =
        std::max<std::size_t>(1, std::min(ThreadsAtMost(), pages.size() / kPagesPerThread));
    RunParallel(threads, [&](std::size_t t) {
        // Neighbouring ranges share a bound (0, 333, 666, 1000 for three threads), so each title
        // is written by one thread, in page order.
        for (std::size_t i = pages.size() * t / threads; i < pages.size() * (t + 1) / threads; ++i)
            titles[i] = PageTitle(*pages[i]);
    });
    return titles;
}

}  // namespace pshelp
