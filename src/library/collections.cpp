// collections.cpp: the listings of the library collections, and the library folders.
#include "library/collections.h"

#include "engine/store/store_bounds.h"
#include "engine/store/store_names.h"
#include "library/library_paths.h"
#include "platform/platform.h"
#include "textio/file_info_array.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Appends the name (without folder and last extension) of every file matching `mask` in
// `folder`; returns the array's size.
int AppendFileTitles(const String& folder, const String& mask, StringArray& items) {
    CFileInfoArray files;
    files.AddDir(folder, mask, false, 0, false);
    for (int i = 0; i < files.GetSize(); ++i) {
        // PathTitle cuts at the last dot only, so "Setup.v2.pdf" is listed as "Setup.v2".
        items.push_back(platform::PathTitle(files[i].GetFilePath()));
    }
    return static_cast<int>(items.size());
}

}  // namespace

String LibraryFolder(const String& root, const String& name) {
    String folder = platform::JoinPath(root, name);
    // JoinPath leaves no separator after a non-empty name, so it is added here; back() needs the
    // empty test before it.
    if (folder.empty() || !platform::IsPathSeparator(folder.back())) {
        folder.push_back(platform::kPathSeparator);
    }
    return folder;
}

int ListManuals(const String& root, StringArray& items) {
    return AppendFileTitles(LibraryFolder(root, kManualsFolder), kChapterListMask, items);
}

int ListEBooks(const String& root, StringArray& items) {
    return AppendFileTitles(LibraryFolder(root, kEBooksFolder), kDocumentMask, items);
}

int ListQuickGuides(const String& root, StringArray& items) {
    return AppendFileTitles(LibraryFolder(root, kQuickGuidesFolder), kDocumentMask, items);
}

int ListVideos(const String& root, StringArray& items) {
    return AppendFileTitles(LibraryFolder(root, kVideosFolder), kShortcutMask, items);
}

int ListBookmarks(const String& root, const String& category, StringArray& items) {
    const String folder = LibraryFolder(platform::JoinPath(root, kShortcutsFolder), category);
    return AppendFileTitles(folder, kShortcutMask, items);
}

int ListBookmarkCategories(const String& root, StringArray& items) {
    CFileInfoArray entries;
    entries.AddDir(LibraryFolder(root, kShortcutsFolder), u"*", false, 0, true);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const String& path = entries[i].GetFilePath();
        if (platform::IsDirectory(path)) items.push_back(platform::PathFileName(path));
    }
    return static_cast<int>(items.size());
}

int ListChapters(const String& root, const String& manual, StringArray& items) {
    items.clear();
    CTextFileRead reader;
    reader.OpenRegular(LibraryFolder(root, kManualsFolder) + manual + kChapterListExtension,
                       kChapterListMaxBytes);
    String line;
    while (reader.ReadLine(line)) {
        if (!line.empty()) items.push_back(line);
    }
    // A list that grew past its bound while read is a damaged one: no chapters.
    if (reader.PastBound()) items.clear();
    return static_cast<int>(items.size());
}

int ListVBScriptItems(const String& root, StringArray& items) {
    const std::size_t before = items.size();
    CTextFileRead reader;
    reader.OpenRegular(
        platform::JoinPath(platform::JoinPath(root, kVBScriptFolder), kVBScriptIndexFileName),
        kVBScriptIndexMaxBytes);
    String line;
    while (reader.ReadLine(line)) {
        const std::size_t at = line.find(kVBScriptIndexSeparator);
        if (at != String::npos) items.push_back(line.substr(0, at));
    }
    if (reader.PastBound()) items.resize(before);
    return static_cast<int>(items.size());
}

}  // namespace pshelp
