// manager_modules.cpp: ImportModuleManifest and ImportAliases: a module's map file and the
// alias table, read, merged and written whole under the store's writer lock.
//
// A module's import writes the alias table before its map: the map's [Aliases] tells which
// table lines are the module's own, so a crash between the two leaves an old map, whose
// aliases the next import of the module still finds and replaces.
#include <memory>
#include <unordered_set>

#include "engine/default_aliases.h"
#include "engine/source_file.h"
#include "engine/store/alias_table.h"
#include "engine/store/content_root.h"
#include "engine/store/module_map_file.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_names.h"
#include "import/module_contents.h"
#include "import/module_manifest.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Why a file that could not be read was not imported.
ImportStatus UnreadableStatus(const String& path) {
    // The answer of the test is not needed, as the file has already failed to be read. What counts
    // is the reason it may put in `why`; Unreadable stands when it gives none.
    ImportStatus why = ImportStatus::Unreadable;
    SourceFileIsRegular(path, why);
    return why;
}

// The commands a map lists: its cmdlets, functions and workflows.
StringArray CommandNames(const ModuleMapLists& lists) {
    StringArray names = lists.cmdLets;
    names.insert(names.end(), lists.functions.begin(), lists.functions.end());
    names.insert(names.end(), lists.workflows.begin(), lists.workflows.end());
    return names;
}

// A character that no alias or command name holds: blanks, and the quotes, brackets and
// operators of markup and of the shell's syntax.
bool IsNameBreak(char16_t c) {
    // The first test takes the blank together with tab, line ends and the other control
    // characters. Characters such as '-', '?' and '%' pass, so the aliases ? and % can be read.
    return c <= u' ' || c == 0x7F || String(u"<>\"'`;|&(){},=").find(c) != String::npos;
}

// The "alias command" lines of a text (blanks between and after the two names); empty lines
// and lines starting with '#' are skipped. False at the first other line, `badLine` its number
// from 1.
bool AliasDefinitionsOf(const String& text, std::vector<AliasDefinition>& aliases, int& badLine) {
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        // A last line without a line end runs to the end of the text; `start` then lies past the
        // end and the loop stops.
        if (end == String::npos) end = text.size();
        String line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Removes the '\r' of Windows line ends too, which would otherwise count as part of the
        // command name. A line of blanks becomes empty here and is skipped below.
        while (!line.empty() && (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r'))
            line.pop_back();
        if (line.empty() || line[0] == u'#') continue;
        const std::size_t split = line.find_first_of(u" \t");
        const std::size_t command = line.find_first_not_of(u" \t", split);
        // For "gci  Get-ChildItem" `split` is 3 and `command` is 5. A line that starts with a
        // blank has `split` 0 and is refused, and so is one with a single word, where `split` is
        // npos.
        bool valid = split != String::npos && split > 0 && command != String::npos;
        for (std::size_t i = 0; valid && i < line.size(); ++i) {
            // The gap between the names is passed over, as its blanks would fail the test. The
            // rest is checked to the end of the line, so a third word makes the line bad: the
            // blank before it is a name break.
            if (i >= split && i < command) continue;
            valid = !IsNameBreak(line[i]);
        }
        if (!valid) {
            // The lines read before this one stay in `aliases`; the caller must drop them on
            // false.
            badLine = number;
            return false;
        }
        aliases.push_back({line.substr(0, split), line.substr(command)});
    }
    return true;
}

}  // namespace

namespace {

// Reads the manifest for ImportModuleManifest and ImportModule; false with the reason in
// `result` when it is not imported.
bool ReadManifestFor(const String& path, ModuleManifest& manifest, ImportResult& result) {
    // Comes before the manifest is opened, so a device or pipe is not read. A missing path or a
    // folder passes this test and gets its status from UnreadableStatus below.
    if (platform::FileExists(path) && !platform::IsDirectory(path) &&
        !platform::IsRegularFile(path)) {
        result.status = ImportStatus::NotRegular;
        return false;
    }
    switch (ReadModuleManifestFile(path, manifest)) {
        case ManifestStatus::Read:
            break;
        case ManifestStatus::NotReadable:
            result.status = UnreadableStatus(path);
            return false;
        case ManifestStatus::NoHashtable:
            result.status = ImportStatus::NoHashtable;
            return false;
        case ManifestStatus::Malformed:
            result.status = ImportStatus::Malformed;
            // Of the failures, this one has a place in the text to show, so the parser's message
            // and line go along.
            result.description = manifest.error;
            result.line = manifest.line;
            return false;
    }
    // The module takes its name from the file name of the manifest, not from anything written
    // inside it; the map file is found by this name.
    result.module = platform::PathTitle(path);
    result.computedKeys = manifest.computedKeys;
    return true;
}

}  // namespace

