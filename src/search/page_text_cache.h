// page_text_cache.h: the searchable text of each catalog item page, computed on the first
// search and dropped by Init.
#pragma once

namespace pshelp {

struct PageTextCache {};

}  // namespace pshelp
