// bundle_cache.cpp: the reload cache of the catalog loader, the count of store writes, and
// the read-back prediction of the bundles this process writes.
#include "engine/store/bundle_cache.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/store/bundle_format.h"
#include "platform/process_state.h"
#include "text/case.h"
#include "text/simd.h"

namespace pshelp {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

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

// ---- what a written bundle reads back ---------------------------------------------------

namespace {

// True when the line of the name in an item list reads back as the name itself: ASCII
// (which every code page the list may be written in keeps) without a line end or a NUL.
bool ReadsBackAsListLine(const String& name) {
    for (const char16_t c : name) {
        if (c >= 0x80 || c == u'\0' || c == kCR || c == kLF) return false;
    }
    return true;
}

inline bool IsEndLineAt(const char16_t* p, const char16_t* end) {
    return static_cast<std::size_t>(end - p) >= kEndMarkerLength &&
           std::memcmp(p, kEndMarker, kEndMarkerLength * sizeof(char16_t)) == 0;
}

// What the bundle reader makes of a written page, found in one pass: whether it holds a
// NUL (where the writer stops), whether one of its lines begins with the END marker (where
// the reader would end the record), and, when neither, where its first CR is.
struct PageScan {
    bool readsBack = true;  // no NUL and no END line
    const char16_t* firstCr = nullptr;
};

PageScan ScanWrittenPage(const char16_t* const begin, const char16_t* const end) {
    PageScan scan;
    scan.firstCr = end;
    // An END line is found by its '!', which pages seldom hold, rather than by every '<' that
    // begins a line: the unit before it must be a '<' at the page start or after CR or LF.
    const auto endLineAt = [begin, end](const char16_t* bang) {
        if (bang == begin || bang[-1] != u'<') return false;
        const char16_t* open = bang - 1;
        if (open != begin && open[-1] != kCR && open[-1] != kLF) return false;
        return IsEndLineAt(open, end);
    };
    const char16_t* p = begin;
#if PSHELP_SSE2
    // Eight units a time; a block without a NUL, a CR or a '!' needs nothing more. Each unit
    // has two bits in a byte mask; only the low one of each pair is kept for the '!'s.
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi16(static_cast<short>(kCR));
    const __m128i bang = _mm_set1_epi16(static_cast<short>(u'!'));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zeros = _mm_cmpeq_epi16(v, zero);
        const __m128i crs = _mm_cmpeq_epi16(v, cr);
        const __m128i bangs = _mm_cmpeq_epi16(v, bang);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zeros, crs), bangs)) == 0) continue;
        if (_mm_movemask_epi8(zeros) != 0) {
            scan.readsBack = false;
            return scan;
        }
        const unsigned crMask = static_cast<unsigned>(_mm_movemask_epi8(crs));
        if (crMask != 0 && scan.firstCr == end) scan.firstCr = p + text::LowestBit(crMask) / 2;
        for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(bangs)) & 0x5555u; found != 0;
             found &= found - 1) {
            if (endLineAt(p + text::LowestBit(found) / 2)) {
                scan.readsBack = false;
                return scan;
            }
        }
    }
#endif
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c == u'\0' || (c == u'!' && endLineAt(p))) {
            scan.readsBack = false;
            return scan;
        }
        if (c == kCR && scan.firstCr == end) scan.firstCr = p;
    }
    return scan;
}

PageScan ScanWrittenPage(const String& page) {
    return ScanWrittenPage(page.data(), page.data() + page.size());
}

// Adds the record to `written` as the bundle reader will read it back, or clears
// written.known when the reader would see something else: a NUL (the writer stops there), a
// line break in the name, or a line of the page that begins with the END marker. `scan` is
// ScanWrittenPage(page).
void NoteWrittenRecord(WrittenBundle& written, const String& name, String&& page,
                       const PageScan& scan) {
    if (!written.known) return;
    const char16_t* p = page.data();
    const char16_t* end = p + page.size();
    static const char16_t kLineBreakOrNul[] = {u'\0', kCR, kLF};
    if (name.find_first_of(kLineBreakOrNul, 0, 3) != String::npos || !scan.readsBack) {
        written.known = false;
        written.pages.clear();
        written.upperNames.clear();
        return;
    }
    // The page reads back with its line ends made LF and the LF before the END line.
    if (scan.firstCr == end) {
        page.push_back(kLF);
        written.pages.push_back(std::move(page));
    } else {
        String read;
        AppendWithLf(read, p, end);
        if (page.back() != kCR) read.push_back(kLF);  // a closing CR is that LF already
        written.pages.push_back(std::move(read));
    }
    written.upperNames.push_back(text::ToUpper(name.substr(0, name.find(u' '))));
}

}  // namespace

BundleReadBack::BundleReadBack(BundleCache* cache) : m_Cache(cache) {
    m_Pending.known = true;
    m_Pending.listKnown = true;
}

void BundleReadBack::RecordWritten(const String& name, String& page) {
    if (m_Pending.listKnown) {
        m_Pending.listKnown = ReadsBackAsListLine(name);
        if (m_Pending.listKnown) m_Pending.listLines.push_back(name);
    }
    if (!m_Pending.known) return;
    const PageScan scan = ScanWrittenPage(page);
    NoteWrittenRecord(m_Pending, name, std::move(page), scan);
}

void BundleReadBack::FilesWritten(const String& bundlePath, const String& listPath, bool complete) {
    WrittenBundle pending = std::move(m_Pending);
    m_Pending = WrittenBundle();
    m_Result = WrittenBundle();
    if (!complete) return;
    if (pending.known) {
        m_Result.known = true;
        m_Result.path = bundlePath;
        m_Result.pages = std::move(pending.pages);
        m_Result.upperNames = std::move(pending.upperNames);
    }
    if (pending.listKnown) {
        m_Result.listKnown = true;
        m_Result.listPath = listPath;
        m_Result.listLines = std::move(pending.listLines);
    }
    if (m_Cache == nullptr) return;
    FileKey key;
    if (m_Result.known && CurrentFileKey(m_Result.path, key)) {
        m_Cache->NoteBundleWritten(m_Result.path, key, std::move(m_Result.pages),
                                   std::move(m_Result.upperNames));
    }
    if (m_Result.listKnown && CurrentFileKey(m_Result.listPath, key))
        m_Cache->itemLists.Store(m_Result.listPath, key, std::move(m_Result.listLines));
    m_Result = WrittenBundle();
}

}  // namespace pshelp
