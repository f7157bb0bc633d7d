// engine_test_util.h: a manager whose content root lies in a fresh temporary folder, with
// its protected readers and catalog lists reachable, and helpers that write store files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_writer.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace test_support {

// The manager with its protected members in reach.
class TestManager : public CPowerShellHelpManager {
  public:
    using CPowerShellHelpManager::ExtractShortDescription;
    using CPowerShellHelpManager::FindAboutArticle;
    using CPowerShellHelpManager::ReadAliasFile;
    using CPowerShellHelpManager::ReadContent;
    using CPowerShellHelpManager::ReadIndexFile;
    using CPowerShellHelpManager::ReadMap;
    using CPowerShellHelpManager::TranslateAlias;
    using CPowerShellHelpManager::AboutPages;
    using CPowerShellHelpManager::ItemPages;

    using CPowerShellHelpManager::m_AboutItems;
    using CPowerShellHelpManager::m_AboutNames;
    using CPowerShellHelpManager::m_AboutPages;
    using CPowerShellHelpManager::m_AliasItems;
    using CPowerShellHelpManager::m_BundleFiles;
    using CPowerShellHelpManager::m_CmdLets;
    using CPowerShellHelpManager::m_ItemIndex;
    using CPowerShellHelpManager::m_ItemPages;
    using CPowerShellHelpManager::m_ModuleByName;
    using CPowerShellHelpManager::m_ModuleMaps;
    using CPowerShellHelpManager::m_Modules;
    using CPowerShellHelpManager::m_ProviderHelp;
};

// Everything a load fills, for comparing two managers.
struct LoadedCatalog {
    // Each list keeps the order the manager holds it in, so two catalogs with the same entries in
    // a different order compare as unequal.
    StringArray bundles, commands, providers, aliases, aboutItems, aboutNames, aboutPages,
        itemPages, modules;
    // Pairs from the item index, sorted by name and then by number.
    std::vector<std::pair<String, int>> index;
    // One entry per module name, with five arrays in a fixed order: cmdlets, functions, aliases,
    // workflows, and the two detail strings.
    std::vector<std::pair<String, std::vector<StringArray>>> maps;

    // Copies the state at this moment, so load the manager first; a later load needs a new
    // snapshot. The page texts come through AboutPages() and ItemPages(), while the other lists
    // are read straight from the members.
    explicit LoadedCatalog(TestManager& m)
        : bundles(m.m_BundleFiles),
          commands(m.m_CmdLets),
          providers(m.m_ProviderHelp),
          aliases(m.m_AliasItems),
          aboutItems(m.m_AboutItems),
          aboutNames(m.m_AboutNames),
          aboutPages(m.AboutPages()),
          itemPages(m.ItemPages()),
          modules(m.m_Modules),
          index(m.m_ItemIndex.begin(), m.m_ItemIndex.end()) {
        // Vectors compare element by element, so sorting keeps the iteration order of the index
        // from deciding whether two catalogs match.
        std::sort(index.begin(), index.end());
        for (const auto& entry : m.m_ModuleByName) {
            const CModuleMap* map = entry.second;
            // Sized to two up front because the call below writes into both slots by reference.
            StringArray details(2);
            m.GetModuleDetails(entry.first, details[0], details[1]);
            maps.push_back({entry.first,
                            {map->m_CmdLets, map->m_Functions, map->m_Aliases, map->m_Workflows,
                             details}});
        }
        // As with the index, the order in which modules were visited must not count.
        std::sort(maps.begin(), maps.end());
    }
    bool operator==(const LoadedCatalog& o) const {
        // A field added to the struct has to be compared here as well, or a difference in it
        // passes unnoticed.
        return bundles == o.bundles && commands == o.commands && providers == o.providers &&
               aliases == o.aliases && aboutItems == o.aboutItems && aboutNames == o.aboutNames &&
               aboutPages == o.aboutPages && itemPages == o.itemPages && modules == o.modules &&
               index == o.index && maps == o.maps;
    }
};

// A fresh XDG_DATA_HOME for each test, so the content root is the test's own.
class EngineTest : public ::testing::Test {
  protected:
    // The manager comes first because the root is asked of it, and the store path is built on that
    // root. Init() is not called: a test writes its files and then loads. A derived fixture that
    // overrides this must call it before Put() or WriteBundle(), which need the paths.
    void SetUp() override {
        m_Manager = NewManager();
        m_Root = FsPath(m_Manager->ContentRoot());
        m_Store = m_Root / "PowerShell";
        // Makes the content root too, as the parent of the store folder.
        std::filesystem::create_directories(m_Store);
    }
    // Releases the manager while the private data home still exists, since the fixture's members
    // are destroyed only afterwards.
    void TearDown() override { m_Manager.reset(); }

    // Gives a manager that has loaded nothing yet; made during a test, it is a second one beside
    // m_Manager.
    static std::unique_ptr<TestManager> NewManager() { return std::make_unique<TestManager>(); }

    // A file below the content root (`relative` in UTF-8, with '/').
    std::filesystem::path Put(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = (m_Root / Utf8ToPath(relative)).make_preferred();
        WriteBytes(path, bytes);
        return path;
    }
    // Only builds the path, so it can also name a file that does not exist.
    String RootPath(const std::string& relative) const {
        return WidePath((m_Root / Utf8ToPath(relative)).make_preferred());
    }
    String StorePath(const std::string& name) const { return WidePath(m_Store / Utf8ToPath(name)); }
    // The profile file that IdMap() and FileMap() read back.
    String StoreIndex() const { return StorePath("PowerShellIndex.idx"); }

    // Runs the command bundle writer as an import of `title`.xml would.
    bool WriteBundle(const std::string& title, const StringArray& names, const StringArray& pages,
                     BundleWriteObserver* observer = nullptr) {
        std::filesystem::create_directories(m_Store);  // as the importer makes it
        CommandBundle bundle;
        bundle.folder = WidePath(m_Store);
        bundle.title = Wide(title);
        // Names and pages pair up by position: with {Get-ChildItem, FileSystem} and {GCI, FS}, the
        // page of FileSystem is FS.
        bundle.names = names;
        bundle.pages = pages;
        // A manager that has already loaded sees the new bundle only after its next Init().
        return WriteCommandBundle(std::move(bundle), observer);
    }

    // The key is the plain decimal number, so 7 looks up "7"; a missing entry gives an empty
    // string.
    String IdMap(int number) const {
        return platform::ReadProfileString(u"IDMAP", Wide(std::to_string(number)), u"",
                                           StoreIndex());
    }
    // A missing entry gives -1, which keeps it apart from a stored 0.
    int FileMap(const std::string& bundle) const {
        return platform::ReadProfileInt(u"FILEMAP", Wide(bundle), -1, StoreIndex());
    }

    // Declared first because m_Home is initialised from it, and so that it is destroyed after the
    // other members here.
    PrivateDataHome m_DataHome;
    const std::filesystem::path m_Home = m_DataHome.Path();
    // This path and the two members after it stay empty until SetUp() fills them.
    std::filesystem::path m_Root;
    std::filesystem::path m_Store;
    std::unique_ptr<TestManager> m_Manager;
};

}  // namespace test_support
}  // namespace pshelp
