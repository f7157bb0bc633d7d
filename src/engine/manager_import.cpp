// manager_import.cpp: ImportFile and ImportAboutFiles, the manager's imports: the importer
// parses and converts, the store writers write, the catalog is reloaded, and the outcome is
// kept for LastImportResult.
#include "engine/manager_cache.h"
#include "engine/store/about_pages.h"
#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_writer.h"
#include "engine/store/content_root.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_names.h"
#include "import/about_import.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "platform/platform.h"
#include "pshelp/ImportResult.h"
#include "pshelp/PowerShellHelpManager.h"
#include "xml/ox_parser.h"

namespace pshelp {

namespace {

// True when the bundle file and the item list file of the source are both in the store.
bool BundleFilesExist(const CHelpImporter& importer, const String& title) {
    return platform::FileExists(
               platform::JoinPath(importer.m_PowerShellFolder, title + kBundleExtension)) &&
           platform::FileExists(
               platform::JoinPath(importer.m_PowerShellFolder, title + kItemListExtension));
}

// Why a file the parser did not take was not imported.
void NoteParseFailure(const ParseResult& parsed, ImportResult& result) {
    switch (parsed.status) {
        case ParseStatus::Ok:
            break;
        case ParseStatus::FileNotReadable:
            if (!platform::FileExists(result.file)) {
                result.status = ImportStatus::NotFound;
            } else if (platform::IsDirectory(result.file)) {
                result.status = ImportStatus::IsFolder;
            } else {
                result.status = ImportStatus::Unreadable;
            }
            return;
        case ParseStatus::Empty:
            result.status = ImportStatus::Empty;
            return;
        case ParseStatus::NotXml:
        case ParseStatus::Malformed:
            result.status = parsed.status == ParseStatus::NotXml ? ImportStatus::NotXml
                                                                 : ImportStatus::Malformed;
            result.description = parsed.description;
            result.line = parsed.line;
            result.column = parsed.column;
            return;
    }
}

}  // namespace

void CPowerShellHelpManager::SetUpImporter(CHelpImporter& importer) const {
    importer.m_PowerShellFolder = ResolvePowerShellFolder();
    importer.m_HelpFontFace = m_HelpFontFace;
    importer.m_HelpFontSize = m_HelpFontSize;
    importer.m_AboutFontFace = m_AboutFontFace;
    importer.m_AboutFontSize = m_AboutFontSize;
    importer.m_RightIndent = m_RightIndent;
    importer.m_LeftIndent = m_LeftIndent;
}

StringArray CPowerShellHelpManager::LinkedItemNames() const {
    StringArray names;
    for (const StringArray* items : {&m_CmdLets, &m_ProviderHelp}) {
        for (const String& name : *items) {
            if (name.find(u'-') != String::npos) names.push_back(name);
        }
    }
    return names;
}

bool CPowerShellHelpManager::ImportFile(const String& path, int flag) {
    m_LastImport = ImportResult();
    m_LastImport.file = path;
    CHelpImporter importer;
    SetUpImporter(importer);
    if (flag != 0) m_ImportedNames.clear();
    importer.m_ItemNames.clear();
    importer.m_ItemPages.clear();
    importer.m_AboutFileNames.clear();
    importer.m_AboutPages.clear();
    importer.m_SourceFile = path;

    // A device, a named pipe or a socket is no help file: reading one could block or never end.
    if (platform::FileExists(path) && !platform::IsDirectory(path) &&
        !platform::IsRegularFile(path)) {
        m_LastImport.status = ImportStatus::NotRegular;
        return false;
    }
    const ParseResult parsed = importer.m_Parser.ParseFile(importer.m_SourceFile);
    if (!parsed) {
        NoteParseFailure(parsed, m_LastImport);
        return false;
    }

    return StoreParsedHelp(importer, platform::PathTitle(importer.m_SourceFile), true);
}

bool CPowerShellHelpManager::StoreParsedHelp(CHelpImporter& importer, const String& bundleTitle,
                                             bool writeWhenEmpty, StringArray* commandNames,
                                             bool reload) {
    StringArray skippedNames;
    HelpItemsFound found = ConvertHelpItems(importer, m_ImportedNames, &skippedNames);
    if (commandNames) *commandNames = std::move(found.commandNames);
    // The pages are made: the file's text and what is left of its parsed form go before the
    // pages are written and the catalog is loaded.
    importer.m_Parser.Clear();

    // A file that converts nothing (the same file once more, say) leaves a stored bundle of
    // its title as it is: the writer would keep every record of it.
    bool result = true;
    m_LastImport.itemsAdded = static_cast<int>(importer.m_ItemNames.size());
    m_LastImport.addedNames = importer.m_ItemNames;
    m_LastImport.skippedNames = std::move(skippedNames);
    const bool keepStoredBundle = importer.m_ItemNames.empty() &&
                                  (!writeWhenEmpty || BundleFilesExist(importer, bundleTitle));
    if (!keepStoredBundle) {
        // The reload below takes the records and the item list lines just written from the
        // cache instead of reading the files back, while they are as the writer left them.
        BundleReadBack readBack(&m_Cache->bundles);
        CommandBundle bundle;
        bundle.folder = importer.m_PowerShellFolder;
        bundle.title = bundleTitle;
        bundle.names = std::move(importer.m_ItemNames);
        bundle.pages = std::move(importer.m_ItemPages);
        String failedFile;
        {
            // The bundle, its item list and the store index are read and rewritten by one
            // writer at a time.
            StoreWriteLock lock(importer.m_PowerShellFolder);
            platform::SetLastFileFailure(platform::FileFailure::None);
            result = WriteCommandBundle(std::move(bundle), &readBack, &failedFile);
        }
        if (!result) {
            m_LastImport.status = ImportStatus::WriteFailed;
            m_LastImport.file = std::move(failedFile);
            m_LastImport.writeFailure = StoreFailureOf(platform::LastFileFailure());
        }
    }
    if (result && !found.helpItems) {
        m_LastImport.status = ImportStatus::NoHelpItemsElement;
    } else if (result && found.items == 0) {
        m_LastImport.status = ImportStatus::NoHelpItems;
    }
    if (reload) {
        Init();
        WriteCatalogSnapshot();
    }
    return result;
}

bool CPowerShellHelpManager::ImportAboutFiles(const String& folder, int flag) {
    m_LastImport = ImportResult();
    m_LastImport.file = folder;
    CHelpImporter importer;
    SetUpImporter(importer);
    // The names pages link to: the items, and the topics of the folder as its files name
    // them. The catalog's about topics are left out: they are the pages an earlier import
    // stored, so with them a page would depend on how often it was imported (its own topics
    // linked as "About_..." the second time); the about_ words are linked as written.
    StringArray knownNames = LinkedItemNames();
    const int topics = ConvertAboutFiles(importer, folder, knownNames, flag);
    String failedFile;
    platform::FileFailure failure = platform::FileFailure::None;
    bool written;
    {
        StoreWriteLock lock(importer.m_PowerShellFolder);
        written = WriteAboutPages(importer.m_PowerShellFolder, importer.m_AboutFileNames,
                                  importer.m_AboutPages, &failedFile, &failure);
    }
    if (!written) {
        m_LastImport.status = ImportStatus::WriteFailed;
        m_LastImport.file = std::move(failedFile);
        m_LastImport.writeFailure = StoreFailureOf(failure);
    } else if (topics == 0) {
        m_LastImport.status =
            platform::IsDirectory(folder) ? ImportStatus::NoHelpItems : ImportStatus::NotFound;
    }
    Init();
    WriteCatalogSnapshot();
    return written;
}

}  // namespace pshelp
