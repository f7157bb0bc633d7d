// about_pages.cpp: the about page writer.
#include "engine/about_pages.h"

#include "engine/bundle_cache.h"
#include "platform/platform.h"
#include "textio/text_file.h"

namespace pshelp {

// Writes the pages in turn through one reused writer and counts each closed file as written, so a
// reload does not take its old text from the cache.
bool WriteAboutPages(const String& folder, const StringArray& fileNames, const StringArray& pages) {
    const std::size_t count = fileNames.size() < pages.size() ? fileNames.size() : pages.size();
    CTextFileWrite writer;
    for (std::size_t i = 0; i < count; ++i) {
        const String path = platform::JoinPath(folder, fileNames[i]);
        if (!writer.Open(path)) continue;
        writer.Write(pages[i]);
        writer.Close();
        // Counted after Close, so a key taken while the page was half written holds the older
        // count and no longer matches.
        NoteStoreFileWritten(path);
    }
    return true;
}

}  // namespace pshelp
