// catalog_loading.cpp: Init, the readers it calls for each store file, and the catalog list
// getters.
//
// Init rebuilds every list from the files. Files that did not change since the last load
// are not read again: their parsed content comes back from the reload cache (bundle pages
// are moved, not copied), and the leading bundles of the store index that did not change
// keep their entries in the lists, so the lists end up exactly as a full read would leave
// them.
#include <memory>
#include <vector>

#include "engine/manager_cache.h"
#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_reader.h"
#include "engine/store/item_list.h"
#include "engine/store/module_map_file.h"
#include "engine/store/store_bounds.h"
#include "engine/store/store_index.h"
#include "engine/store/store_names.h"
#include "htmlpage/help_page.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"
#include "text/replace.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

bool IsTrailingBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// The display string of an alias table line: trailing white space removed, every space
// turned into " -- ".
String AliasDisplayString(const String& line) {
    // Trimming comes first, so blanks at the end never turn into dashes: "gci Get-ChildItem "
    // gives "gci -- Get-ChildItem". Two spaces in a row inside the line give two " -- ".
    std::size_t end = line.size();
    while (end > 0 && IsTrailingBlank(line[end - 1])) --end;
    String display;
    // Each replaced space adds three units, so 8 spare units cover two of them; a line with more
    // just makes the string grow.
    display.reserve(end + 8);
    for (std::size_t i = 0; i < end; ++i) {
        if (line[i] == u' ') {
            display += u" -- ";
        } else {
            display += line[i];
        }
    }
    return display;
}

// CurrentFileKey of a store file the catalog is loaded from, noted in the cache's record of
// what the load read.
bool StoreFileKey(ManagerCache& cache, const String& path, FileKey& key) {
    const bool keyed = CurrentFileKey(path, key);
    // A file without a key is noted as well, with null in place of the key, so the record also
    // names the files that could not be keyed.
    cache.NoteStoreFile(path, keyed ? &key : nullptr);
    return keyed;
}

bool IsProviderByName(const String& name) { return name.find(u'-') == String::npos; }

// Whether an item list name is a provider: by the page its bundle holds for it, the pages
// [first, end) of the catalog (a provider page has a layout of its own); a name without a
// command or provider page there is a provider when it holds no '-'.
bool IsProviderItem(const String& name, const BundleCatalog& catalog, std::size_t first) {
    const auto entry = catalog.itemIndex.find(text::ToUpper(name.substr(0, name.find(u' '))));
    if (entry != catalog.itemIndex.end() && entry->second >= 0) {
        const std::size_t page = static_cast<std::size_t>(entry->second);
        if (page >= first && page < catalog.itemPages.size()) {
            switch (StoredPageLayout(catalog.itemPages[page])) {
                case PageLayout::Provider:
                    return true;
                case PageLayout::Command:
                    return false;
                case PageLayout::Other:
                    break;
            }
        }
    }
    return IsProviderByName(name);
}

// Files the names of the item list read last again, now that their bundle's pages from
// `first` on are in the catalog, when one of them moves and the lists still end with them.
void FileItemNamesByPages(FiledItemNames& filed, BundleCatalog catalog, std::size_t first) {
    if (!filed.pending) return;
    filed.pending = false;
    if (catalog.cmdLets.size() != filed.cmdLetsAfter ||
        catalog.providerHelp.size() != filed.providerHelpAfter)
        return;
    std::vector<bool> provider(filed.lines.size());
    bool moved = false;
    for (std::size_t i = 0; i < filed.lines.size(); ++i) {
        provider[i] = IsProviderItem(filed.lines[i], catalog, first);
        moved |= provider[i] != IsProviderByName(filed.lines[i]);
    }
    if (!moved) return;
    catalog.cmdLets.resize(filed.cmdLetsBefore);
    catalog.providerHelp.resize(filed.providerHelpBefore);
    for (std::size_t i = 0; i < filed.lines.size(); ++i)
        (provider[i] ? catalog.providerHelp : catalog.cmdLets).push_back(std::move(filed.lines[i]));
}

}  // namespace

