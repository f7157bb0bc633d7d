// manager_markdown.cpp: ImportMarkdownFile(s) and ImportHelpSource, the manager's imports of
// platyPS markdown: each file is read and its page made, the command pages of one bundle are
// written together, the about pages after them, and the catalog is loaded once.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/manager_cache.h"
#include "engine/store/about_pages.h"
#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_writer.h"
#include "engine/store/content_root.h"
#include "engine/store/store_lock.h"
#include "import/about_import.h"
#include "import/about_linking.h"
#include "import/help_importer.h"
#include "import/help_source_kind.h"
#include "import/markdown/about_markdown.h"
#include "import/markdown/markdown_import.h"
#include "platform/platform.h"
#include "pshelp/ImportResult.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {

namespace {

// Each problem kind has its own status. The return after the switch serves a value outside the
// three cases, which is then reported as a page that is no help page.
ImportStatus StatusOf(markdown::SourceProblem::Kind kind) {
    switch (kind) {
        case markdown::SourceProblem::kNotHelpPage:
            return ImportStatus::NotHelpPage;
        case markdown::SourceProblem::kBadFrontMatter:
            return ImportStatus::BadFrontMatter;
        case markdown::SourceProblem::kIncompletePage:
            return ImportStatus::IncompletePage;
    }
    return ImportStatus::NotHelpPage;
}

// Why a file that could not be read was not imported, as ImportFile tells it.
ImportStatus ReadFailure(const String& path) {
    // The order matters: a missing path is told first, then a folder, and whatever exists and is
    // no folder counts as unreadable.
    if (!platform::FileExists(path)) return ImportStatus::NotFound;
    if (platform::IsDirectory(path)) return ImportStatus::IsFolder;
    return ImportStatus::Unreadable;
}

// The command pages that go into one bundle, and the files they came from.
struct PendingBundle {
    CommandBundle bundle;
    // Positions in the caller's list of paths, which are also the positions of the results. A
    // bundle is written in one go, so a failed write is reported to each file listed here.
    std::vector<std::size_t> files;
};

// The commands and aliases the pages of one module name ("Module Name"), and what its module
// page says, for its map.
struct PendingModule {
    String name;
    StringArray commands;  // the command of each of `files`; "" for the module page
    std::vector<std::pair<String, String>> aliases;  // alias, command
    // Runs in step with `commands`: entry k of both belongs to the same file. Whoever adds to one
    // must add to the other, or the filter that drops commands of failed files looks at the wrong
    // result.
    std::vector<std::size_t> files;
    String description;  // the module page's
    StringArray listed;  // the commands the module page lists
};

// Finds the module by name without regard to case, or adds it under the spelling met first. The
// reference points into the vector, so it holds just until the next module is added; callers use
// it within one file and let it go.
PendingModule& PendingModuleOf(std::vector<PendingModule>& modules, const String& name) {
    for (PendingModule& pending : modules) {
        if (text::EqualsNoCase(pending.name, name)) return pending;
    }
    modules.push_back(PendingModule{name, {}, {}, {}, {}, {}});
    return modules.back();
}

// An about topic read, waiting for the names its page links to.
struct PendingAbout {
    // Position of the topic's file in the paths and results, kept because the page is written long
    // after its file was read.
    std::size_t file;
    std::unique_ptr<markdown::HelpPage> page;
};

}  // namespace

bool CPowerShellHelpManager::ImportMarkdownFile(const String& path, int flag) {
    ImportMarkdownFiles(StringArray{path}, flag);
    // With one path, ImportMarkdownFiles leaves that path's result in m_LastImport, so this tells
    // about this file and nothing earlier.
    return m_LastImport.Succeeded();
}

// Reads the kind of the source first and hands the path to the import for that kind. The return
// value is that import's own, and false for a source of unknown kind.
bool CPowerShellHelpManager::ImportHelpSource(const String& path, int flag) {
    const HelpSourceKind kind = ReadHelpSourceKind(path);
    bool imported = false;
    switch (kind) {
        case HelpSourceKind::Markdown:
            imported = ImportMarkdownFile(path, flag);
            break;
        case HelpSourceKind::Script:
            imported = ImportScriptFile(path, flag);
            break;
        case HelpSourceKind::Maml:
            imported = ImportFile(path, flag);
            break;
        case HelpSourceKind::Archive:
            imported = ImportHelpArchive(path, flag);
            break;
        case HelpSourceKind::Unknown:
            // No import runs in this case, so a fresh result is made here; otherwise the details
            // of the previous import would show through.
            m_LastImport = ImportResult();
            m_LastImport.file = path;
            m_LastImport.status = ImportStatus::UnknownForm;
            break;
    }
    // Set after the switch, because the imports replace m_LastImport as a whole and would wipe a
    // kind stored before them.
    m_LastImport.source = kind;
    return imported;
}

