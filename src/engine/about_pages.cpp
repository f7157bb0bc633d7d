// about_pages.cpp: the about page writer.
#include "engine/about_pages.h"

#include "engine/bundle_cache.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "textio/text_file.h"

namespace pshelp {

bool WriteAboutPages(const CHelpImporter& importer) {
    const StringArray& names = importer.m_AboutFileNames;
    const StringArray& pages = importer.m_AboutPages;
    const std::size_t count = names.size() < pages.size() ? names.size() : pages.size();
    CTextFileWrite writer;
    for (std::size_t i = 0; i < count; ++i) {
        const String path = platform::JoinPath(importer.m_PowerShellFolder, names[i]);
        if (!writer.Open(path)) continue;
        writer.Write(pages[i]);
        writer.Close();
        NoteStoreFileWritten(path);
    }
    return true;
}

}  // namespace pshelp
