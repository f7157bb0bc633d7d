// import_outcome.cpp: an import's result in words.
#include "import_outcome.h"

#include <algorithm>

#include "text/utf8.h"

namespace cli {

// Returns a phrase that ImportRemark sets after "the content store cannot be written: ", hence no
// capital and no full stop.
std::string WriteFailureText(pshelp::StoreWriteFailure failure) {
    using pshelp::StoreWriteFailure;
    switch (failure) {
        case StoreWriteFailure::NoSpace:
            return "no space left on the device";
        case StoreWriteFailure::Permission:
            return "permission denied";
        case StoreWriteFailure::FolderInTheWay:
            return "a folder is in the way";
        case StoreWriteFailure::NoFolder:
            return "its folder does not exist";
        // Leaves the switch for the general text below, which also covers a value outside the
        // listed ones.
        case StoreWriteFailure::Unknown:
            break;
    }
    return "the write failed";
}

namespace {

// The names joined by ", ", each once.
std::string JoinList(const pshelp::StringArray& names) {
    std::string text;
    std::vector<std::string> seen;
    for (const pshelp::String& name : names) {
        const std::string utf8 = pshelp::text::Utf16ToUtf8(name);
        // Compared exactly, so names that differ only in case are both kept. The order is that of
        // first appearance, unlike the sorted JoinNames of the import commands.
        if (std::find(seen.begin(), seen.end(), utf8) != seen.end()) continue;
        seen.push_back(utf8);
        text += (text.empty() ? "" : ", ") + utf8;
    }
    return text;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    // Only 1 takes the singular: 0 gives "0 items".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

bool IsManifestPath(const pshelp::String& path) {
    // The length test keeps size() - 5 from wrapping round, as the size is unsigned.
    if (path.size() < 5) return false;
    pshelp::String tail = path.substr(path.size() - 5);
    // Folds only A to Z, which is enough for the comparison: "Tools.PSD1" ends in ".psd1" after
    // the loop.
    for (char16_t& c : tail) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return tail == u".psd1";
}

// Goes by the last four characters alone, in any ASCII case; the content is not looked at, so a
// damaged archive still counts as one here.
bool IsArchivePath(const pshelp::String& path) {
    if (path.size() < 4) return false;
    pshelp::String tail = path.substr(path.size() - 4);
    for (char16_t& c : tail) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return tail == u".cab" || tail == u".zip";
}

// Turns the status into a phrase for the end of a message line; empty when the import simply
// succeeded. Callers add the file name and words such as "not imported".
std::string ImportRemark(const pshelp::ImportResult& result) {
    using pshelp::ImportStatus;
    // A member of an archive that failed is named first.
    const std::string member =
        result.member.empty() ? std::string() : pshelp::text::Utf16ToUtf8(result.member) + ": ";
    switch (result.status) {
        case ImportStatus::Imported:
            return {};
        case ImportStatus::NoHelpItemsElement:
            return "it has no helpItems element, so no help items";
        case ImportStatus::NoHelpItems:
            return "it holds no command or provider help";
        case ImportStatus::NotFound:
            return "no such file";
        case ImportStatus::IsFolder:
            return "it is a folder, not a file";
        case ImportStatus::Unreadable:
            return "it cannot be read";
        case ImportStatus::Empty:
            return member + "it is empty, not XML";
        case ImportStatus::NotXml:
            return member + "not XML (it does not start with '<')";
        case ImportStatus::NoAliasLine:
            return "line " + std::to_string(result.line) +
                   " is no \"alias command\" line (nothing was merged)";
        case ImportStatus::NoHashtable:
            return "not a module manifest (its text is no hashtable @{ ... })";
        case ImportStatus::Malformed: {
            // One status covers two kinds of text, so the file's ending picks the wording. The
            // archive member is named only in the XML form.
            std::string reason = IsManifestPath(result.file)
                                     ? "a broken module manifest: " + std::string(result.description)
                                     : member + "not well-formed XML: " +
                                           std::string(result.description);
            if (result.line > 0) {
                reason += " at line " + std::to_string(result.line);
                if (result.column > 0) reason += ", column " + std::to_string(result.column);
            }
            return reason;
        }
        case ImportStatus::WriteFailed:
            return "the content store cannot be written: " + WriteFailureText(result.writeFailure) +
                   " (" + pshelp::text::Utf16ToUtf8(result.file) + ")";
        case ImportStatus::NotRegular:
            return "it is a device, a named pipe or a socket, not a file";
        case ImportStatus::ModulePage:
            return "the module page of " + pshelp::text::Utf16ToUtf8(result.moduleName) +
                   ": its description and commands went to the module's map";
        case ImportStatus::UnknownForm:
            return "not a help file: its text is neither MAML (XML), platyPS markdown nor a "
                   "PowerShell script";
        case ImportStatus::AboutIndex:
            return "the index of about topics, nothing to import";
        case ImportStatus::ArchiveDamaged:
            return "refused, the archive is damaged or no cab or zip archive: " + member +
                   result.archiveError;
        case ImportStatus::ArchiveUnsafePath:
            return "refused, a member's path leads out of its folder: " +
                   pshelp::text::Utf16ToUtf8(result.member);
        case ImportStatus::ArchiveTooLarge:
            return "refused, too large: " + member + result.archiveError;
        case ImportStatus::ArchiveTooManyMembers:
            return "refused: " + result.archiveError;
        // For these three the description is the whole reason; only the line is added when there
        // is one.
        case ImportStatus::NotHelpPage:
        case ImportStatus::BadFrontMatter:
        case ImportStatus::IncompletePage: {
            std::string reason = result.description;
            if (result.line > 0) reason += " (line " + std::to_string(result.line) + ")";
            return reason;
        }
    }
    // Reached only by a status that no case above handles; a new status needs its own case or its
    // message ends without a reason.
    return {};
}

ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag, bool installedModule) {
    ImportOutcome outcome;
    pshelp::String pathText;
    // Strict conversion, unlike the replacing one used for markdown files and about folders. On
    // failure the function returns before the manager is called, so LastImportResult still
    // describes an earlier import.
    if (!pshelp::text::ValidUtf8ToUtf16(path, pathText)) {
        outcome.remark = "its name is not valid UTF-8";
        return outcome;
    }
    const bool manifest = IsManifestPath(pathText);
    outcome.archive = !manifest && IsArchivePath(pathText);
    // The engine tells MAML, markdown and scripts apart by their text (and name).
    outcome.imported = manifest ? (installedModule ? manager.ImportModule(pathText, flag)
                                                   : manager.ImportModuleManifest(pathText))
                                : manager.ImportHelpSource(pathText, flag);
    // A reference to the manager's latest result, so no further import may run before the fields
    // below are copied out.
    const pshelp::ImportResult& result = manager.LastImportResult();
    const bool script = !manifest && result.source == pshelp::HelpSourceKind::Script;
    if (outcome.archive && outcome.imported) {
        outcome.module = pshelp::text::Utf16ToUtf8(result.module);
        std::string summary;
        if (!result.culture.empty()) summary = pshelp::text::Utf16ToUtf8(result.culture) + " help";
        if (!result.helpVersion.empty())
            summary += " " + pshelp::text::Utf16ToUtf8(result.helpVersion);
        if (!summary.empty()) summary += ", ";
        summary += Counted(static_cast<std::size_t>(result.itemsAdded), "item", "items") + ", " +
                   Counted(static_cast<std::size_t>(result.aboutTopics), "about topic",
                           "about topics");
        if (!result.skippedNames.empty())
            summary += ", " + std::to_string(result.skippedNames.size()) +
                       " skipped as already imported";
        summary += "; members: " + JoinList(result.archiveMembers);
        outcome.moduleSummary = summary;
    }
    if (manifest && outcome.imported) {
        outcome.module = pshelp::text::Utf16ToUtf8(result.module);
        // The counts come from the module's map in the catalog and are left out when the manager
        // has none for this name.
        if (const pshelp::CModuleMap* map = manager.GetModuleMap(result.module)) {
            outcome.moduleSummary = Counted(map->m_CmdLets.size(), "cmdlet", "cmdlets") + ", " +
                                    Counted(map->m_Functions.size(), "function", "functions") +
                                    ", " + Counted(map->m_Aliases.size(), "alias", "aliases");
        }
        if (result.itemsAdded > 0)
            outcome.moduleSummary += "; " + Counted(result.itemsAdded, "page", "pages") +
                                     " from its scripts";
        if (!result.computedKeys.empty())
            outcome.moduleSummary += "; computed, left out: " + JoinList(result.computedKeys);
        if (!result.unresolvedNames.empty())
            outcome.moduleSummary += "; wildcards left unresolved: " + JoinList(result.unresolvedNames);
    }
    // The general wording is set first, because the tests below add to it or replace it; moved
    // after them, it would undo their texts.
    outcome.remark = ImportRemark(result);
    if (result.status == pshelp::ImportStatus::NotXml)
        outcome.remark +=
            "; pshelp import takes MAML help files (XML), platyPS markdown pages and "
            "PowerShell scripts (*.ps1, *.psm1), told apart by their text, module manifests "
            "(*.psd1) and HelpContent archives (*.cab, *.zip)";
    if (script && result.status == pshelp::ImportStatus::NoHelpItems)
        outcome.remark = "it holds no comment-based help";
    // Replaces the general text for this status, which speaks of XML and would mislead for a
    // script.
    if (script && result.status == pshelp::ImportStatus::Malformed)
        outcome.remark = "cannot be read to its end: " + std::string(result.description) +
                         " from line " + std::to_string(result.line);
    // For an installed module, a result that names another file than the manifest means that one
    // of its scripts failed. The import is then marked as partial, and ImportTree words its
    // message accordingly.
    if (manifest && installedModule && !outcome.imported && result.file != pathText) {
        outcome.partly = true;
        outcome.remark = "its script " + pshelp::text::Utf16ToUtf8(result.file) +
                         (result.status == pshelp::ImportStatus::Malformed
                              ? " cannot be read to its end: " + std::string(result.description) +
                                    " from line " + std::to_string(result.line)
                              : " was not imported: " + ImportRemark(result)) +
                         "; the rest of the module was imported";
    }
    // Copied whatever the status, so remarks reach the caller for failed imports too.
    for (const pshelp::String& remark : result.remarks)
        outcome.remarks.push_back(pshelp::text::Utf16ToUtf8(remark));
    // Set from the status alone, independently of `imported`; PrintOutcome therefore tests
    // `imported` first.
    outcome.noItems = result.status == pshelp::ImportStatus::NoHelpItemsElement ||
                      result.status == pshelp::ImportStatus::NoHelpItems;
    outcome.added = result.itemsAdded;
    // RunImport uses these names to tell which file of the run an item skipped later came from.
    for (const pshelp::String& name : result.addedNames)
        outcome.addedNames.push_back(pshelp::text::Utf16ToUtf8(name));
    for (const pshelp::String& name : result.skippedNames)
        outcome.skipped.push_back(pshelp::text::Utf16ToUtf8(name));
    return outcome;
}

}  // namespace cli
