// catalog_file.h: for the catalog file targets: a store whose PowerShell folder holds the
// samples' bundle and the fuzzed file, and the manager's lists over it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/process_state.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace fuzz {

inline std::filesystem::path PowerShellFolder() {
    return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Quendra" / "Folioscope" /
           "Content" / "PowerShell";
}

// Imports the samples' help file once, so the store holds a bundle and its catalog files.
inline void MakeCatalogStore() {
    static const bool made = [] {
        UsePrivateContentRoot();
        const std::filesystem::path samples = std::filesystem::path(PSHELP_SOURCE_DIR) / "samples";
        pshelp::CPowerShellHelpManager manager;
        manager.ImportFile(
            pshelp::text::Utf8ToUtf16(
                (samples / "Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml").string()),
            0);
        return true;
    }();
    (void)made;
}

// Everything a fresh manager lists after Init, in one array; each name is also looked up.
inline pshelp::StringArray CatalogLists() {
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    pshelp::StringArray all;
    pshelp::StringArray items;
    manager.GetCmdLets(items);
    all.insert(all.end(), items.begin(), items.end());
    all.push_back(u"|");
    manager.GetAliasItems(items);
    all.insert(all.end(), items.begin(), items.end());
    all.push_back(u"|");
    manager.GetModules(items);
    all.insert(all.end(), items.begin(), items.end());
    for (const pshelp::String& name : all)
        for (int type : {1, 2, 3, 4, 5, 12}) (void)manager.GetHelp(type, name);
    return all;
}

// Writes the input as `file` of the PowerShell folder; the lists a manager gives from the
// kept catalog must equal the lists read anew.
inline void CheckCatalogFile(const char* file, const std::uint8_t* data, std::size_t size) {
    MakeCatalogStore();
    WriteFile((PowerShellFolder() / file).string(), data, size);
    pshelp::platform::ResetProcessCaches();
    const pshelp::StringArray fresh = CatalogLists();
    if (CatalogLists() != fresh) std::abort();
}

}  // namespace fuzz
