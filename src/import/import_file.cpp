// import_file.cpp: ImportFile, the import of one MAML help file into the content store.
#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"
#include "engine/manager_cache.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

namespace {

// True when the bundle file and the item list file of the source are both in the store.
bool BundleFilesExist(const CHelpImporter& importer) {
    const String title = platform::PathTitle(importer.m_SourceFile);
    return platform::FileExists(
               platform::JoinPath(importer.m_PowerShellFolder, title + u".html")) &&
           platform::FileExists(platform::JoinPath(importer.m_PowerShellFolder, title + u".index"));
}

}  // namespace

bool CPowerShellHelpManager::ImportFile(const String& path, int flag) {
    CHelpImporter importer;
    if (flag != 0) m_ImportedNames.clear();
    importer.m_HelpFontFace = m_HelpFontFace;
    importer.m_HelpFontSize = m_HelpFontSize;
    importer.m_RightIndent = m_RightIndent;
    importer.m_LeftIndent = m_LeftIndent;
    importer.m_ItemNames.clear();
    importer.m_ItemPages.clear();
    importer.m_AboutFileNames.clear();
    importer.m_AboutPages.clear();
    importer.m_SourceFile = path;

    if (!importer.m_Parser.ParseFile(importer.m_SourceFile)) return false;

    StringArray skippedNames;
    ConvertHelpItems(importer, m_ImportedNames, &skippedNames);

    // A file whose every named item stands in the imported-names set (the same file once
    // more, say) converts nothing; its stored pages stay as they are rather than being
    // replaced by an empty bundle.
    bool result = true;
    const bool keepStoredBundle =
        importer.m_ItemNames.empty() && !skippedNames.empty() && BundleFilesExist(importer);
    if (!keepStoredBundle) {
        // The reload below takes the records and the item list lines just written from the
        // cache instead of reading the files back, while they are as the writer left them.
        BundleReadBack readBack(&m_Cache->bundles);
        CommandBundle bundle;
        bundle.folder = importer.m_PowerShellFolder;
        bundle.title = platform::PathTitle(importer.m_SourceFile);
        bundle.names = std::move(importer.m_ItemNames);
        bundle.pages = std::move(importer.m_ItemPages);
        bundle.skippedNames = std::move(skippedNames);
        result = WriteCommandBundle(std::move(bundle), &readBack);
    }
    Init();
    return result;
}

}  // namespace pshelp
