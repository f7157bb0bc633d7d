// convert_about_files.cpp: ConvertAboutFiles, the about import's conversion of a folder of
// topic files into pages.
#include <algorithm>
#include <functional>

#include "engine/store/store_names.h"
#include "import/about_converter.h"
#include "import/about_import.h"
#include "import/about_linking.h"
#include "import/about_newer_text.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "textio/file_info_array.h"
#include "textio/text_file.h"

namespace pshelp {

void SortKnownNames(StringArray& knownNames) {
    // std::u16string compares code units as unsigned values, exactly and case-sensitively.
    std::sort(knownNames.begin(), knownNames.end(), std::greater<String>());
    knownNames.erase(std::unique(knownNames.begin(), knownNames.end()), knownNames.end());
}

int ConvertAboutFiles(CHelpImporter& importer, const String& folder, StringArray& knownNames,
                      int titleFlag) {
    importer.m_ItemNames.clear();
    importer.m_ItemPages.clear();
    importer.m_AboutFileNames.clear();
    importer.m_AboutPages.clear();
    String listed = folder;
    if (listed.empty() || !platform::IsPathSeparator(listed.back())) {
        listed += platform::kPathSeparator;
    }
    CFileInfoArray files;
    files.AddDir(listed, u"about*.txt", false, 0, false);
    if (files.GetSize() == 0) return 0;

    for (int i = 0; i < files.GetSize(); ++i) {
        knownNames.push_back(platform::PathTitle(files[i].GetFilePath()));
    }
    SortKnownNames(knownNames);
    const CAboutLinker linker(knownNames);

    CTextFileRead reader;
    for (int i = 0; i < files.GetSize(); ++i) {
        const String& path = files[i].GetFilePath();
        if (!reader.Open(path)) continue;
        String text;
        if (!reader.LoadWholeText(text)) text.clear();
        reader.Close();
        RewriteNewerAboutText(text, AboutTopicName(path));
        ConvertAboutText(importer, text, linker, titleFlag);
        importer.m_AboutFileNames.push_back(platform::PathTitle(path) + kAboutPageExtension);
        importer.m_AboutPages.push_back(std::move(text));
    }
    return files.GetSize();
}

}  // namespace pshelp
