// manager_import_script.cpp: ImportScriptFile, the import of the comment-based help of a
// script or module file: its help becomes a MAML document that the MAML import converts.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/source_file.h"
#include "engine/store/content_root.h"
#include "import/help_importer.h"
#include "import/script_help.h"
#include "import/script_maml.h"
#include "platform/platform.h"
#include "pshelp/ImportResult.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/case.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// The help file an .EXTERNALHELP names, beside the script or in its en-US folder; "" when
// it is in neither.
String FindExternalHelp(const String& scriptPath, const String& file) {
    // An absolute path is taken as it stands or not at all; the script's folder is not tried for
    // it.
    if (platform::IsAbsolutePath(file)) return platform::IsRegularFile(file) ? file : String();
    const String folder = platform::PathFolder(scriptPath);
    for (const String& candidate :
         {platform::JoinPath(folder, file),
          platform::JoinPath(platform::JoinPath(folder, u"en-US"), file)}) {
        // The first match wins, so a file beside the script hides one of the same name in en-US.
        if (platform::IsRegularFile(candidate)) return candidate;
    }
    return String();
}

// Decides whether comment help can stand in for a missing help file. Other sections alone, such as
// notes, do not count.
bool HasOwnHelp(const CommentHelp& help) {
    return !help.synopsis.empty() || !help.description.empty() || !help.parameters.empty() ||
           !help.examples.empty();
}

String LineOf(const ScriptCommand& command) {
    return u"line " + text::Utf8ToUtf16(std::to_string(command.line)) + u": function " +
           command.name;
}

}  // namespace

// The null list means no export filter: functions without help are then left out instead of
// getting pages.
bool CPowerShellHelpManager::ImportScriptFile(const String& path, int flag) {
    return ImportScriptPages(path, flag, nullptr);
}

// Stores the comment help first, then imports each external help file and adds its counts and
// names to the outcome. The return value covers the comment help only; an external file that fails
// shows up just as a remark.
bool CPowerShellHelpManager::ImportScriptPages(const String& path, int flag,
                                               const StringArray* exported) {
    m_LastImport = ImportResult();
    m_LastImport.file = path;
    // This runs before the file is checked, so a refused file clears the names too.
    if (flag != 0) m_ImportedNames.clear();
    if (!SourceFileIsRegular(path, m_LastImport.status)) return false;
    String text;
    {
        CTextFileRead reader;
        if (!reader.Open(path) || !reader.LoadScriptText(text)) {
            m_LastImport.status = ImportStatus::Unreadable;
            return false;
        }
    }
    const String fileName = platform::PathFileName(path);
    // A module file (.psm1) has no help of its own; any other name is a script's, whose
    // help may stand at its top.
    const String lowerName = text::ToLower(fileName);
    // The length test comes first because size() - 5 would wrap around for a shorter name and
    // compare would throw. Lower-casing makes "Tools.PSM1" a module as well.
    const bool isScript =
        lowerName.size() < 5 || lowerName.compare(lowerName.size() - 5, 5, u".psm1") != 0;
    ScriptHelp help = ReadScriptHelp(text, fileName, isScript);
    text.clear();
    if (help.error) {
        m_LastImport.status = ImportStatus::Malformed;
        m_LastImport.description = help.error;
        m_LastImport.line = help.errorLine;
        m_LastImport.column = 1;
        return false;
    }

    // In a module, only the functions it exports have pages, those without help too.
    if (exported) {
        std::unordered_set<String> names;
        // Both sides are upper-cased because PowerShell function names ignore case. An empty list,
        // unlike a null one, removes every command.
        for (const String& name : *exported) names.insert(text::ToUpper(name));
        const auto notExported = [&names](const ScriptCommand& command) {
            return names.count(text::ToUpper(command.name)) == 0;
        };
        help.commands.erase(
            std::remove_if(help.commands.begin(), help.commands.end(), notExported),
            help.commands.end());
        for (ScriptCommand& command : help.withoutHelp) {
            if (!notExported(command)) help.commands.push_back(std::move(command));
        }
        std::stable_sort(help.commands.begin(), help.commands.end(),
                         [](const ScriptCommand& a, const ScriptCommand& b) { return a.line < b.line; });
    }

    // Help kept in a MAML file is imported from there.
    StringArray externalFiles;
    std::vector<ScriptCommand> commands;
    for (ScriptCommand& command : help.commands) {
        if (command.help.externalHelp.empty()) {
            commands.push_back(std::move(command));
            continue;
        }
        const String found = FindExternalHelp(path, command.help.externalHelp);
        if (!found.empty()) {
            bool known = false;
            // Several functions may name the same help file; it is imported once.
            for (const String& file : externalFiles) known |= file == found;
            if (!known) externalFiles.push_back(found);
        } else if (HasOwnHelp(command.help)) {
            m_LastImport.remarks.push_back(LineOf(command) + u": its help file " +
                                           command.help.externalHelp +
                                           u" is not there; its comment help is used");
            commands.push_back(std::move(command));
        } else {
            // With neither a help file nor comment help, the function gets no page, only this
            // remark.
            m_LastImport.remarks.push_back(LineOf(command) + u": its help file " +
                                           command.help.externalHelp + u" is not there");
        }
    }
    for (String& refused : help.refused) m_LastImport.remarks.push_back(std::move(refused));
    const StringArray remarks = m_LastImport.remarks;

    CHelpImporter importer;
    SetUpImporter(importer);
    importer.m_SourceFile = path;
    importer.m_Parser.ParseText(ScriptMamlDocument(commands));
    // The bundle title keeps the extension, so Tools.ps1 and Tools.psm1 do not share a bundle.
    // Passing false means that no bundle is written when nothing was converted, as when all help
    // is external.
    bool result = StoreParsedHelp(importer, fileName, false);

    // ImportFile resets m_LastImport on every call, so the script's own outcome is set aside here
    // and the totals gather in it.
    ImportResult outcome = m_LastImport;
    outcome.remarks = remarks;
    for (const String& file : externalFiles) {
        // Flag 0 keeps m_ImportedNames as it stands; a nonzero flag would clear it between the
        // files of one import.
        const bool imported = ImportFile(file, 0);
        outcome.remarks.push_back(u"help imported from " + file +
                                  (imported ? String() : String(u" failed")));
        if (!imported) continue;
        outcome.itemsAdded += m_LastImport.itemsAdded;
        outcome.addedNames.insert(outcome.addedNames.end(), m_LastImport.addedNames.begin(),
                                  m_LastImport.addedNames.end());
        outcome.skippedNames.insert(outcome.skippedNames.end(), m_LastImport.skippedNames.begin(),
                                    m_LastImport.skippedNames.end());
        // A script whose help is all external ends the comment help step with a status of no help
        // items. Once a file adds some, say 0 + 12, the import counts as done.
        if (outcome.status != ImportStatus::Imported && outcome.itemsAdded > 0)
            outcome.status = ImportStatus::Imported;
    }
    // Puts back the combined outcome, whose file is the script again and not the last external
    // file.
    m_LastImport = std::move(outcome);
    return result;
}

}  // namespace pshelp