bool CPowerShellHelpManager::Init() {
    BundleCache& cache = m_Cache->bundles;
    const String folder = platform::JoinPath(m_ContentRoot, kPowerShellFolder);
    const String storeIndex = platform::JoinPath(folder, kStoreIndexFileName);
    FileKey storeIndexKey;
    bool storeIndexKeyed = false;
    StringArray bundleFiles = ReadStoreIndex(storeIndex, &storeIndexKey, &storeIndexKeyed);
    if (LoadCatalogSnapshot(folder, bundleFiles)) return true;
    m_Cache->fromSnapshot = false;
    m_Cache->storedPages.Clear();
    m_Cache->aboutFiles.clear();
    const std::vector<BundleFilePaths> bundles = BundleFilePathsOf(folder, bundleFiles);

    // The command, provider and item page lists and the item index keep what the leading
    // unchanged bundles gave them; BeginLoad cuts them after those.
    const std::size_t kept = cache.BeginLoad(
        BundleCatalog{m_CmdLets, m_ProviderHelp, m_ItemPages, m_ItemIndex}, m_AboutPages, bundles);
    m_Cache->pageTexts.Clear();
    m_Cache->lookup.reset();
    m_Cache->BeginStoreFiles();
    m_Cache->NoteStoreFile(storeIndex, storeIndexKeyed ? &storeIndexKey : nullptr);
    cache.ForKeptFiles(kept, [this](const String& path, const FileKey& key) {
        m_Cache->NoteStoreFile(path, &key);
    });

    m_BundleFiles = std::move(bundleFiles);
    m_AboutItems.clear();
    m_AboutNames.clear();
    m_AboutPages.clear();
    m_AliasItems.clear();
    m_ModuleByName.clear();  // the module map objects stay until ClearMap
    m_Cache->moduleDetails.clear();
    m_Modules.clear();
    m_Cache->filedNames = FiledItemNames();

    for (std::size_t i = kept; i < bundles.size(); ++i) {
        ReadIndexFile(bundles[i].itemList);
        ReadContent(bundles[i].content);
    }

    ReadAliasFile(platform::JoinPath(folder, kAliasTableFileName));

    // The about pages and the module map files, found as a folder listing finds them
    // (sorted by name, folders left out), from one reading of the folder.
    String listed = folder;
    listed += platform::kPathSeparator;
    const std::vector<std::vector<platform::DirectoryEntry>> files =
        platform::ListDirectoryMasks(folder, StringArray{kAboutPageMask, kModuleMapMask});
    CTextFileRead reader;
    for (const platform::DirectoryEntry& file : files[0]) {
        if (file.attributes & platform::kAttributeDirectory) continue;
        const String path = listed + file.name;
        const String title = platform::PathTitle(path);
        FileKey key;
        const bool keyed = StoreFileKey(*m_Cache, path, key);
        AboutPageEntry entry;
        if (!keyed || !cache.TakeAboutPage(path, key, entry)) {
            // A page that is no regular file or is past its bound is left out, as one that
            // cannot be opened.
            if (!reader.OpenRegular(path, kAboutPageMaxBytes)) continue;
            reader.ReadAll(entry.text, u"\r\n");
            const bool pastBound = reader.PastBound();
            reader.Close();
            if (pastBound) continue;
            entry.description = ExtractShortDescription(entry.text);
        }
        const std::size_t help = title.find(u".help");
        String name = help == String::npos ? title : title.substr(0, help);
        String item = name;
        if (!entry.description.empty()) item += u": " + entry.description;
        m_AboutNames.push_back(std::move(name));
        m_AboutItems.push_back(std::move(item));
        m_AboutPages.push_back(std::move(entry.text));
        m_Cache->aboutFiles.push_back(file.name);
        cache.NoteAboutPageLoaded(path, keyed ? key : FileKey(), std::move(entry.description));
    }

    for (const platform::DirectoryEntry& file : files[1]) {
        if (file.attributes & platform::kAttributeDirectory) continue;
        const String path = listed + file.name;
        m_Modules.push_back(platform::PathTitle(path));
        ReadMap(static_cast<int>(m_Modules.size()) - 1, m_Modules.back(), path);
    }

    m_bInitialized = true;
    cache.EndLoad(BundleCatalog{m_CmdLets, m_ProviderHelp, m_ItemPages, m_ItemIndex}, m_AboutPages);
    return true;
}

