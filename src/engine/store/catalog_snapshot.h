// catalog_snapshot.h: the catalog snapshot (Catalog.snapshot beside the store index): what
// Init builds from the store files, kept in one file so that a reader loads it in one read
// instead of reading every bundle, item list, about page, alias table and module map.
//
// The writer of an import writes it last, under the store's writer lock, replaced whole. It
// names the store files it was made from by one key (the hash of their paths and stamps that
// the loader computes, ManagerCache::storeFiles); Init takes it only when the store's files
// give that key now. A missing, damaged or stale snapshot is ignored: Init reads the files.
//
// Layout (every number little-endian; a string is a u32 count of UTF-16 units, then the
// units; a list is a u32 count, then its strings):
//   header, 48 bytes:
//     char[8] "PSHCATS1"      magic and layout version
//     u32     48              header size
//     u32     0               reserved
//     u64     store key       the key of the store files the snapshot was made from
//     u64     payload bytes
//     u64     payload check   CatalogSnapshotChecksum of the payload
//     u64     0               reserved
//   payload, in this order:
//     lists: bundle files, commands, providers, aliases, about items, about names,
//            about files (file names in the PowerShell folder), modules
//     module maps: for each module, its commands, functions, aliases, workflows (4 lists)
//     u32 bundle count, then per bundle: the page fields of its file (u64 size, i64 written,
//            i64 changed, u64 file id, u64 volume id), u32 first page, u32 page count
//     u32 page count, then per page a 32-byte record: u64 offset, u64 bytes, u64 units (the
//            page's length as read), u32 flags (BundlePageSpan), u32 bundle
//     u32 index count, then per entry: the upper-cased name (a string), i32 page
//     u32 about count, then per about page: u64 units (its text's length as read)
// The fixed-size tables (bundles, pages, about sizes) are copied in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_reader.h"
#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

// One page of the catalog's item page list: where its record lies and how long it reads.
struct SnapshotPage {
    std::uint64_t offset = 0;
    std::uint64_t bytes = 0;
    std::uint64_t units = 0;
    std::uint32_t flags = 0;
    std::uint32_t bundle = 0;
    BundlePageSpan Span() const { return BundlePageSpan{offset, bytes, flags}; }
};
static_assert(sizeof(SnapshotPage) == 32, "a page record is 32 bytes");

// One bundle file of the store index: its stamp when the snapshot was made and its pages.
struct SnapshotBundle {
    platform::FileStamp stamp;
    std::uint32_t firstPage = 0;
    std::uint32_t pageCount = 0;
};

struct CatalogSnapshot {
    std::uint64_t storeKey = 0;
    StringArray bundleFiles, cmdLets, providerHelp, aliasItems, aboutItems, aboutNames,
        aboutFiles, modules;
    std::vector<ModuleMapLists> moduleMaps;  // one per module
    std::vector<SnapshotBundle> bundles;     // one per bundle file
    std::vector<SnapshotPage> pages;         // the item page list, in order
    std::vector<std::pair<String, int>> itemIndex;
    std::vector<std::uint64_t> aboutUnits;  // one per about page
};

// The checksum of the payload: a 64-bit hash over 8-byte words.
std::uint64_t CatalogSnapshotChecksum(const char* data, std::size_t size);

// The file's bytes for a snapshot.
std::string EncodeCatalogSnapshot(const CatalogSnapshot& snapshot);
// The snapshot the bytes hold; false for anything but a whole, sound snapshot of this
// layout: a wrong magic, size or checksum, a count past the end, a page outside its bundle's
// range, an index entry outside the page list, lists that do not fit one another.
bool DecodeCatalogSnapshot(const std::string& bytes, CatalogSnapshot& snapshot);

// Writes the snapshot whole (a new version renamed over the old); false when it cannot.
bool WriteCatalogSnapshotFile(const String& path, const CatalogSnapshot& snapshot);
// Reads and decodes the snapshot at path when it is a regular file of at most maxBytes.
bool ReadCatalogSnapshotFile(const String& path, std::uint64_t maxBytes, CatalogSnapshot& snapshot);

}  // namespace pshelp
