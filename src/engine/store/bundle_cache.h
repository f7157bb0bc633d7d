// bundle_cache.h: what the catalog loader keeps between loads so that Init reads again only
// the files that changed: the pages of each bundle file, the lines of the item list files,
// the alias table and module map files, and the texts of the about pages. The bundles this
// process writes come in from the writer (BundleReadBack, below) as they will read back.
//
// A file counts as unchanged when its stamp (size, nanosecond times, inode) and the number
// of times this process wrote it through the store writers are both what they were when it
// was read. Pages are not copied: Init moves the pages of the last load out of the catalog
// lists and hands them back to the bundles that did not change, so the catalog ends up
// exactly as a full reload would leave it. The leading bundles of the store index that did
// not change are not even taken apart: their names, pages and index entries stay where the
// last load put them, as long as the catalog lists still have the sizes that load left
// (the lists are the loader's; only Init and the readers it calls change them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/store/bundle_reader.h"
#include "engine/store/store_index.h"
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
// CurrentFileKey for several files at once: keys[i] is that of paths[i] when found[i].
void CurrentFileKeys(const StringArray& paths, std::vector<FileKey>& keys,
                     std::vector<bool>& found);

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
    // The module's version and description, from the lines before the first header.
    String version, description;
};

// An about page as the loader made it.
struct AboutPageEntry {
    String text;         // lines joined by CR LF
    String description;  // its short description
};

// The parts of the catalog that the bundles of the store index fill, in their order.
struct BundleCatalog {
    StringArray& cmdLets;
    StringArray& providerHelp;
    StringArray& itemPages;
    std::unordered_map<String, int>& itemIndex;
};


class BundleCache {
  public:
    // Starts a reload of the bundles `bundles` (in store index order). When the catalog
    // still holds what the last load left there, the leading bundles whose two files did
    // not change stay in it; the lists are cut after them, and the pages of every later
    // bundle and of each about page are moved into a stash, from which the files that did
    // not change take them back. Otherwise the lists are emptied and everything is dropped.
    // Returns how many leading bundles stay; the load reads the others.
    std::size_t BeginLoad(BundleCatalog catalog, StringArray& aboutPages,
                          const std::vector<BundleFilePaths>& bundles);
    // Ends a reload: forgets what the load did not take back, records the list sizes.
    void EndLoad(const BundleCatalog& catalog, const StringArray& aboutPages);
    bool Loading() const { return m_Loading; }
    // Calls note(path, key) for the item list and the bundle file of each of the first `kept`
    // bundles of the load, as BeginLoad found them.
    template <typename Note>
    void ForKeptFiles(std::size_t kept, Note note) const {
        for (std::size_t i = 0; i < kept && i < m_Bundles.size(); ++i) {
            note(m_Bundles[i].listPath, m_Bundles[i].listKey);
            note(m_Bundles[i].path, m_Bundles[i].key);
        }
    }
    // Drops everything.
    void Clear();

    // Records that the item list file at `path` (at `key` when `keyed`) was read for the
    // bundle whose content is noted next.
    void NoteItemListLoaded(const String& path, const FileKey& key, bool keyed);

    // The records of an unchanged bundle file of the last load: its pages and upper-cased
    // names, moved out of the stash. False when there are none for this version.
    bool TakeBundle(const String& path, const FileKey& key, StringArray& pages,
                    StringArray& upperNames);
    // Records that `path`, read at `key` (when `keyed`), gave the pages
    // [first, first + upperNames.size()) of the item page list; `replacedEntry` tells that
    // one of its names took over an index entry that was there already. `catalog` holds the
    // lists as the bundle (item list and content) leaves them.
    void NoteBundleLoaded(const String& path, const FileKey& key, bool keyed, std::size_t first,
                          StringArray upperNames, bool replacedEntry, const BundleCatalog& catalog);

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
        String listPath;
        FileKey listKey;
        bool listKeyed = false;
        String path;
        FileKey key;
        bool keyed = false;
        std::size_t first = 0;
        StringArray upperNames;
        bool replacedEntry = false;
        // The sizes of the command and provider lists once this bundle was read.
        std::size_t cmdLetsEnd = 0;
        std::size_t providerHelpEnd = 0;
    };
    struct PendingList {
        String path;
        FileKey key;
        bool keyed = false;
    };

    // How many leading bundles of `bundles` have both files as the last load read them.
    std::size_t UnchangedBundles(const std::vector<BundleFilePaths>& bundles) const;
    // Cuts the catalog after the first `kept` bundles of the last load.
    void KeepBundles(std::size_t kept, BundleCatalog& catalog);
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
    std::size_t m_CmdLetCount = 0;
    std::size_t m_ProviderHelpCount = 0;
    std::size_t m_ItemIndexCount = 0;
    PendingList m_PendingList;
    std::vector<LoadedBundle> m_Bundles;
    std::vector<LoadedAbout> m_About;
    std::vector<std::pair<String, StashedBundle>> m_Written;  // bundles written since the load
    std::unordered_multimap<String, StashedBundle> m_BundleStash;
    std::unordered_multimap<String, StashedAbout> m_AboutStash;
};

// Told by the command bundle writer (bundle_writer.h) what it writes.
class BundleWriteObserver {
  public:
    virtual ~BundleWriteObserver() = default;
    // A record just written, in file order, with its name and page as given to the writer;
    // the page is the observer's to take (the writer no longer needs it).
    virtual void RecordWritten(const String& name, String& page) = 0;
    // Both files closed; `complete` is false when a write to either of them failed.
    virtual void FilesWritten(const String& bundlePath, const String& listPath, bool complete) = 0;
};

// A bundle file and its item list file as they will read back.
struct WrittenBundle {
    bool known = false;      // the bundle file was written and reads back as below
    String path;             // the bundle file
    StringArray pages;       // each page as ReadBundleFile gives it
    StringArray upperNames;  // each name as read back (cut at its first blank), upper-cased
    bool listKnown = false;  // the item list file was written and reads back as listLines
    String listPath;
    StringArray listLines;  // the lines ReadItemListFile gives
};

// Works out, from the records the writer reports, what the readers will read back from the
// two files, when that can be told exactly: the bundle reader would see something else in
// a record with a NUL or a line break in its name, or a NUL or a line that begins with the
// END marker in its page; an item list reads back as written only when its names are ASCII
// (which every code page the list may be written in keeps) without NUL or line ends.
//
// With a cache, what holds of a complete write goes to it (NoteBundleWritten, itemLists)
// with the files' keys as they are then, so the next load takes the records and lines from
// there instead of reading the files back; without one it stays in Result().
//
//   BundleReadBack readBack(&cache);
//   WriteCommandBundle(std::move(bundle), &readBack);
class BundleReadBack final : public BundleWriteObserver {
  public:
    explicit BundleReadBack(BundleCache* cache = nullptr);

    void RecordWritten(const String& name, String& page) override;
    void FilesWritten(const String& bundlePath, const String& listPath, bool complete) override;

    // What the write gave when no cache took it; nothing known before the write completes.
    const WrittenBundle& Result() const { return m_Result; }

  private:
    BundleCache* m_Cache;
    WrittenBundle m_Pending;  // known and listKnown: the records so far read back as noted
    WrittenBundle m_Result;
};

}  // namespace pshelp
