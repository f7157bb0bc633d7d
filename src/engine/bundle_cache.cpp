// bundle_cache.cpp: the reload cache of the catalog loader and the count of store writes.
#include "engine/bundle_cache.h"

#include <mutex>

namespace pshelp {

namespace {

// Writes of store files by this process, by native path. Several managers may live in one
// process; the count is shared so that each of them sees the others' writes.
struct WriteCounts {
    std::mutex lock;
    std::unordered_map<String, std::uint64_t> counts;
};

WriteCounts& Writes() {
    static WriteCounts* writes = new WriteCounts;  // never destroyed: usable at exit
    return *writes;
}

}  // namespace

void NoteStoreFileWritten(const String& path) {
    WriteCounts& writes = Writes();
    std::lock_guard<std::mutex> guard(writes.lock);
    ++writes.counts[platform::NativePath(path)];
}

bool CurrentFileKey(const String& path, FileKey& key) {
    // The count is read before the stamp: a write between the two makes the next load see a
    // new count, never an old count paired with the new stamp.
    {
        WriteCounts& writes = Writes();
        std::lock_guard<std::mutex> guard(writes.lock);
        auto it = writes.counts.find(platform::NativePath(path));
        key.writes = it == writes.counts.end() ? 0 : it->second;
    }
    return platform::GetFileStamp(path, key.stamp);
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

void BundleCache::BeginLoad(StringArray& itemPages, StringArray& aboutPages) {
    // What was written since the last load stays whatever happens to the rest.
    std::vector<std::pair<String, StashedBundle>> written;
    written.swap(m_Written);
    m_BundleStash.clear();
    m_AboutStash.clear();
    bool usable = m_Valid && !m_Loading && itemPages.size() == m_ItemPageCount &&
                  aboutPages.size() == m_AboutPageCount && m_About.size() == aboutPages.size();
    for (const LoadedBundle& bundle : m_Bundles) {
        if (!usable) break;
        usable = bundle.first + bundle.upperNames.size() <= itemPages.size();
    }
    if (!usable) {
        Clear();
    } else {
        for (LoadedBundle& bundle : m_Bundles) {
            StashedBundle stashed;
            stashed.key = bundle.key;
            stashed.pages.reserve(bundle.upperNames.size());
            for (std::size_t i = 0; i < bundle.upperNames.size(); ++i) {
                stashed.pages.push_back(std::move(itemPages[bundle.first + i]));
            }
            stashed.upperNames = std::move(bundle.upperNames);
            m_BundleStash.emplace(std::move(bundle.path), std::move(stashed));
        }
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
    m_Bundles.clear();
    m_About.clear();
    m_Valid = false;
    m_Loading = true;
    itemLists.NextGeneration();
    aliasTables.NextGeneration();
    moduleMaps.NextGeneration();
}

void BundleCache::EndLoad(const StringArray& itemPages, const StringArray& aboutPages) {
    m_BundleStash.clear();
    m_AboutStash.clear();
    readBuffer = BundleReadBuffer();
    m_ItemPageCount = itemPages.size();
    m_AboutPageCount = aboutPages.size();
    m_Loading = false;
    m_Valid = m_About.size() == aboutPages.size();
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

void BundleCache::NoteBundleLoaded(const String& path, const FileKey& key, std::size_t first,
                                   StringArray upperNames) {
    LoadedBundle bundle;
    bundle.path = path;
    bundle.key = key;
    bundle.first = first;
    bundle.upperNames = std::move(upperNames);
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
