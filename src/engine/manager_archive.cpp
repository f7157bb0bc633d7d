// manager_archive.cpp: ImportHelpArchive, the import of a HelpContent archive read in memory:
// every member is unpacked and every MAML member parsed before anything is written; then the
// MAML bundles, the about pages and the module's map, as their own imports write them.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/source_file.h"
#include "engine/store/about_pages.h"
#include "engine/store/content_root.h"
#include "engine/store/module_map_file.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_names.h"
#include "import/about_import.h"
#include "import/help_archive.h"
#include "import/help_importer.h"
#include "import/help_info.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"
#include "text/wildcard.h"
#include "xml/ox_parser.h"

namespace pshelp {

namespace {

// Archives are read whole into memory; one larger than what its members may unpack to is
// refused unread.
constexpr std::uint64_t kArchiveFileBytes = ArchiveLimits().totalBytes;

ImportStatus StatusOf(ArchiveStatus status) {
    switch (status) {
        case ArchiveStatus::Read:
            return ImportStatus::Imported;
        case ArchiveStatus::Damaged:
            return ImportStatus::ArchiveDamaged;
        case ArchiveStatus::UnsafePath:
            return ImportStatus::ArchiveUnsafePath;
        case ArchiveStatus::MemberTooLarge:
        case ArchiveStatus::TooLarge:
            return ImportStatus::ArchiveTooLarge;
        case ArchiveStatus::TooManyMembers:
            return ImportStatus::ArchiveTooManyMembers;
    }
    return ImportStatus::ArchiveDamaged;
}

ImportStatus StatusOf(ParseStatus status) {
    switch (status) {
        case ParseStatus::Ok:
            return ImportStatus::Imported;
        case ParseStatus::FileNotReadable:
            return ImportStatus::Unreadable;
        case ParseStatus::Empty:
            return ImportStatus::Empty;
        case ParseStatus::NotXml:
            return ImportStatus::NotXml;
        case ParseStatus::Malformed:
            return ImportStatus::Malformed;
    }
    return ImportStatus::Malformed;
}

// Members in the order a folder of them is listed: by name without regard to case, ordinal
// among names equal so.
bool ListedBefore(const ArchiveMember* a, const ArchiveMember* b) {
    const String nameA = platform::PathFileName(a->name);
    const String nameB = platform::PathFileName(b->name);
    const int order = text::CompareNoCase(nameA, nameB);
    return order != 0 ? order < 0 : nameA < nameB;
}

// The help version that the module's HelpInfo.xml beside the archive gives for the culture.
String HelpVersionOf(const String& archivePath, const HelpContentName& name) {
    const String folder = platform::PathFolder(archivePath);
    for (const platform::DirectoryEntry& file :
         platform::ListDirectory(folder, u"*_HelpInfo.xml")) {
        String module;
        String guid;
        if (!ParseHelpInfoName(file.name, module, guid) ||
            !text::EqualsNoCase(module, name.module) || !text::EqualsNoCase(guid, name.guid))
            continue;
        HelpInfo info;
        if (!ReadHelpInfoFile(platform::JoinPath(folder, file.name), info)) continue;
        for (const HelpInfoCulture& culture : info.cultures) {
            if (text::EqualsNoCase(culture.name, name.culture)) return culture.version;
        }
    }
    return String();
}

// The module map gains the MAML's commands as cmdlets, unless it lists them already (as
// functions or workflows of a manifest's export lists, say); nothing it held is dropped. It is
// put in place whole but not synced to the disk, as the bundles it names are written: the
// archive's import gives it again.
bool AddCommandsToModuleMap(const String& mapPath, const StringArray& commands) {
    ModuleMapLists lists;
    ReadModuleMapFile(mapPath, lists);
    bool changed = !platform::FileExists(mapPath);
    for (const String& command : commands) {
        bool listed = false;
        for (const StringArray* list : {&lists.cmdLets, &lists.functions, &lists.workflows}) {
            for (const String& name : *list) listed = listed || text::EqualsNoCase(name, command);
        }
        if (listed) continue;
        lists.cmdLets.push_back(command);
        changed = true;
    }
    return !changed || WriteModuleMapFile(mapPath, lists, false);
}

}  // namespace

bool CPowerShellHelpManager::ImportHelpArchive(const String& path, int flag) {
    m_LastImport = ImportResult();
    m_LastImport.file = path;
    if (!SourceFileIsRegular(path, m_LastImport.status)) return false;
    std::string bytes;
    if (!platform::ReadRegularFileBytes(path, bytes, kArchiveFileBytes)) {
        platform::FileStamp stamp;
        if (platform::GetFileStamp(path, stamp) && stamp.size >= kArchiveFileBytes) {
            m_LastImport.status = ImportStatus::ArchiveTooLarge;
            m_LastImport.archiveError = "the archive file is 1 GiB or larger";
        } else {
            m_LastImport.status = ImportStatus::Unreadable;
        }
        return false;
    }

    // Everything is read and checked first: a refusal leaves the store as it was.
    HelpArchive archive;
    const ArchiveStatus read = ReadHelpArchive(bytes.data(), bytes.size(), archive);
    std::string().swap(bytes);
    if (read != ArchiveStatus::Read) {
        m_LastImport.status = StatusOf(read);
        m_LastImport.member = archive.member;
        m_LastImport.archiveError = archive.error;
        return false;
    }
    HelpContentName name;
    const bool named = ParseHelpContentName(platform::PathFileName(path), name);
    if (named) {
        m_LastImport.module = name.module;
        m_LastImport.moduleGuid = name.guid;
        m_LastImport.culture = name.culture;
        m_LastImport.helpVersion = HelpVersionOf(path, name);
    } else {
        m_LastImport.remarks.push_back(
            u"the file name is not <Module>_<GUID>_<culture>_HelpContent.cab or .zip: no module "
            u"map written");
    }

    std::vector<const ArchiveMember*> maml;
    std::vector<const ArchiveMember*> abouts;
    for (const ArchiveMember& member : archive.members) {
        const String fileName = platform::PathFileName(member.name);
        if (text::MatchesMask(fileName, u"*-help.xml")) {
            maml.push_back(&member);
        } else if (text::MatchesMask(fileName, u"about*.txt")) {
            abouts.push_back(&member);
        } else {
            m_LastImport.remarks.push_back(member.name +
                                           u": passed over (no MAML file or about topic)");
        }
    }
    std::sort(maml.begin(), maml.end(), ListedBefore);
    std::sort(abouts.begin(), abouts.end(), ListedBefore);

    std::vector<std::unique_ptr<CHelpImporter>> parsed;
    for (const ArchiveMember* member : maml) {
        auto importer = std::make_unique<CHelpImporter>();
        SetUpImporter(*importer);
        importer->m_SourceFile = member->name;
        const ParseResult result =
            importer->m_Parser.ParseBytes(member->bytes.data(), member->bytes.size(), member->name);
        if (!result) {
            m_LastImport.status = StatusOf(result.status);
            m_LastImport.member = member->name;
            m_LastImport.description = result.description;
            m_LastImport.line = result.line;
            m_LastImport.column = result.column;
            return false;
        }
        parsed.push_back(std::move(importer));
    }

    // The MAML bundles, as ImportFile stores them; the catalog is reloaded once they are all
    // written (the about pages link to their commands) and once at the end.
    if (flag != 0) m_ImportedNames.clear();
    ImportResult done = m_LastImport;
    StringArray commands;
    bool written = true;
    for (std::size_t i = 0; i < parsed.size() && written; ++i) {
        StringArray memberCommands;
        written = StoreParsedHelp(*parsed[i], platform::PathTitle(maml[i]->name), true,
                                  &memberCommands, false);
        parsed[i].reset();
        commands.insert(commands.end(), memberCommands.begin(), memberCommands.end());
        done.itemsAdded += m_LastImport.itemsAdded;
        done.addedNames.insert(done.addedNames.end(), m_LastImport.addedNames.begin(),
                               m_LastImport.addedNames.end());
        done.skippedNames.insert(done.skippedNames.end(), m_LastImport.skippedNames.begin(),
                                 m_LastImport.skippedNames.end());
        if (!written) {
            done.status = m_LastImport.status;
            done.file = m_LastImport.file;
            done.writeFailure = m_LastImport.writeFailure;
            done.member = maml[i]->name;
        } else {
            done.archiveMembers.push_back(maml[i]->name);
        }
    }

    // The about topics, as ImportAboutFiles stores a folder of them.
    if (written && !abouts.empty()) {
        if (!parsed.empty()) Init();
        CHelpImporter importer;
        SetUpImporter(importer);
        std::vector<AboutTopicBytes> topics;
        for (const ArchiveMember* member : abouts) {
            topics.push_back(
                {platform::PathFileName(member->name), member->bytes.data(), member->bytes.size()});
        }
        StringArray knownNames = LinkedItemNames();
        ConvertAboutTopicBytes(importer, topics, knownNames, 0);
        String failedFile;
        platform::FileFailure failure = platform::FileFailure::None;
        {
            StoreWriteLock lock(importer.m_PowerShellFolder);
            written = WriteAboutPages(importer.m_PowerShellFolder, importer.m_AboutFileNames,
                                      importer.m_AboutPages, &failedFile, &failure);
        }
        if (written) {
            for (const ArchiveMember* member : abouts) done.archiveMembers.push_back(member->name);
            done.aboutTopics = static_cast<int>(abouts.size());
        } else {
            done.status = ImportStatus::WriteFailed;
            done.file = std::move(failedFile);
            done.writeFailure = StoreFailureOf(failure);
        }
    }

    // The module's map, with the commands of its MAML.
    if (written && named && !commands.empty()) {
        const String folder = ResolvePowerShellFolder();
        StoreWriteLock lock(folder);
        platform::SetLastFileFailure(platform::FileFailure::None);
        const String mapPath = ModuleMapPath(folder, name.module);
        if (!AddCommandsToModuleMap(mapPath, commands)) {
            written = false;
            done.status = ImportStatus::WriteFailed;
            done.file = mapPath;
            done.writeFailure = StoreFailureOf(platform::LastFileFailure());
        }
    }
    if (written && done.itemsAdded == 0 && done.skippedNames.empty() && done.aboutTopics == 0) {
        done.status = ImportStatus::NoHelpItems;
    }
    m_LastImport = std::move(done);
    Init();
    WriteCatalogSnapshot();
    return written;
}

}  // namespace pshelp
