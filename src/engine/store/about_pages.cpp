// about_pages.cpp: the about page writer.
#include "engine/store/about_pages.h"

#include "engine/store/bundle_cache.h"
#include "platform/platform.h"
#include "textio/text_file.h"

namespace pshelp {

bool WriteAboutPages(const String& folder, const StringArray& fileNames, const StringArray& pages,
                     String* failedFile, platform::FileFailure* failure) {
    const std::size_t count = fileNames.size() < pages.size() ? fileNames.size() : pages.size();
    bool all = true;
    CTextFileWrite writer;
    for (std::size_t i = 0; i < count; ++i) {
        const String path = platform::JoinPath(folder, fileNames[i]);
        // Each page replaces the old one whole; a page that cannot be written leaves the old.
        bool written = writer.OpenReplacement(path, Utf16LittleEndian, false);
        if (written) {
            writer.Write(pages[i]);
            writer.Close();
            written = !writer.WriteFailed();
            NoteStoreFileWritten(path);
        }
        if (!written) {
            if (all && failedFile && failedFile->empty()) *failedFile = path;
            if (all && failure) *failure = platform::LastFileFailure();
            all = false;
        }
    }
    return all;
}

}  // namespace pshelp
