// bundle_cache.cpp: the reload cache of the catalog loader and the count of store writes.
#include "engine/bundle_cache.h"

#include <algorithm>
#include <mutex>

#include "platform/process_state.h"

namespace pshelp {

namespace {

// Writes of store files by this process, by native path. Several managers may live in one
// process; the count is shared so that each of them sees the others' writes. A reset drops
// the counts but not their meaning: every count after it starts above every count before
// it, so a file key taken before a reset never equals one taken after it.
struct WriteCounts final : platform::ProcessCache {
    std::mutex lock;
    std::unordered_map<String, std::uint64_t> counts;
    std::uint64_t floor = 0;  // the count of a file not written since the last reset
    void Reset() override {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& count : counts) floor = std::max(floor, count.second);
        ++floor;
        counts.clear();
    }
};

WriteCounts& Writes() { return platform::ProcessCacheOf<WriteCounts>(); }

// The writes of the file counted so far; the caller holds writes.lock.
std::uint64_t WritesOf(const WriteCounts& writes, const String& path) {
    auto it = writes.counts.find(platform::NativePath(path));
    return it == writes.counts.end() ? writes.floor : it->second;
}

}  // namespace

void NoteStoreFileWritten(const String& path) {
    WriteCounts& writes = Writes();
    std::lock_guard<std::mutex> guard(writes.lock);
    ++writes.counts.emplace(platform::NativePath(path), writes.floor).first->second;
}

bool CurrentFileKey(const String& path, FileKey& key) {
    // The count is read before the stamp: a write between the two makes the next load see a
    // new count, never an old count paired with the new stamp.
    {
        WriteCounts& writes = Writes();
        std::lock_guard<std::mutex> guard(writes.lock);
        key.writes = WritesOf(writes, path);
    }
    return platform::GetFileStamp(path, key.stamp);
}

void CurrentFileKeys(const StringArray& paths, std::vector<FileKey>& keys,
                     std::vector<bool>& found) {
    keys.assign(paths.size(), FileKey());
    {
        WriteCounts& writes = Writes();
        std::lock_guard<std::mutex> guard(writes.lock);
        for (std::size_t i = 0; i < paths.size(); ++i) keys[i].writes = WritesOf(writes, paths[i]);
    }
    std::vector<platform::FileStamp> stamps;
    platform::GetFileStamps(paths, stamps, found);
    for (std::size_t i = 0; i < paths.size(); ++i) keys[i].stamp = stamps[i];
}

void BundleCache::Clear() {
    m_Loading = false;
    m_Valid = false;
    m_Bundles.clear();
    m_About.clear();
    m_Written.clear();
    m_BundleStash.clear();
    m_AboutStash.clear();
    itemLists.Clear();
    aliasTables.Clear();
    moduleMaps.Clear();
}