// Imports the module's lists and aliases without making pages from its scripts; ImportModule does
// both. Here m_LastImport is filled in directly, as nothing in between replaces it.
bool CPowerShellHelpManager::ImportModuleManifest(const String& path) {
    m_LastImport = ImportResult();
    m_LastImport.file = path;
    ModuleManifest manifest;
    if (!ReadManifestFor(path, manifest, m_LastImport)) return false;
    const ModuleContents contents = ReadModuleContents(path);
    const ModuleExports exports = ResolveModuleExports(manifest, &contents);
    // The module name is passed as a reference into m_LastImport. WriteModuleStore must go on
    // setting single fields there; replacing the whole result would change the name under it.
    const bool written = WriteModuleStore(m_LastImport.module, manifest.moduleVersion.Text(),
                                          manifest.description.Text(), exports);
    // Done after a failed write as well: the alias table can have been replaced before the map
    // failed, and the catalog must show what the store now holds.
    Init();
    WriteCatalogSnapshot();
    return written;
}

// Makes the pages of the module's scripts, then writes its map and aliases. The totals are
// gathered in `outcome`, because m_LastImport is used for each script in turn, and are put in
// m_LastImport at the end.
bool CPowerShellHelpManager::ImportModule(const String& manifestPath, int flag) {
    ImportResult outcome;
    outcome.file = manifestPath;
    ModuleManifest manifest;
    if (!ReadManifestFor(manifestPath, manifest, outcome)) {
        m_LastImport = outcome;
        return false;
    }
    // Comes after the manifest is read, so a manifest that cannot be used leaves the names of
    // earlier imports as they were.
    if (flag != 0) m_ImportedNames.clear();
    const ModuleContents contents = ReadModuleContents(manifestPath);
    const ModuleExports exports = ResolveModuleExports(manifest, &contents);
    std::unique_ptr<ImportResult> failed;  // the first script that could not be read
    for (const String& script : contents.scriptFiles) {
        // The flag has been dealt with above for the module as a whole, so 0 is passed here and
        // not the caller's value.
        const bool imported = ImportScriptPages(script, 0, &exports.functions);
        const String file = platform::PathFileName(script);
        // Remarks are taken from failed scripts too, and each gets its file name in front, as in
        // "Tools.ps1: ...", since the result covers many scripts.
        for (const String& remark : m_LastImport.remarks) outcome.remarks.push_back(file + u": " + remark);
        if (!imported) {
            // A script that fails does not stop the module. The first failure is copied now,
            // before the next script overwrites m_LastImport.
            if (!failed) failed = std::make_unique<ImportResult>(m_LastImport);
            continue;
        }
        outcome.itemsAdded += m_LastImport.itemsAdded;
        outcome.addedNames.insert(outcome.addedNames.end(), m_LastImport.addedNames.begin(),
                                  m_LastImport.addedNames.end());
        outcome.skippedNames.insert(outcome.skippedNames.end(), m_LastImport.skippedNames.begin(),
                                    m_LastImport.skippedNames.end());
    }
    // Clears what the last script left, so that the fields read back below come from
    // WriteModuleStore alone.
    m_LastImport = ImportResult();
    m_LastImport.file = manifestPath;
    m_LastImport.module = outcome.module;
    const bool written = WriteModuleStore(outcome.module, manifest.moduleVersion.Text(),
                                          manifest.description.Text(), exports);
    Init();
    WriteCatalogSnapshot();
    // m_LastImport then stays as WriteModuleStore left it, with the file that failed and the
    // reason; the script totals in `outcome` are not reported.
    if (!written) return false;
    outcome.unresolvedNames = m_LastImport.unresolvedNames;
    outcome.aliasesAdded = m_LastImport.aliasesAdded;
    outcome.aliasesKept = m_LastImport.aliasesKept;
    if (failed) {
        // The rest of the module is in; the script that is not is the result's file.
        outcome.status = failed->status;
        outcome.file = failed->file;
        outcome.description = failed->description;
        outcome.line = failed->line;
        outcome.column = failed->column;
    }
    m_LastImport = std::move(outcome);
    return !failed;
}

