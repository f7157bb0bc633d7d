// manager_snapshot.cpp: the catalog snapshot on the manager's side: Init's load from it, its
// writing at the end of an import, and the page accessors that read what a snapshot load
// left in the store.
//
// A snapshot is taken only when the store files give now the key it was made from, the key
// a full load computes from the same files in the same order (ManagerCache::storeFiles), so
// the lookup index and everything else keyed by it see one catalog either way.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/manager_cache.h"
#include "engine/store/bundle_reader.h"
#include "engine/store/catalog_snapshot.h"
#include "engine/store/store_index.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"

namespace pshelp {

namespace {

// The store files as they are now, in the order a full load reads them.
struct StoreFilesNow {
    std::uint64_t key = ManagerCache::kStoreFilesSeed;
    std::vector<BundleFilePaths> bundles;
    std::vector<platform::FileStamp> bundleStamps;  // the bundle files
    std::vector<bool> bundleFound;
    StringArray aboutFiles;  // the about page files' names, as listed
    std::uint64_t bytes = 0;  // the sizes of all of them
};

StoreFilesNow CurrentStoreFiles(const String& folder, const StringArray& bundleFiles) {
    StoreFilesNow now;
    now.bundles = BundleFilePathsOf(folder, bundleFiles);
    StringArray paths;
    paths.reserve(2 * now.bundles.size() + 2);
    paths.push_back(platform::JoinPath(folder, kStoreIndexFileName));
    for (const BundleFilePaths& bundle : now.bundles) {
        paths.push_back(bundle.itemList);
        paths.push_back(bundle.content);
    }
    paths.push_back(platform::JoinPath(folder, kAliasTableFileName));
    std::vector<platform::FileStamp> stamps;
    std::vector<bool> found;
    platform::GetFileStamps(paths, stamps, found);
    const auto note = [&now](const String& path, const platform::FileStamp* stamp) {
        now.key = ManagerCache::HashStoreFile(now.key, path, stamp);
        if (stamp) now.bytes += stamp->size;
    };
    for (std::size_t i = 0; i < paths.size(); ++i) note(paths[i], found[i] ? &stamps[i] : nullptr);
    // The about pages and module maps, each looked up once as the folder is listed.
    String listed = folder;
    listed += platform::kPathSeparator;
    const std::vector<std::vector<platform::StampedEntry>> files =
        platform::ListFileStamps(folder, StringArray{kAboutPageMask, kModuleMapMask});
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (const platform::StampedEntry& file : files[kind]) {
            if (kind == 0) now.aboutFiles.push_back(file.name);
            note(listed + file.name, file.found ? &file.stamp : nullptr);
        }
    }
    for (std::size_t b = 0; b < now.bundles.size(); ++b) {
        now.bundleStamps.push_back(stamps[2 + 2 * b]);
        now.bundleFound.push_back(found[2 + 2 * b]);
    }
    return now;
}

// The largest snapshot a store of these files can have: its lists and tables are smaller
// than the files they come from, a page record smaller than its markers.
std::uint64_t SnapshotSizeBound(const StoreFilesNow& now) { return (1u << 20) + 4 * now.bytes; }

}  // namespace

const String& CPowerShellHelpManager::ItemPage(std::size_t index) {
    return m_Cache->storedPages.Item(m_ItemPages, index);
}

std::size_t CPowerShellHelpManager::ItemPageSize(std::size_t index) const {
    return m_Cache->storedPages.ItemSize(m_ItemPages, index);
}

const StringArray& CPowerShellHelpManager::ItemPages() {
    m_Cache->storedPages.ReadAllItems(m_ItemPages);
    return m_ItemPages;
}

const String& CPowerShellHelpManager::AboutPage(std::size_t index) {
    return m_Cache->storedPages.About(m_AboutPages, index);
}

std::size_t CPowerShellHelpManager::AboutPageSize(std::size_t index) const {
    return m_Cache->storedPages.AboutSize(m_AboutPages, index);
}

const StringArray& CPowerShellHelpManager::AboutPages() {
    m_Cache->storedPages.ReadAllAbout(m_AboutPages);
    return m_AboutPages;
}