std::size_t BundleCache::BeginLoad(BundleCatalog catalog, StringArray& aboutPages,
                                   const std::vector<BundleFilePaths>& bundles) {
    // What was written since the last load stays whatever happens to the rest.
    std::vector<std::pair<String, StashedBundle>> written;
    written.swap(m_Written);
    m_BundleStash.clear();
    m_AboutStash.clear();
    m_PendingList = PendingList();
    bool usable = m_Valid && !m_Loading && catalog.itemPages.size() == m_ItemPageCount &&
                  catalog.cmdLets.size() == m_CmdLetCount &&
                  catalog.providerHelp.size() == m_ProviderHelpCount &&
                  catalog.itemIndex.size() == m_ItemIndexCount &&
                  aboutPages.size() == m_AboutPageCount && m_About.size() == aboutPages.size();
    for (const LoadedBundle& bundle : m_Bundles) {
        if (!usable) break;
        usable = bundle.first + bundle.upperNames.size() <= catalog.itemPages.size() &&
                 bundle.cmdLetsEnd <= catalog.cmdLets.size() &&
                 bundle.providerHelpEnd <= catalog.providerHelp.size();
    }
    std::size_t kept = 0;
    if (!usable) {
        Clear();
        catalog.cmdLets.clear();
        catalog.providerHelp.clear();
        catalog.itemPages.clear();
        catalog.itemIndex.clear();
    } else {
        kept = UnchangedBundles(bundles);
        KeepBundles(kept, catalog);
        for (std::size_t i = 0; i < m_About.size(); ++i) {
            StashedAbout stashed;
            stashed.key = m_About[i].key;
            stashed.entry.text = std::move(aboutPages[i]);
            stashed.entry.description = std::move(m_About[i].description);
            m_AboutStash.emplace(std::move(m_About[i].path), std::move(stashed));
        }
    }
    for (auto& bundle : written)
        m_BundleStash.emplace(std::move(bundle.first), std::move(bundle.second));
    m_About.clear();
    m_Valid = false;
    m_Loading = true;
    itemLists.NextGeneration();
    aliasTables.NextGeneration();
    moduleMaps.NextGeneration();
    // The item lists of the kept bundles are still in use.
    for (const LoadedBundle& bundle : m_Bundles) itemLists.Find(bundle.listPath, bundle.listKey);
    return kept;
}

std::size_t BundleCache::UnchangedBundles(const std::vector<BundleFilePaths>& bundles) const {
    const std::size_t count = std::min(bundles.size(), m_Bundles.size());
    // The run of bundles still named as before, each file with a stamp (a file without one
    // is read again each time, so its bundle is never kept)...
    std::size_t named = 0;
    StringArray paths;
    for (; named < count; ++named) {
        const LoadedBundle& loaded = m_Bundles[named];
        if (!loaded.listKeyed || !loaded.keyed || loaded.listPath != bundles[named].itemList ||
            loaded.path != bundles[named].content)
            break;
        paths.push_back(loaded.listPath);
        paths.push_back(loaded.path);
    }
    // ...ends at the first of them whose files changed.
    std::vector<FileKey> keys;
    std::vector<bool> found;
    CurrentFileKeys(paths, keys, found);
    for (std::size_t i = 0; i < named; ++i) {
        const LoadedBundle& loaded = m_Bundles[i];
        if (!found[2 * i] || keys[2 * i] != loaded.listKey) return i;
        if (!found[2 * i + 1] || keys[2 * i + 1] != loaded.key) return i;
    }
    return named;
}

void BundleCache::KeepBundles(std::size_t kept, BundleCatalog& catalog) {
    std::size_t pageCount = 0;
    std::size_t cmdLetCount = 0;
    std::size_t providerHelpCount = 0;
    if (kept > 0) {
        const LoadedBundle& last = m_Bundles[kept - 1];
        pageCount = last.first + last.upperNames.size();
        cmdLetCount = last.cmdLetsEnd;
        providerHelpCount = last.providerHelpEnd;
    }
    // The index entries of the later bundles go. When none of their names took over an
    // entry, none of them is a name of a kept bundle, and removing them leaves exactly the
    // entries of the kept bundles; otherwise the entries of the kept bundles are made anew.
    bool replaced = false;
    for (std::size_t i = kept; i < m_Bundles.size(); ++i) replaced |= m_Bundles[i].replacedEntry;
    if (kept == 0 || replaced) {
        catalog.itemIndex.clear();
        for (std::size_t i = 0; i < kept; ++i) {
            const LoadedBundle& bundle = m_Bundles[i];
            for (std::size_t j = 0; j < bundle.upperNames.size(); ++j)
                catalog.itemIndex[bundle.upperNames[j]] = static_cast<int>(bundle.first + j);
        }
    } else {
        for (std::size_t i = kept; i < m_Bundles.size(); ++i) {
            for (const String& name : m_Bundles[i].upperNames) catalog.itemIndex.erase(name);
        }
    }
    for (std::size_t i = kept; i < m_Bundles.size(); ++i) {
        LoadedBundle& bundle = m_Bundles[i];
        StashedBundle stashed;
        stashed.key = bundle.key;
        stashed.pages.reserve(bundle.upperNames.size());
        for (std::size_t j = 0; j < bundle.upperNames.size(); ++j) {
            stashed.pages.push_back(std::move(catalog.itemPages[bundle.first + j]));
        }
        stashed.upperNames = std::move(bundle.upperNames);
        m_BundleStash.emplace(std::move(bundle.path), std::move(stashed));
    }
    m_Bundles.resize(kept);
    catalog.itemPages.resize(pageCount);
    catalog.cmdLets.resize(cmdLetCount);
    catalog.providerHelp.resize(providerHelpCount);
}

