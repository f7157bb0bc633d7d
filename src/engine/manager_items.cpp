// manager_items.cpp: what the manager tells of the catalog's items beyond their pages: the
// help file a command came from, whether the VBScript reference is there, and the names a
// reader may have meant by one that names nothing.
#include <algorithm>

#include "engine/manager_cache.h"
#include "engine/store/item_list.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"

namespace pshelp {

namespace {

constexpr std::size_t kMaxSuggestions = 5;

}  // namespace

StringArray CPowerShellHelpManager::SuggestNames(const String& name) {
    LookupResult found = Lookup(name, kMaxSuggestions);
    if (found.hits.empty()) return std::move(found.suggestions);
    // The best hits that `name` matched as a whole name (exactly, as an alias, as the
    // beginning of one, one or two edits away), which rank before all others; when there are
    // none, those it matched as a part of a name. Two items of one name (about topics from two
    // folders) are one suggestion.
    const LookupField weakest = found.hits[0].field <= LookupField::NamePrefix
                                    ? LookupField::NamePrefix
                                    : LookupField::NamePart;
    StringArray names;
    for (const LookupHit& hit : found.hits) {
        if (hit.field <= weakest && std::find(names.begin(), names.end(), hit.name) == names.end())
            names.push_back(hit.name);
    }
    return names;
}

String CPowerShellHelpManager::ItemHelpFile(const String& name) {
    // Made once per load: every bundle's item list names the items of its help file. A later
    // bundle takes a name over, as the catalog gives its page for the name. Before the first
    // load both numbers are 0 and the table is rightly empty.
    if (m_Cache->itemFilesOf != m_Cache->storeFiles) {
        m_Cache->itemFiles.clear();
        const String folder = platform::JoinPath(m_ContentRoot, kPowerShellFolder);
        for (const String& bundle : m_BundleFiles) {
            const String title = platform::PathTitle(bundle);
            StringArray names;
            ReadItemListFile(platform::JoinPath(folder, title + kItemListExtension), names);
            for (const String& item : names) {
                if (!item.empty()) m_Cache->itemFiles[text::ToUpper(item)] = title;
            }
        }
        m_Cache->itemFilesOf = m_Cache->storeFiles;
    }
    const auto found = m_Cache->itemFiles.find(text::ToUpper(name));
    return found == m_Cache->itemFiles.end() ? String() : found->second;
}

bool CPowerShellHelpManager::HasVBScriptReference() const {
    return platform::IsDirectory(platform::JoinPath(m_ContentRoot, kVBScriptFolder));
}

}  // namespace pshelp
