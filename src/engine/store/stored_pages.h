// stored_pages.h: the catalog's pages that a snapshot load leaves in the store until they
// are asked for: item pages read from their bundle files, about pages from their files.
//
// Init from a snapshot leaves each such page empty in the catalog's page lists and notes
// here where it lies; the first request reads it into the list, where it stays. The bundle
// files are held open from Init on (on Windows shared for reading and deletion), so a
// writer that replaces one afterwards leaves this catalog's pages as Init saw them.
//
//   const String& page = pages.Item(m_ItemPages, index);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/store/catalog_snapshot.h"
#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

class StoredPages {
  public:
    // How many bundle files Init holds open; a store of more bundles opens the others when
    // one of their pages is first asked for, and reads it only from the version Init saw.
    static constexpr std::size_t kHeldBundles = 256;

    // Nothing pending: every page is in the lists.
    void Clear();
    // The pages of a snapshot load: `files` the bundle files opened by Init (null past
    // kHeldBundles), `bundlePaths` and `stamps` their paths and the versions Init saw.
    void Take(std::vector<std::unique_ptr<platform::File>> files, StringArray bundlePaths,
              std::vector<platform::FileStamp> stamps, std::vector<SnapshotPage> pages,
              StringArray aboutPaths, std::vector<std::uint64_t> aboutUnits);

    // Item page `index` of the list, read when it is still in its bundle.
    const String& Item(StringArray& itemPages, std::size_t index);
    // Its length in UTF-16 units, without reading it.
    std::size_t ItemSize(const StringArray& itemPages, std::size_t index) const;
    // Reads every item page still in its bundle.
    void ReadAllItems(StringArray& itemPages);

    // The same for the about pages.
    const String& About(StringArray& aboutPages, std::size_t index);
    std::size_t AboutSize(const StringArray& aboutPages, std::size_t index) const;
    void ReadAllAbout(StringArray& aboutPages);

  private:
    bool ItemPending(std::size_t index) const {
        return index < m_ItemPending.size() && m_ItemPending[index];
    }
    bool AboutPending(std::size_t index) const {
        return index < m_AboutPending.size() && m_AboutPending[index];
    }
    platform::File* BundleFile(std::size_t bundle);

    std::vector<std::unique_ptr<platform::File>> m_Files;
    StringArray m_BundlePaths;
    std::vector<platform::FileStamp> m_Stamps;
    std::vector<bool> m_Opened;  // a file past kHeldBundles was tried
    std::vector<SnapshotPage> m_Pages;
    std::vector<bool> m_ItemPending;
    StringArray m_AboutPaths;
    std::vector<std::uint64_t> m_AboutUnits;
    std::vector<bool> m_AboutPending;
};

}  // namespace pshelp
