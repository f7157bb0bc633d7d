// bundle_cache.h: what the catalog loader keeps between loads so that Init reads again only
// the files that changed: the pages of each bundle file, the lines of the item list files,
// the alias table and module map files, and the texts of the about pages.
//
// A file counts as unchanged when its stamp (size, nanosecond times, inode) and the number
// of times this process wrote it through the store writers are both what they were when it
// was read. Pages are not copied: Init moves the pages of the last load out of the catalog
// lists and hands them back to the bundles that did not change, so the catalog ends up
// exactly as a full reload would leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content_store.h"
#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

// A version of a file as the loader compares it.
struct FileKey {
    platform::FileStamp stamp;
    std::uint64_t writes = 0;  // writes of this process through the store writers
    bool operator==(const FileKey& o) const { return stamp == o.stamp && writes == o.writes; }
    bool operator!=(const FileKey& o) const { return !(*this == o); }
};

// Counts a write of a store file by this process, so a reload reads it again even when the
// file system's time stamps did not move (their granularity is coarser than a write).
void NoteStoreFileWritten(const String& path);
// The key of the file as it is now; false when there is no regular file at path.
bool CurrentFileKey(const String& path, FileKey& key);

// Values made from files, each kept with the key of the file it was made from. Entries not
// used during a load are dropped at its end.
template <class T>
class KeyedFileCache {
  public:
    // The value made from this version of the file, or null.
    T* Find(const String& path, const FileKey& key) {
        auto it = m_Entries.find(path);
        if (it == m_Entries.end() || it->second.key != key) return nullptr;
        it->second.generation = m_Generation;
        return &it->second.value;
    }
    void Store(const String& path, const FileKey& key, T value) {
        Entry& entry = m_Entries[path];
        entry.key = key;
        entry.value = std::move(value);
        entry.generation = m_Generation;
    }
    // Starts a load; entries not used since the previous call are dropped.
    void NextGeneration() {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            if (it->second.generation != m_Generation) {
                it = m_Entries.erase(it);
            } else {
                ++it;
            }
        }
        ++m_Generation;
    }
    void Clear() { m_Entries.clear(); }

  private:
    struct Entry {
        FileKey key;
        T value;
        std::uint64_t generation = 0;
    };
    std::unordered_map<String, Entry> m_Entries;
    std::uint64_t m_Generation = 1;
};

// The four name lists of a module map file, as read.
struct ModuleMapLists {
    StringArray cmdLets, functions, aliases, workflows;
};

// An about page as the loader made it.
struct AboutPageEntry {
    String text;         // lines joined by CR LF
    String description;  // its short description
};

class BundleCache {
  public:
    // Starts a reload. When the catalog lists still hold what the last load left there, the
    // pages of each bundle and each about page are moved out of them into a stash, from
    // which the files that did not change take them back; otherwise everything is dropped.
    void BeginLoad(StringArray& itemPages, StringArray& aboutPages);
    // Ends a reload: forgets what the load did not take back, records the list sizes.
    void EndLoad(const StringArray& itemPages, const StringArray& aboutPages);
    bool Loading() const { return m_Loading; }
    // Drops everything.
    void Clear();

    // The records of an unchanged bundle file of the last load: its pages and upper-cased
    // names, moved out of the stash. False when there are none for this version.
    bool TakeBundle(const String& path, const FileKey& key, StringArray& pages,
                    StringArray& upperNames);
    // Records that `path`, read at `key`, gave the pages [first, first + upperNames.size())
    // of the item page list.
    void NoteBundleLoaded(const String& path, const FileKey& key, std::size_t first,
                          StringArray upperNames);

    // Records that this process has just written the bundle file at `path`, now at `key`,
    // with these records as ReadBundleFile reads them: the next load takes them instead of
    // reading the file, as long as the file is still at that key.
    void NoteBundleWritten(const String& path, const FileKey& key, StringArray pages,
                           StringArray upperNames);

    // The same for about pages: one entry per page in the about lists' order.
    bool TakeAboutPage(const String& path, const FileKey& key, AboutPageEntry& entry);
    void NoteAboutPageLoaded(const String& path, const FileKey& key, String description);

    KeyedFileCache<StringArray> itemLists;      // lines of item list files
    KeyedFileCache<StringArray> aliasTables;    // lines of alias tables
    KeyedFileCache<ModuleMapLists> moduleMaps;  // module map files
    BundleReadBuffer readBuffer;                // reused while reading bundle files

  private:
    struct LoadedBundle {
        String path;
        FileKey key;
        std::size_t first = 0;
        StringArray upperNames;
    };
    struct StashedBundle {
        FileKey key;
        StringArray pages;
        StringArray upperNames;
    };
    struct LoadedAbout {
        String path;
        FileKey key;
        String description;
    };
    struct StashedAbout {
        FileKey key;
        AboutPageEntry entry;
    };

    bool m_Loading = false;
    bool m_Valid = false;  // the last load completed and its sizes are known
    std::size_t m_ItemPageCount = 0;
    std::size_t m_AboutPageCount = 0;
    std::vector<LoadedBundle> m_Bundles;
    std::vector<LoadedAbout> m_About;
    std::vector<std::pair<String, StashedBundle>> m_Written;  // bundles written since the load
    std::unordered_multimap<String, StashedBundle> m_BundleStash;
    std::unordered_multimap<String, StashedAbout> m_AboutStash;
};

}  // namespace pshelp
