// manager_lookup.cpp: the ranked lookup over the catalog and the parameter finder, on an
// index built from the loaded catalog at the first call.
#include <unordered_set>

#include "engine/manager_cache.h"
#include "pshelp/PowerShellHelpManager.h"
#include "search/help_lookup.h"

namespace pshelp {

namespace {

constexpr char16_t kAliasSeparator[] = u" -- ";

}  // namespace

const HelpLookupIndex& CPowerShellHelpManager::LookupIndex() {
    if (m_Cache->lookup) return *m_Cache->lookup;
    auto index = std::make_unique<HelpLookupIndex>();

    // Item pages that a name reaches: a page replaced by a later record of the same name is
    // left out, as GetHelp never returns it.
    std::vector<bool> live(m_ItemPages.size(), false);
    for (const auto& entry : m_ItemIndex) {
        if (entry.second >= 0 && static_cast<std::size_t>(entry.second) < live.size())
            live[static_cast<std::size_t>(entry.second)] = true;
    }
    const int pageType = static_cast<int>(ItemType::Command);
    for (std::size_t i = 0; i < m_ItemPages.size(); ++i) {
        if (!live[i]) continue;
        const String& html = m_ItemPages[i];
        const String name = HelpLookupIndex::PageTitle(html);
        if (name.empty()) continue;
        // The catalog's own rule: a name with '-' is a command, any other a provider.
        const LookupKind kind =
            name.find(u'-') != String::npos ? LookupKind::Command : LookupKind::Provider;
        index->AddPage(kind, pageType, name, {}, html);
    }
    for (std::size_t i = 0; i < m_AboutNames.size() && i < m_AboutPages.size(); ++i) {
        const String& name = m_AboutNames[i];
        String synopsis;
        if (i < m_AboutItems.size() && m_AboutItems[i].size() > name.size() + 2)
            synopsis = m_AboutItems[i].substr(name.size() + 2);
        index->AddPage(LookupKind::About, static_cast<int>(ItemType::About), name, synopsis,
                       m_AboutPages[i]);
    }
    StringArray names;
    GetVBScriptItems(names);
    for (const String& name : names) {
        if (!name.empty())
            index->AddPage(LookupKind::VBScript, static_cast<int>(ItemType::VBScript), name, {},
                           {});
    }
    StringArray manuals, chapters;
    GetManuals(manuals);
    for (const String& manual : manuals) {
        GetChapters(manual, chapters);
        for (const String& chapter : chapters) {
            index->AddPage(LookupKind::Chapter, static_cast<int>(ItemType::Chapter),
                           manual + u"\\" + chapter, {}, {});
        }
    }
    for (const String& entry : m_AliasItems) {
        const std::size_t at = entry.find(kAliasSeparator);
        if (at != String::npos) index->AddAlias(entry.substr(0, at), entry.substr(at + 4));
    }
    index->Finish();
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
