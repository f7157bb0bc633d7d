// manager_lookup.cpp: the ranked lookup over the catalog and the parameter finder, on an
// index built from the loaded catalog at the first call and kept in a file of its own beside
// the store, so that the next process reads it instead of building it again.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/manager_cache.h"
#include "engine/store/store_names.h"
#include "htmlpage/help_page.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "search/lookup/help_lookup.h"

namespace pshelp {

namespace {

constexpr char16_t kAliasSeparator[] = u" -- ";

struct LookupSources {
    std::vector<std::size_t> itemPages;  // the pages a name reaches, in catalog order
    std::vector<std::size_t> itemSizes;  // and their lengths
    std::vector<std::size_t> aboutSizes;  // the lengths of the about pages
    StringArray vbscript;
    StringArray chapters;  // MANUAL\CHAPTER
};

// Writes the index file whole (a temporary file beside it, renamed over it), so that a reader sees
// the old file or the new one, never a part; a failure leaves the old file and no other. The
// temporary files that writers which died before their rename left in `folder` go first.
void ReplaceFileWithIndex(const String& folder, const String& path, const HelpLookupIndex& index,
                          std::uint64_t key) {
    platform::RemoveLeftoverTemporaryFiles(folder);
    platform::File file;
    if (!file.Open(path, platform::File::Mode::WriteReplace)) return;
    if (index.Save(key,
                   [&file](const void* data, std::size_t size) { return file.Write(data, size); }))
        file.Commit(false);
}

// What tells whether a saved index still fits the catalog: the store files the catalog was
// read from, by their stamps (a rewritten file is a new file, whose stamp moved), the sizes
// of the pages, and the lists the index takes in whole. The seed changes with the rules an
// index is built by (a kind told from the page since "PSHLKUP4"), so an index saved under
// older rules is built again.
std::uint64_t CatalogKey(std::uint64_t storeFiles, const LookupSources& sources,
                         std::initializer_list<const StringArray*> lists) {
    std::uint64_t key =
        HelpLookupIndex::HashBytes(&storeFiles, sizeof(storeFiles), 0x5053484C4B555034ull);
    std::vector<std::uint64_t> sizes;
    sizes.reserve(sources.itemSizes.size() + sources.aboutSizes.size() + 1);
    for (const std::size_t size : sources.itemSizes) sizes.push_back(size);
    sizes.push_back(0);
    for (const std::size_t size : sources.aboutSizes) sizes.push_back(size);
    key = HelpLookupIndex::HashBytes(sizes.data(), sizes.size() * sizeof(std::uint64_t), key);
    for (const StringArray* list : lists) {
        key = HelpLookupIndex::HashText(String(1, u'\n'), key);
        for (const String& text : *list) key = HelpLookupIndex::HashText(text, key);
    }
    for (const StringArray* list : {&sources.vbscript, &sources.chapters}) {
        key = HelpLookupIndex::HashText(String(1, u'\n'), key);
        for (const String& text : *list) key = HelpLookupIndex::HashText(text, key);
    }
    return key;
}

// The most bytes an index of these sources can take: each UTF-16 unit of a page, name or
// list entry gives at most a few bytes of tokens, token starts and postings (a posting of 8
// bytes needs a word and a separator, two units), and each document a fixed part. A file
// far larger is no index of this catalog and is not read.
std::uint64_t IndexSizeBound(const LookupSources& sources,
                             std::initializer_list<const StringArray*> lists) {
    std::uint64_t units = 0, entries = 0;
    for (const std::size_t size : sources.itemSizes) units += size;
    for (const std::size_t size : sources.aboutSizes) units += size;
    for (const StringArray* list : lists) {
        for (const String& text : *list) units += text.size();
        entries += list->size();
    }
    for (const StringArray* list : {&sources.vbscript, &sources.chapters}) {
        for (const String& text : *list) units += text.size();
        entries += list->size();
    }
    entries += sources.itemPages.size();
    return (1u << 20) + 32 * units + 256 * entries;
}

}  // namespace

const HelpLookupIndex& CPowerShellHelpManager::LookupIndex() {
    if (m_Cache->lookup) return *m_Cache->lookup;

    // Item pages that a name reaches: a page replaced by a later record of the same name is
    // left out, as GetHelp never returns it.
    LookupSources sources;
    std::vector<bool> live(m_ItemPages.size(), false);
    for (const auto& entry : m_ItemIndex) {
        if (entry.second >= 0 && static_cast<std::size_t>(entry.second) < live.size())
            live[static_cast<std::size_t>(entry.second)] = true;
    }
    for (std::size_t i = 0; i < m_ItemPages.size(); ++i) {
        if (!live[i]) continue;
        sources.itemPages.push_back(i);
        sources.itemSizes.push_back(ItemPageSize(i));
    }
    for (std::size_t i = 0; i < m_AboutPages.size(); ++i)
        sources.aboutSizes.push_back(AboutPageSize(i));
    GetVBScriptItems(sources.vbscript);
    StringArray manuals, chapters;
    GetManuals(manuals);
    for (const String& manual : manuals) {
        GetChapters(manual, chapters);
        for (const String& chapter : chapters) sources.chapters.push_back(manual + u"\\" + chapter);
    }

    const String folder = platform::JoinPath(m_ContentRoot, kPowerShellFolder);
    const std::uint64_t key =
        CatalogKey(m_Cache->storeFiles, sources, {&m_AboutNames, &m_AboutItems, &m_AliasItems});

    auto index = std::make_unique<HelpLookupIndex>();
    const String path = platform::JoinPath(folder, kLookupFileName);
    std::string bytes;
    const std::uint64_t bound =
        IndexSizeBound(sources, {&m_AboutNames, &m_AboutItems, &m_AliasItems});
    if (platform::ReadRegularFileBytes(path, bytes, bound) && index->Load(bytes, key)) {
        m_Cache->lookup = std::move(index);
        return *m_Cache->lookup;
    }

    // The build reads every page.
    const StringArray& itemPages = ItemPages();
    const StringArray& aboutPages = AboutPages();
    std::vector<const String*> livePages;
    livePages.reserve(sources.itemPages.size());
    for (const std::size_t i : sources.itemPages) livePages.push_back(&itemPages[i]);
    const int pageType = static_cast<int>(ItemType::Command);
    std::vector<HelpLookupIndex::PageSource> pages;
    pages.reserve(sources.itemPages.size() + m_AboutNames.size() + sources.vbscript.size() +
                  sources.chapters.size());
    StringArray titles = index->PageTitles(livePages);
    for (std::size_t i = 0; i < livePages.size(); ++i) {
        String& name = titles[i];
        if (name.empty()) continue;
        // The catalog's own rule: a provider page makes a provider, a command page a command,
        // and any other page a command when its name holds a '-'.
        const PageLayout layout = StoredPageLayout(*livePages[i]);
        const bool provider = layout == PageLayout::Provider ||
                              (layout == PageLayout::Other && name.find(u'-') == String::npos);
        const LookupKind kind = provider ? LookupKind::Provider : LookupKind::Command;
        pages.push_back({kind, pageType, std::move(name), {}, livePages[i]});
    }
    for (std::size_t i = 0; i < m_AboutNames.size() && i < aboutPages.size(); ++i) {
        const String& name = m_AboutNames[i];
        String synopsis;
        if (i < m_AboutItems.size() && m_AboutItems[i].size() > name.size() + 2)
            synopsis = m_AboutItems[i].substr(name.size() + 2);
        pages.push_back({LookupKind::About, static_cast<int>(ItemType::About), name,
                         std::move(synopsis), &aboutPages[i]});
    }
    for (const String& name : sources.vbscript) {
        if (!name.empty())
            pages.push_back(
                {LookupKind::VBScript, static_cast<int>(ItemType::VBScript), name, {}, nullptr});
    }
    for (const String& chapter : sources.chapters)
        pages.push_back(
            {LookupKind::Chapter, static_cast<int>(ItemType::Chapter), chapter, {}, nullptr});
    index->AddPages(pages);
    for (const String& entry : m_AliasItems) {
        const std::size_t at = entry.find(kAliasSeparator);
        if (at != String::npos) index->AddAlias(entry.substr(0, at), entry.substr(at + 4));
    }
    index->Finish();
    // An empty catalog is not worth a file (and the store folder may not exist yet).
    if (index->Size() != 0) ReplaceFileWithIndex(folder, path, *index, key);
    m_Cache->lookup = std::move(index);
    return *m_Cache->lookup;
}

LookupResult CPowerShellHelpManager::Lookup(const String& query, std::size_t limit) {
    return LookupIndex().Lookup(query, limit);
}

std::vector<LookupHit> CPowerShellHelpManager::FindParameter(const String& pattern) {
    return LookupIndex().FindParameter(pattern);
}

}  // namespace pshelp