// Replaces the module's map with the lists of this manifest and brings the alias table in line
// with it. Returns false with file and reason in m_LastImport; the caller reloads the catalog.
bool CPowerShellHelpManager::WriteModuleStore(const String& module, const String& version,
                                              const String& description,
                                              const ModuleExports& exports) {
    m_LastImport.unresolvedNames = exports.unresolved;
    ModuleMapLists lists;
    lists.cmdLets = exports.cmdLets;
    lists.functions = exports.functions;
    lists.aliases = exports.aliases;
    lists.version = version;
    lists.description = description;
    std::vector<AliasDefinition> definitions;
    for (const ScriptAlias& alias : exports.aliasCommands)
        definitions.push_back({alias.alias, alias.command});

    const String folder = ResolvePowerShellFolder();
    bool written = true;
    // Held from before the first read until the return. If another writer came in between the read
    // and the write, its lines would be lost when the table is replaced.
    StoreWriteLock lock(folder);
    platform::SetLastFileFailure(platform::FileFailure::None);
    const String mapPath = ModuleMapPath(folder, module);
    ModuleMapLists previous;
    // The old map tells which aliases and commands the module had. On a first import there is
    // none, `previous` has nothing in it, and the merge has no earlier aliases to replace.
    ReadModuleMapFile(mapPath, previous);
    // A description a module page gave stays when the manifest has none.
    if (lists.description.empty()) lists.description = previous.description;
    StringArray previousCommands = CommandNames(previous);
    const String tablePath = platform::JoinPath(folder, kAliasTableFileName);
    AliasTable table;
    // A table that cannot be read ends the write: building a new one from an empty table would
    // drop the aliases of the other modules.
    if (!ReadAliasTable(tablePath, table)) {
        written = false;
        m_LastImport.file = tablePath;
    } else {
        const AliasMergeCount merged =
            MergeModuleAliases(table, previous.aliases, previousCommands, lists.aliases, definitions);
        m_LastImport.aliasesAdded = merged.added;
        m_LastImport.aliasesKept = merged.kept;
        // The table is left untouched when the merge neither added nor removed a line; aliases
        // that were merely kept are no reason to write.
        if ((merged.added > 0 || merged.removed > 0) && !WriteAliasTable(tablePath, table)) {
            written = false;
            m_LastImport.file = tablePath;
        }
    }
    if (written && !WriteModuleMapFile(mapPath, lists)) {
        written = false;
        m_LastImport.file = mapPath;
    }
    if (!written) {
        m_LastImport.status = ImportStatus::WriteFailed;
        // Read while `written` is false, this is the failure recorded since it was cleared under
        // the lock, so it belongs to the table or the map.
        m_LastImport.writeFailure = StoreFailureOf(platform::LastFileFailure());
    }
    return written;
}