void BundleCache::EndLoad(const BundleCatalog& catalog, const StringArray& aboutPages) {
    m_BundleStash.clear();
    m_AboutStash.clear();
    m_PendingList = PendingList();
    readBuffer = BundleReadBuffer();
    m_ItemPageCount = catalog.itemPages.size();
    m_CmdLetCount = catalog.cmdLets.size();
    m_ProviderHelpCount = catalog.providerHelp.size();
    m_ItemIndexCount = catalog.itemIndex.size();
    m_AboutPageCount = aboutPages.size();
    m_Loading = false;
    m_Valid = m_About.size() == aboutPages.size();
}

void BundleCache::NoteItemListLoaded(const String& path, const FileKey& key, bool keyed) {
    m_PendingList.path = path;
    m_PendingList.key = key;
    m_PendingList.keyed = keyed;
}

bool BundleCache::TakeBundle(const String& path, const FileKey& key, StringArray& pages,
                             StringArray& upperNames) {
    auto range = m_BundleStash.equal_range(path);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.key != key) continue;
        pages = std::move(it->second.pages);
        upperNames = std::move(it->second.upperNames);
        m_BundleStash.erase(it);
        return true;
    }
    return false;
}

void BundleCache::NoteBundleLoaded(const String& path, const FileKey& key, bool keyed,
                                   std::size_t first, StringArray upperNames, bool replacedEntry,
                                   const BundleCatalog& catalog) {
    LoadedBundle bundle;
    bundle.listPath = std::move(m_PendingList.path);
    bundle.listKey = m_PendingList.key;
    bundle.listKeyed = m_PendingList.keyed;
    m_PendingList = PendingList();
    bundle.path = path;
    bundle.key = key;
    bundle.keyed = keyed;
    bundle.first = first;
    bundle.upperNames = std::move(upperNames);
    bundle.replacedEntry = replacedEntry;
    bundle.cmdLetsEnd = catalog.cmdLets.size();
    bundle.providerHelpEnd = catalog.providerHelp.size();
    m_Bundles.push_back(std::move(bundle));
}

void BundleCache::NoteBundleWritten(const String& path, const FileKey& key, StringArray pages,
                                    StringArray upperNames) {
    if (pages.size() != upperNames.size()) return;
    // An earlier write of the same file is out of date.
    for (auto it = m_Written.begin(); it != m_Written.end(); ++it) {
        if (it->first == path) {
            m_Written.erase(it);
            break;
        }
    }
    StashedBundle bundle;
    bundle.key = key;
    bundle.pages = std::move(pages);
    bundle.upperNames = std::move(upperNames);
    m_Written.emplace_back(path, std::move(bundle));
}

bool BundleCache::TakeAboutPage(const String& path, const FileKey& key, AboutPageEntry& entry) {
    auto range = m_AboutStash.equal_range(path);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.key != key) continue;
        entry = std::move(it->second.entry);
        m_AboutStash.erase(it);
        return true;
    }
    return false;
}

void BundleCache::NoteAboutPageLoaded(const String& path, const FileKey& key, String description) {
    LoadedAbout about;
    about.path = path;
    about.key = key;
    about.description = std::move(description);
    m_About.push_back(std::move(about));
}

}  // namespace pshelp
