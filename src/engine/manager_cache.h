// manager_cache.h: what the manager keeps beside its catalog so that reloads after an
// import and repeated searches stay cheap. Never visible to a host.
#pragma once

#include <memory>

#include "engine/bundle_cache.h"
#include "search/help_lookup.h"
#include "search/page_text_cache.h"

namespace pshelp {

struct ManagerCache {
    BundleCache bundles;      // parsed bundle files, reused by Init while unchanged
    PageTextCache pageTexts;  // searchable text of the catalog's item pages
    std::unique_ptr<HelpLookupIndex> lookup;  // the ranked lookup's index; null until used
};

}  // namespace pshelp