bool CPowerShellHelpManager::LoadCatalogSnapshot(const String& folder,
                                                 const StringArray& bundleFiles) {
    const String path = platform::JoinPath(folder, kCatalogSnapshotFileName);
    if (!platform::IsRegularFile(path)) return false;
    const StoreFilesNow now = CurrentStoreFiles(folder, bundleFiles);
    CatalogSnapshot snapshot;
    if (!ReadCatalogSnapshotFile(path, SnapshotSizeBound(now), snapshot)) return false;
    if (snapshot.storeKey != now.key || snapshot.bundleFiles != bundleFiles ||
        snapshot.aboutFiles != now.aboutFiles)
        return false;
    // The bundle files, held open as the snapshot saw them.
    std::vector<std::unique_ptr<platform::File>> files;
    StringArray bundlePaths;
    std::vector<platform::FileStamp> stamps;
    for (std::size_t b = 0; b < snapshot.bundles.size(); ++b) {
        const platform::FileStamp& stamp = snapshot.bundles[b].stamp;
        if (!now.bundleFound[b] || now.bundleStamps[b] != stamp) return false;
        bundlePaths.push_back(now.bundles[b].content);
        stamps.push_back(stamp);
        if (b >= StoredPages::kHeldBundles) continue;
        auto file = std::make_unique<platform::File>();
        platform::FileStamp opened;
        if (!file->Open(now.bundles[b].content, platform::File::Mode::ReadShareRead) ||
            !platform::GetOpenFileStamp(*file, opened) || opened != stamp)
            return false;
        files.push_back(std::move(file));
    }

    BundleCache& cache = m_Cache->bundles;
    cache.Clear();
    m_Cache->pageTexts.Clear();
    m_Cache->lookup.reset();
    m_Cache->filedNames = FiledItemNames();
    m_Cache->storeFiles = now.key;
    m_Cache->fromSnapshot = true;
    m_Cache->aboutFiles = snapshot.aboutFiles;

    m_BundleFiles = std::move(snapshot.bundleFiles);
    m_CmdLets = std::move(snapshot.cmdLets);
    m_ProviderHelp = std::move(snapshot.providerHelp);
    m_AliasItems = std::move(snapshot.aliasItems);
    m_AboutItems = std::move(snapshot.aboutItems);
    m_AboutNames = std::move(snapshot.aboutNames);
    m_ItemPages.assign(snapshot.pages.size(), String());
    m_AboutPages.assign(m_AboutNames.size(), String());
    m_ItemIndex.clear();
    m_ItemIndex.reserve(snapshot.itemIndex.size());
    for (auto& entry : snapshot.itemIndex) m_ItemIndex.emplace(std::move(entry.first), entry.second);

    m_ModuleByName.clear();  // the module map objects stay until ClearMap
    m_Cache->moduleDetails.clear();
    m_Modules = std::move(snapshot.modules);
    for (std::size_t i = 0; i < m_Modules.size(); ++i) {
        std::unique_ptr<CModuleMap> map(new CModuleMap);
        ModuleMapLists& lists = snapshot.moduleMaps[i];
        map->m_CmdLets = std::move(lists.cmdLets);
        map->m_Functions = std::move(lists.functions);
        map->m_Aliases = std::move(lists.aliases);
        map->m_Workflows = std::move(lists.workflows);
        m_Cache->moduleDetails[m_Modules[i]] = {std::move(lists.version),
                                                std::move(lists.description)};
        m_ModuleMaps.push_back(map.get());
        m_ModuleByName[m_Modules[i]] = map.release();
    }

    String listed = folder;
    listed += platform::kPathSeparator;
    StringArray aboutPaths;
    aboutPaths.reserve(snapshot.aboutFiles.size());
    for (const String& name : snapshot.aboutFiles) aboutPaths.push_back(listed + name);
    m_Cache->storedPages.Take(std::move(files), std::move(bundlePaths), std::move(stamps),
                              std::move(snapshot.pages), std::move(aboutPaths),
                              std::move(snapshot.aboutUnits));
    m_bInitialized = true;
    return true;
}