// Adds to a module's map and takes nothing out, unlike WriteModuleStore: markdown pages may cover
// just a part of the module, so commands they do not mention must stay.
bool CPowerShellHelpManager::AddModuleCommands(
    const String& module, const StringArray& commands,
    const std::vector<std::pair<String, String>>& aliases, const String& description) {
    const String folder = ResolvePowerShellFolder();
    StoreWriteLock lock(folder);
    platform::SetLastFileFailure(platform::FileFailure::None);
    const String mapPath = ModuleMapPath(folder, module);
    ModuleMapLists lists;
    ReadModuleMapFile(mapPath, lists);
    // A copy from before the changes. `lists` grows below, while the merge needs to know which
    // aliases the map held until now.
    const ModuleMapLists previous = lists;
    std::unordered_set<String> listed;
    for (const StringArray* list : {&lists.cmdLets, &lists.functions, &lists.workflows}) {
        // The names are compared in upper case over all three lists, so a command the map already
        // has as a function is not added again as a cmdlet.
        for (const String& name : *list) listed.insert(text::ToUpper(name));
    }
    StringArray previousCommands = CommandNames(previous);
    // Must come before the next line, after which the two descriptions would be equal and the
    // change would go unnoticed.
    bool changed = !description.empty() && description != lists.description;
    if (!description.empty()) lists.description = description;
    for (const String& command : commands) {
        // Also drops doubles within `commands` itself, as when a command was imported and is
        // listed on the module page too.
        if (!listed.insert(text::ToUpper(command)).second) continue;
        lists.cmdLets.push_back(command);
        // The new commands count for the merge as well, so it gets the module's full set and not
        // just those the old map had.
        previousCommands.push_back(command);
        changed = true;
    }
    std::unordered_set<String> hasAlias;
    for (const String& alias : lists.aliases) hasAlias.insert(text::ToUpper(alias));
    std::vector<AliasDefinition> definitions;
    for (const auto& [alias, command] : aliases) {
        // Each alias is handed to the merge, even one the map already lists, so that the table
        // sees its command; just the names new to the map change `lists`.
        definitions.push_back({alias, command});
        if (hasAlias.insert(text::ToUpper(alias)).second) {
            lists.aliases.push_back(alias);
            changed = true;
        }
    }
    // Both files are written unsynced, as the pages of the same import are: a replacement by
    // rename keeps each old or new when the process dies, and syncing these two would not make
    // the pages they point at any more durable.
    bool written = true;
    // Without aliases the table is not even read, so a table that cannot be read does not keep
    // commands or a description out of the map.
    if (!definitions.empty()) {
        const String tablePath = platform::JoinPath(folder, kAliasTableFileName);
        AliasTable table;
        written = ReadAliasTable(tablePath, table);
        if (written) {
            const AliasMergeCount merged = MergeModuleAliases(
                table, previous.aliases, previousCommands, lists.aliases, definitions);
            m_LastImport.aliasesAdded += merged.added;
            m_LastImport.aliasesKept += merged.kept;
            if (merged.added > 0 || merged.removed > 0)
                written = WriteAliasTable(tablePath, table, false);
        }
        if (!written) m_LastImport.file = tablePath;
    }
    // The map follows a good table and is written just when something changed; importing the same
    // pages again leaves the file as it is.
    if (written && changed && !WriteModuleMapFile(mapPath, lists, false)) {
        written = false;
        m_LastImport.file = mapPath;
    }
    if (!written) {
        m_LastImport.status = ImportStatus::WriteFailed;
        m_LastImport.writeFailure = StoreFailureOf(platform::LastFileFailure());
    }
    return written;
}

// Merges the alias lines of a file, or the built-in ones for an empty path, into the table. These
// lines belong to no module, so no map is read or written.
bool CPowerShellHelpManager::ImportAliases(const String& path) {
    m_LastImport = ImportResult();
    m_LastImport.file = path;
    String text;
    if (path.empty()) {
        text = text::Utf8ToUtf16(DefaultAliasText());
    } else {
        CTextFileRead reader;
        // The tests run from left to right, so a path that is no regular file is not opened.
        if (!platform::IsRegularFile(path) || !reader.Open(path) || !reader.LoadScriptText(text)) {
            m_LastImport.status = UnreadableStatus(path);
            return false;
        }
        reader.Close();
    }
    std::vector<AliasDefinition> aliases;
    int badLine = 0;
    // One bad line refuses the whole text. This comes before the lock, so the table is unchanged
    // and the catalog needs no reload.
    if (!AliasDefinitionsOf(text, aliases, badLine)) {
        m_LastImport.status = ImportStatus::NoAliasLine;
        m_LastImport.line = badLine;
        return false;
    }
    // A text without definitions gets this status but does not end the call; the merge below then
    // has nothing to add, and the return value tells just how the table fared.
    if (aliases.empty()) m_LastImport.status = ImportStatus::NoHelpItems;

    const String folder = ResolvePowerShellFolder();
    const String tablePath = platform::JoinPath(folder, kAliasTableFileName);
    bool written = true;
    {
        // The inner block ends the lock before the catalog is loaded again, so other writers do
        // not wait for the reload.
        StoreWriteLock lock(folder);
        platform::SetLastFileFailure(platform::FileFailure::None);
        AliasTable table;
        written = ReadAliasTable(tablePath, table);
        if (written) {
            const AliasMergeCount merged = MergeAliasLines(table, aliases);
            m_LastImport.aliasesAdded = merged.added;
            m_LastImport.aliasesKept = merged.kept;
            // Unlike the merge for a module, nothing here asks about removed lines; with no line
            // added the file stays as it is.
            if (merged.added > 0) written = WriteAliasTable(tablePath, table);
        }
        if (!written) {
            m_LastImport.status = ImportStatus::WriteFailed;
            m_LastImport.file = tablePath;
            m_LastImport.writeFailure = StoreFailureOf(platform::LastFileFailure());
        }
    }
    Init();
    WriteCatalogSnapshot();
    return written;
}

}  // namespace pshelp