// Works in stages: read all files and sort their pages into bundles, modules and about topics,
// then convert the topics, write bundles, module maps and about pages, and reload once. A file
// that fails gets its status and the others go on. The returned list has one result for each path,
// in the same order.
std::vector<ImportResult> CPowerShellHelpManager::ImportMarkdownFiles(const StringArray& paths,
                                                                      int flag) {
    std::vector<ImportResult> results(paths.size());
    // With flag 0 the names taken by earlier calls stay, so a command imported before is skipped
    // here too.
    if (flag != 0) m_ImportedNames.clear();
    CHelpImporter importer;
    SetUpImporter(importer);

    std::vector<PendingBundle> bundles;
    std::vector<PendingAbout> abouts;
    std::vector<PendingModule> modules;
    // Names an about page can link to. It starts with what the catalog holds and grows with each
    // command and topic read below.
    StringArray knownNames = LinkedItemNames();
    knownNames.insert(knownNames.end(), m_AboutNames.begin(), m_AboutNames.end());
    std::unordered_set<String> listedFolders;
    String scratch;
    scratch.reserve(16384);

    for (std::size_t i = 0; i < paths.size(); ++i) {
        const String& path = paths[i];
        ImportResult& result = results[i];
        result.file = path;
        // A device, a named pipe or a socket is no help file: reading one could block. (A
        // regular file, the usual case, is told by its first test.)
        if (!platform::IsRegularFile(path) && platform::FileExists(path) &&
            !platform::IsDirectory(path)) {
            result.status = ImportStatus::NotRegular;
            continue;
        }
        // Made anew for each file and held by pointer, since an about topic outlives this pass and
        // is moved to `abouts`.
        auto page = std::make_unique<markdown::HelpPage>();
        markdown::SourceProblem problem;
        const markdown::FileRead read = markdown::ReadHelpFile(path, *page, problem);
        if (read == markdown::FileRead::kUnreadable) {
            result.status = ReadFailure(path);
            continue;
        }
        if (read == markdown::FileRead::kProblem) {
            result.status = StatusOf(problem.kind);
            result.description = problem.description;
            result.line = problem.line;
            result.column = problem.column;
            continue;
        }
        switch (page->kind) {
            case markdown::PageKind::kCommand: {
                const String name = text::Utf8ToUtf16(page->command.name);
                // The first page of a name wins. If two files both describe Get-Item, the second
                // adds nothing and its result lists Get-Item among the skipped names.
                if (m_ImportedNames.count(name) != 0) {
                    result.skippedNames.push_back(name);
                    break;
                }
                markdown::WriteCommandPage(scratch, importer, page->command);
                const String title = markdown::BundleTitle(page->command, path);
                PendingBundle* target = nullptr;
                // At most one bundle can match, as a new one is added just when no title is equal
                // without regard to case; that is why the loop needs no break.
                for (PendingBundle& pending : bundles) {
                    if (text::EqualsNoCase(pending.bundle.title, title)) target = &pending;
                }
                if (!target) {
                    bundles.emplace_back();
                    // Adding a bundle can move the others in memory. `target` is therefore looked
                    // up again for each page and not kept between files.
                    target = &bundles.back();
                    target->bundle.folder = importer.m_PowerShellFolder;
                    target->bundle.title = title;
                }
                target->bundle.names.push_back(name);
                // Copies the page, so `scratch` can serve the next command with the memory it
                // already has.
                target->bundle.pages.push_back(scratch);
                target->files.push_back(i);
                m_ImportedNames[name] = 1;
                knownNames.push_back(name);
                result.itemsAdded = 1;
                result.addedNames.push_back(name);
                const String module = text::Utf8ToUtf16(page->front.Value("Module Name"));
                // A page whose front matter names no module still goes into its bundle; it just
                // reaches no module map.
                if (!module.empty()) {
                    PendingModule& into = PendingModuleOf(modules, module);
                    into.commands.push_back(name);
                    for (const std::string& alias : page->command.aliases)
                        into.aliases.emplace_back(text::Utf8ToUtf16(alias), name);
                    into.files.push_back(i);
                }
                break;
            }
            case markdown::PageKind::kModule: {
                result.status = ImportStatus::ModulePage;
                result.moduleName = text::Utf8ToUtf16(page->module.name);
                result.moduleDescription = text::Utf8ToUtf16(page->module.description);
                // Without a name there is no map to add to, so the page is reported and nothing
                // else is done with it.
                if (result.moduleName.empty()) break;
                PendingModule& into = PendingModuleOf(modules, result.moduleName);
                // If two pages describe the same module, the later description replaces the
                // earlier one, while the listed commands of both add up.
                into.description = result.moduleDescription;
                for (const markdown::ModulePage::Command& command : page->module.commands) {
                    if (!command.name.empty())
                        into.listed.push_back(text::Utf8ToUtf16(command.name));
                }
                into.files.push_back(i);
                into.commands.push_back(String());  // the page names no command of its own
                break;
            }
            case markdown::PageKind::kAboutIndex:
                result.status = ImportStatus::AboutIndex;
                break;
            case markdown::PageKind::kAbout: {
                // As the about import does for a folder, the topics beside this one are known
                // names, whether or not they are imported too.
                const String folder = platform::PathFolder(path);
                // The insert succeeds once for each folder, so a folder with 200 topics is listed
                // a single time.
                if (listedFolders.insert(folder).second) {
                    const StringArray topics = markdown::AboutTopicsIn(folder);
                    knownNames.insert(knownNames.end(), topics.begin(), topics.end());
                }
                knownNames.push_back(text::Utf8ToUtf16(page->about.topic));
                // `page` is empty after this move. The topic name is taken from it on the line
                // before, and nothing after this may use it.
                abouts.push_back(PendingAbout{i, std::move(page)});
                result.itemsAdded = 1;
                break;
            }
        }
    }

    StringArray aboutFileNames;
    StringArray aboutPages;
    if (!abouts.empty()) {
        // The topics are converted here and not while reading, so that the first file can link to
        // a command or topic that came with the last one.
        SortKnownNames(knownNames);
        const CAboutLinker linker(knownNames);
        for (const PendingAbout& about : abouts) {
            aboutFileNames.push_back(markdown::AboutPageFileName(about.page->about));
            aboutPages.push_back(
                markdown::ConvertAboutTopic(importer, about.page->about, linker, 0));
        }
    }

    for (PendingBundle& pending : bundles) {
        // The reload below takes what was written from the cache instead of reading it back.
        BundleReadBack readBack(&m_Cache->bundles);
        String failedFile;
        bool written;
        {
            StoreWriteLock lock(importer.m_PowerShellFolder);
            platform::SetLastFileFailure(platform::FileFailure::None);
            // The bundle is moved into the writer and must not be used afterwards; the failure
            // path below needs just `pending.files`.
            written = WriteCommandBundle(std::move(pending.bundle), &readBack, &failedFile);
        }
        if (written) continue;
        const StoreWriteFailure why = StoreFailureOf(platform::LastFileFailure());
        // The counts and names were filled in while reading, before it was known whether the write
        // would work, so they are taken back here.
        for (const std::size_t file : pending.files) {
            results[file].status = ImportStatus::WriteFailed;
            results[file].file = failedFile;
            results[file].writeFailure = why;
            results[file].itemsAdded = 0;
            results[file].addedNames.clear();
        }
    }
    // The modules the command pages name get them, and their aliases, in their maps.
    for (const PendingModule& module : modules) {
        StringArray commands;
        std::vector<std::pair<String, String>> aliases;
        for (std::size_t k = 0; k < module.files.size(); ++k) {
            // A command whose bundle was not written must not enter the map, which would then name
            // a page the store did not get.
            if (results[module.files[k]].status == ImportStatus::WriteFailed) continue;
            if (!module.commands[k].empty()) commands.push_back(module.commands[k]);
        }
        for (const auto& alias : module.aliases) {
            // An alias goes along just when its command passed the filter above. If Get-Item
            // failed to be written, its alias gi is dropped here as well.
            for (const String& command : commands) {
                if (command == alias.second) aliases.push_back(alias);
            }
        }
        // Added after the aliases are matched. These names come from the module page and enter the
        // map whether or not their own pages were imported in this call.
        commands.insert(commands.end(), module.listed.begin(), module.listed.end());
        // Nothing to record, for example when the module's bundles all failed and no module page
        // came along; the map is left alone.
        if (commands.empty() && module.description.empty()) continue;
        // AddModuleCommands reports its file and failure through m_LastImport, so it starts clean
        // for each module.
        m_LastImport = ImportResult();
        if (AddModuleCommands(module.name, commands, aliases, module.description)) continue;
        for (const std::size_t file : module.files) {
            // The pages themselves may be in the store by now, so itemsAdded is left as it is and
            // still tells whether the page of this file went in.
            results[file].status = ImportStatus::WriteFailed;
            results[file].file = m_LastImport.file;
            results[file].writeFailure = m_LastImport.writeFailure;
        }
    }
    if (!aboutPages.empty()) {
        String failedFile;
        platform::FileFailure failure = platform::FileFailure::None;
        bool written;
        {
            StoreWriteLock lock(importer.m_PowerShellFolder);
            written = WriteAboutPages(importer.m_PowerShellFolder, aboutFileNames, aboutPages,
                                      &failedFile, &failure);
        }
        // Runs only after a failed write. Entry a of `aboutFileNames` belongs to entry a of
        // `abouts`, which leads from the file name that failed back to the path it was read from.
        for (std::size_t a = 0; !written && a < abouts.size(); ++a) {
            if (platform::JoinPath(importer.m_PowerShellFolder, aboutFileNames[a]) != failedFile)
                continue;
            ImportResult& result = results[abouts[a].file];
            result.status = ImportStatus::WriteFailed;
            result.file = failedFile;
            result.writeFailure = StoreFailureOf(failure);
            result.itemsAdded = 0;
        }
    }

    // The catalog is reloaded once, after the last write, and also when some writes failed, since
    // the others changed the store.
    Init();
    WriteCatalogSnapshot();
    // The loop does not stop at the first failure, so the last one counts: with three paths of
    // which the first two fail, m_LastImport is the second. If none fails it is the last path's
    // result, and an empty list gives a default one.
    m_LastImport = results.empty() ? ImportResult() : results.back();
    for (const ImportResult& result : results) {
        if (!result.Succeeded()) m_LastImport = result;
    }
    return results;
}

}  // namespace pshelp