void CPowerShellHelpManager::ReadIndexFile(const String& path) {
    m_Cache->filedNames.pending = false;
    KeyedFileCache<StringArray>& lists = m_Cache->bundles.itemLists;
    FileKey key;
    const bool keyed = StoreFileKey(*m_Cache, path, key);
    if (m_Cache->bundles.Loading()) m_Cache->bundles.NoteItemListLoaded(path, key, keyed);
    const StringArray* lines = keyed ? lists.Find(path, key) : nullptr;
    StringArray read;
    if (lines == nullptr) {
        if (!ReadItemListFile(path, read)) return;
        if (keyed) {
            lists.Store(path, key, read);
        }
        lines = &read;
    }
    // Filed by the '-' in each name until ReadContent has the bundle's pages.
    FiledItemNames& filed = m_Cache->filedNames;
    filed.pending = true;
    filed.lines = *lines;
    filed.cmdLetsBefore = m_CmdLets.size();
    filed.providerHelpBefore = m_ProviderHelp.size();
    for (const String& line : *lines) {
        if (IsProviderByName(line)) {
            m_ProviderHelp.push_back(line);
        } else {
            m_CmdLets.push_back(line);
        }
    }
    filed.cmdLetsAfter = m_CmdLets.size();
    filed.providerHelpAfter = m_ProviderHelp.size();
}

void CPowerShellHelpManager::ReadContent(const String& path) {
    BundleCache& cache = m_Cache->bundles;
    FileKey key;
    const bool keyed = StoreFileKey(*m_Cache, path, key);
    const std::size_t first = m_ItemPages.size();
    StringArray pages;
    StringArray upperNames;
    if (!keyed || !cache.Loading() || !cache.TakeBundle(path, key, pages, upperNames)) {
        std::vector<BundleRecord> records;
        ReadBundleFile(path, records, &cache.readBuffer);
        pages.reserve(records.size());
        upperNames.reserve(records.size());
        for (BundleRecord& record : records) {
            pages.push_back(std::move(record.page));
            upperNames.push_back(text::ToUpper(record.name));
        }
    }
    m_ItemPages.reserve(first + pages.size());
    bool replacedEntry = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        m_ItemPages.push_back(std::move(pages[i]));
        // A later record of the same name takes the index entry; the earlier page stays.
        const int index = static_cast<int>(first + i);
        const auto entry = m_ItemIndex.try_emplace(upperNames[i], index);
        if (!entry.second) {
            entry.first->second = index;
            replacedEntry = true;
        }
    }
    FileItemNamesByPages(m_Cache->filedNames,
                         BundleCatalog{m_CmdLets, m_ProviderHelp, m_ItemPages, m_ItemIndex}, first);
    if (cache.Loading()) {
        cache.NoteBundleLoaded(path, keyed ? key : FileKey(), keyed, first, std::move(upperNames),
                               replacedEntry,
                               BundleCatalog{m_CmdLets, m_ProviderHelp, m_ItemPages, m_ItemIndex});
    }
}

void CPowerShellHelpManager::ReadAliasFile(const String& path) {
    KeyedFileCache<StringArray>& tables = m_Cache->bundles.aliasTables;
    FileKey key;
    const bool keyed = StoreFileKey(*m_Cache, path, key);
    // No regular file at the path in any case: opening it would look for one again.
    if (!keyed) return;
    if (const StringArray* cached = tables.Find(path, key)) {
        m_AliasItems.insert(m_AliasItems.end(), cached->begin(), cached->end());
        return;
    }
    CTextFileRead reader;
    if (!reader.OpenRegular(path, kAliasTableMaxBytes)) return;
    StringArray items;
    String line;
    while (reader.ReadLine(line)) items.push_back(AliasDisplayString(line));
    if (reader.PastBound()) return;
    reader.Close();
    m_AliasItems.insert(m_AliasItems.end(), items.begin(), items.end());
    tables.Store(path, key, std::move(items));
}

