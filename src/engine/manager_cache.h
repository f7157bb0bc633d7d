// manager_cache.h: what the manager keeps beside its catalog so that reloads after an
// import and repeated searches stay cheap. Never visible to a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/store/bundle_cache.h"
#include "engine/store/stored_pages.h"
#include "pshelp/ImportResult.h"
#include "search/lookup/help_lookup.h"
#include "search/page_text_cache.h"

namespace pshelp {

// The names of an item list as ReadIndexFile filed them, by the '-' in each name, for the
// ReadContent of the same bundle to file them again by the pages it holds for them.
struct FiledItemNames {
    bool pending = false;
    StringArray lines;
    std::size_t cmdLetsBefore = 0, providerHelpBefore = 0;  // the list sizes before them
    std::size_t cmdLetsAfter = 0, providerHelpAfter = 0;    // and after them
};

struct ManagerCache {
    BundleCache bundles;                      // parsed bundle files, reused by Init while unchanged
    FiledItemNames filedNames;                // the last item list read, until its bundle is read
    StoredPages storedPages;                  // pages a snapshot load left in the store
    bool fromSnapshot = false;                // the last Init took the catalog snapshot
    StringArray aboutFiles;                   // the file names of the about pages loaded
    PageTextCache pageTexts;                  // searchable text of the catalog's item pages
    std::unique_ptr<HelpLookupIndex> lookup;  // the ranked lookup's index; null until used
    // The store files the last Init read, as one number: each one's path and stamp (or that
    // there was no file) in the order read. Equal numbers mean the same versions of the same
    // files, in any process, whether Init read a file or took it from the cache.
    std::uint64_t storeFiles = 0;
    // ItemHelpFile's table, upper-cased name to the title of its help file, made from the
    // store files of the load whose storeFiles number is itemFilesOf; empty until asked.
    std::unordered_map<String, String> itemFiles;
    std::uint64_t itemFilesOf = 0;
    // Why the last SetNotes could not write its note file (kept here, outside the class a
    // host compiled against).
    StoreWriteFailure noteFailure = StoreWriteFailure::Unknown;
    // Each module's version and description from its map, by module name; refilled by Init.
    std::unordered_map<String, std::pair<String, String>> moduleDetails;

    void BeginStoreFiles() { storeFiles = kStoreFilesSeed; }
    void NoteStoreFile(const String& path, const FileKey* key) {
        storeFiles = HashStoreFile(storeFiles, path, key ? &key->stamp : nullptr);
    }
    static constexpr std::uint64_t kStoreFilesSeed = 0x53544F5245464C53ull;
    // The storeFiles number `h` with one more file, at `stamp` (null: there was none).
    static std::uint64_t HashStoreFile(std::uint64_t h, const String& path,
                                       const platform::FileStamp* stamp) {
        h = HelpLookupIndex::HashText(path, h);
        if (stamp == nullptr) return HelpLookupIndex::HashBytes("", 0, h);
        const std::uint64_t fields[] = {stamp->size, static_cast<std::uint64_t>(stamp->writtenNs),
                                        static_cast<std::uint64_t>(stamp->changedNs),
                                        stamp->fileId, stamp->volumeId};
        return HelpLookupIndex::HashBytes(fields, sizeof(fields), h);
    }
};

}  // namespace pshelp
