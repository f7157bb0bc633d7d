// bundle_cache.h: parsed bundle and item list files, kept between loads so that Init reads
// again only the files that changed.
#pragma once

namespace pshelp {

struct BundleCache {};

}  // namespace pshelp