void CPowerShellHelpManager::ReadMap(int /*index*/, const String& name, const String& path) {
    KeyedFileCache<ModuleMapLists>& maps = m_Cache->bundles.moduleMaps;
    FileKey key;
    const bool keyed = StoreFileKey(*m_Cache, path, key);
    ModuleMapLists read;
    const ModuleMapLists* lists = keyed ? maps.Find(path, key) : nullptr;
    if (lists == nullptr) {
        ReadModuleMapFile(path, read);
        if (keyed) {
            maps.Store(path, key, read);
        }
        lists = &read;
    }
    std::unique_ptr<CModuleMap> map(new CModuleMap);
    map->m_CmdLets = lists->cmdLets;
    map->m_Functions = lists->functions;
    map->m_Aliases = lists->aliases;
    map->m_Workflows = lists->workflows;
    m_Cache->moduleDetails[name] = {lists->version, lists->description};
    m_ModuleMaps.push_back(map.get());
    CModuleMap* registered = map.release();
    m_ModuleByName[name] = registered;
}

String CPowerShellHelpManager::ExtractShortDescription(String& text) {
    // The heading's text starts the about page's "SHORT DESCRIPTION" section.
    static const String kHeading = String(kHeadingTextOpen) + u"SHORT DESCRIPTION";
    static const String kParagraph = kIndentedParagraphOpen;
    static const String kParagraphEnd = kParagraphClose;
    const std::size_t p1 = text.find(kHeading);
    if (p1 == String::npos) return String();
    const std::size_t p2 = text.find(kParagraph, p1);
    if (p2 == String::npos) return String();
    const std::size_t p3 = text.find(kParagraphEnd, p2);
    if (p3 == String::npos) return String();
    const std::size_t begin = p2 + kParagraph.size();
    String description = text.substr(begin, p3 - begin);
    text::ReplaceAll(description, u"&nbsp;", String());
    text::ReplaceAll(description, kLineBreak, u" ");
    text::ReplaceAll(description, u"\r", String());
    text::ReplaceAll(description, u"\n", String());
    return description;
}

// Like the getters below, this replaces the caller's array with a copy, so later loads do not
// alter it.
int CPowerShellHelpManager::GetCmdLets(StringArray& items) {
    items = m_CmdLets;
    return static_cast<int>(items.size());
}

int CPowerShellHelpManager::GetAboutItems(StringArray& items) {
    items = m_AboutItems;
    return static_cast<int>(items.size());
}

int CPowerShellHelpManager::GetProviderHelp(StringArray& items) {
    items = m_ProviderHelp;
    return static_cast<int>(items.size());
}

int CPowerShellHelpManager::GetAliasItems(StringArray& items) {
    items = m_AliasItems;
    return static_cast<int>(items.size());
}

int CPowerShellHelpManager::GetModules(StringArray& items) {
    items = m_Modules;
    // One less than the number of modules, unlike the other getters: 2 for three modules, -1 for
    // none.
    return static_cast<int>(items.size()) - 1;
}

CModuleMap* CPowerShellHelpManager::GetModuleMap(const String& name) {
    // Looked up with find, so that asking for an unknown name gives null and adds no entry. The
    // caller gets a plain pointer and does not own the map.
    auto it = m_ModuleByName.find(name);
    return it == m_ModuleByName.end() ? nullptr : it->second;
}

bool CPowerShellHelpManager::GetModuleDetails(const String& name, String& version,
                                              String& description) {
    version.clear();
    description.clear();
    const auto it = m_Cache->moduleDetails.find(name);
    if (it == m_Cache->moduleDetails.end()) return false;
    version = it->second.first;
    description = it->second.second;
    return true;
}

}  // namespace pshelp