void CPowerShellHelpManager::WriteCatalogSnapshot() {
    if (m_Cache->fromSnapshot) return;  // Init took a snapshot of these very files
    const String folder = platform::JoinPath(m_ContentRoot, kPowerShellFolder);
    if (!platform::IsDirectory(folder)) return;
    StoreWriteLock lock(folder);
    // Another writer may have changed the store since this Init: its own snapshot covers it.
    const StoreFilesNow now = CurrentStoreFiles(folder, m_BundleFiles);
    if (now.key != m_Cache->storeFiles || now.aboutFiles != m_Cache->aboutFiles ||
        m_AboutPages.size() != m_AboutNames.size())
        return;

    CatalogSnapshot snapshot;
    snapshot.storeKey = now.key;
    // The snapshot there now, current or not: its spans of a bundle file still at the stamp
    // it names are those a new scan would find.
    const String path = platform::JoinPath(folder, kCatalogSnapshotFileName);
    CatalogSnapshot previous;
    if (!ReadCatalogSnapshotFile(path, SnapshotSizeBound(now), previous)) previous = CatalogSnapshot();
    std::unordered_map<String, std::size_t> previousBundles;
    for (std::size_t b = 0; b < previous.bundleFiles.size(); ++b)
        previousBundles.emplace(previous.bundleFiles[b], b);
    // Where each page lies, from the bundle files Init read; they must give the catalog's
    // page list record for record, else no snapshot is written. The names of the records
    // scanned now are checked against the item index (empty: a bundle taken over).
    StringArray upperNames;
    for (std::size_t b = 0; b < now.bundles.size(); ++b) {
        if (!now.bundleFound[b]) return;
        SnapshotBundle bundle;
        bundle.stamp = now.bundleStamps[b];
        bundle.firstPage = static_cast<std::uint32_t>(snapshot.pages.size());
        const auto known = previousBundles.find(m_BundleFiles[b]);
        if (known != previousBundles.end() &&
            previous.bundles[known->second].stamp == now.bundleStamps[b]) {
            const SnapshotBundle& old = previous.bundles[known->second];
            for (std::uint32_t r = 0; r < old.pageCount; ++r) {
                const std::size_t index = snapshot.pages.size();
                if (index >= m_ItemPages.size()) return;
                SnapshotPage page = previous.pages[old.firstPage + r];
                page.units = ItemPageSize(index);
                page.bundle = static_cast<std::uint32_t>(b);
                snapshot.pages.push_back(page);
                upperNames.emplace_back();
            }
            bundle.pageCount = old.pageCount;
            snapshot.bundles.push_back(bundle);
            continue;
        }
        platform::File file;
        platform::FileStamp stamp;
        StringArray names;
        std::vector<BundlePageSpan> spans;
        if (!file.Open(now.bundles[b].content, platform::File::Mode::ReadShareRead) ||
            !platform::GetOpenFileStamp(file, stamp) || stamp != now.bundleStamps[b] ||
            !ReadBundleSpans(file, names, spans))
            return;
        bundle.pageCount = static_cast<std::uint32_t>(spans.size());
        for (std::size_t r = 0; r < spans.size(); ++r) {
            const std::size_t index = snapshot.pages.size();
            if (index >= m_ItemPages.size()) return;
            SnapshotPage page;
            page.offset = spans[r].offset;
            page.bytes = spans[r].bytes;
            page.flags = spans[r].flags;
            page.units = ItemPageSize(index);
            page.bundle = static_cast<std::uint32_t>(b);
            snapshot.pages.push_back(page);
            upperNames.push_back(text::ToUpper(names[r]));
        }
        snapshot.bundles.push_back(bundle);
    }
    if (snapshot.pages.size() != m_ItemPages.size()) return;
    snapshot.itemIndex.reserve(m_ItemIndex.size());
    for (const auto& entry : m_ItemIndex) {
        const std::size_t index = static_cast<std::size_t>(entry.second);
        if (entry.second < 0 || index >= upperNames.size() ||
            (!upperNames[index].empty() && upperNames[index] != entry.first))
            return;
        snapshot.itemIndex.emplace_back(entry.first, entry.second);
    }

    snapshot.bundleFiles = m_BundleFiles;
    snapshot.cmdLets = m_CmdLets;
    snapshot.providerHelp = m_ProviderHelp;
    snapshot.aliasItems = m_AliasItems;
    snapshot.aboutItems = m_AboutItems;
    snapshot.aboutNames = m_AboutNames;
    snapshot.aboutFiles = m_Cache->aboutFiles;
    snapshot.modules = m_Modules;
    // This Init's module map objects are the last ones made.
    if (m_ModuleMaps.size() < m_Modules.size()) return;
    const std::size_t firstMap = m_ModuleMaps.size() - m_Modules.size();
    for (std::size_t i = 0; i < m_Modules.size(); ++i) {
        const CModuleMap* map = m_ModuleMaps[firstMap + i];
        const auto details = m_Cache->moduleDetails.find(m_Modules[i]);
        const bool known = details != m_Cache->moduleDetails.end();
        snapshot.moduleMaps.push_back(ModuleMapLists{
            map->m_CmdLets, map->m_Functions, map->m_Aliases, map->m_Workflows,
            known ? details->second.first : String(), known ? details->second.second : String()});
    }
    for (std::size_t i = 0; i < m_AboutPages.size(); ++i)
        snapshot.aboutUnits.push_back(AboutPageSize(i));
    if (WriteCatalogSnapshotFile(path, snapshot)) NoteStoreFileWritten(path);
}

}  // namespace pshelp
