// stored_pages.cpp: reading the pages a snapshot load left in the store, when asked.
#include "engine/store/stored_pages.h"

#include "engine/store/bundle_reader.h"
#include "engine/store/store_bounds.h"
#include "textio/text_file.h"

namespace pshelp {

void StoredPages::Clear() { *this = StoredPages(); }

void StoredPages::Take(std::vector<std::unique_ptr<platform::File>> files, StringArray bundlePaths,
                       std::vector<platform::FileStamp> stamps, std::vector<SnapshotPage> pages,
                       StringArray aboutPaths, std::vector<std::uint64_t> aboutUnits) {
    m_Files = std::move(files);
    m_Files.resize(bundlePaths.size());
    m_BundlePaths = std::move(bundlePaths);
    m_Stamps = std::move(stamps);
    m_Opened.assign(m_BundlePaths.size(), false);
    m_Pages = std::move(pages);
    m_ItemPending.assign(m_Pages.size(), true);
    m_AboutPaths = std::move(aboutPaths);
    m_AboutUnits = std::move(aboutUnits);
    m_AboutPending.assign(m_AboutPaths.size(), true);
}

platform::File* StoredPages::BundleFile(std::size_t bundle) {
    if (bundle >= m_Files.size()) return nullptr;
    if (!m_Files[bundle] && !m_Opened[bundle] && bundle < m_Stamps.size()) {
        m_Opened[bundle] = true;
        // Only the version Init saw holds the pages the snapshot locates.
        auto file = std::make_unique<platform::File>();
        platform::FileStamp stamp;
        if (file->Open(m_BundlePaths[bundle], platform::File::Mode::ReadShareRead) &&
            platform::GetOpenFileStamp(*file, stamp) && stamp == m_Stamps[bundle])
            m_Files[bundle] = std::move(file);
    }
    return m_Files[bundle].get();
}

const String& StoredPages::Item(StringArray& itemPages, std::size_t index) {
    String& page = itemPages[index];
    if (!ItemPending(index)) return page;
    m_ItemPending[index] = false;
    const SnapshotPage& stored = m_Pages[index];
    platform::File* file = BundleFile(stored.bundle);
    if (file == nullptr || !ReadBundlePage(*file, stored.Span(), page)) page.clear();
    return page;
}

std::size_t StoredPages::ItemSize(const StringArray& itemPages, std::size_t index) const {
    return ItemPending(index) ? static_cast<std::size_t>(m_Pages[index].units)
                              : itemPages[index].size();
}

void StoredPages::ReadAllItems(StringArray& itemPages) {
    for (std::size_t i = 0; i < m_ItemPending.size() && i < itemPages.size(); ++i)
        Item(itemPages, i);
}

const String& StoredPages::About(StringArray& aboutPages, std::size_t index) {
    String& page = aboutPages[index];
    if (!AboutPending(index)) return page;
    m_AboutPending[index] = false;
    CTextFileRead reader;
    // A page that is no longer a regular file, or is past its bound, reads as one that
    // cannot be opened: empty.
    if (reader.OpenRegular(m_AboutPaths[index], kAboutPageMaxBytes)) {
        reader.ReadAll(page, u"\r\n");
        if (reader.PastBound()) page.clear();
        reader.Close();
    }
    return page;
}

std::size_t StoredPages::AboutSize(const StringArray& aboutPages, std::size_t index) const {
    return AboutPending(index) ? static_cast<std::size_t>(m_AboutUnits[index])
                               : aboutPages[index].size();
}

void StoredPages::ReadAllAbout(StringArray& aboutPages) {
    for (std::size_t i = 0; i < m_AboutPending.size() && i < aboutPages.size(); ++i)
        About(aboutPages, i);
}

}  // namespace pshelp
