// ImportResult.h: how the manager's last import went: imported, or why not (the file is
// missing or not XML, the XML is malformed at a line and column, a markdown file is no help
// page, a file of the content store could not be written), with what a host needs to say so.
//
//   if (!manager.ImportFile(path, 0)) {
//       const pshelp::ImportResult& why = manager.LastImportResult();
//       if (why.status == pshelp::ImportStatus::Malformed) show(why.line, why.column);
//   }
#pragma once

#include "pshelp/types.h"

namespace pshelp {

enum class ImportStatus {
    // The file was imported; also when all of its items had been imported before, so that
    // its stored pages were kept.
    Imported,
    // Imported, but there was nothing to convert: ImportFile stored an empty bundle and
    // returned true.
    NoHelpItemsElement,  // well-formed XML without a top-level helpItems element
    NoHelpItems,         // a helpItems element without a command or provider that has a name;
                         // for ImportAboutFiles, a folder without about topics (about*.txt)
    // Not imported: ImportFile returned false (ImportAboutFiles returns false for
    // WriteFailed only). Malformed also stands for a broken module manifest (line set,
    // column 0).
    NotFound,     // no such file (for ImportAboutFiles, no such folder)
    IsFolder,     // the path names a folder, not a file
    Unreadable,   // the file exists but cannot be opened, or its text cannot be loaded
    Empty,        // the file holds no text: no bytes, a byte order mark alone, or a NUL first
    NotXml,       // its text does not start with '<' (after blanks): no markup at all
    Malformed,    // not well-formed XML; description, line and column tell what and where
                  // (ImportScriptFile: a block comment or here-string that is not closed,
                  // the line it opens on, column 1)
    WriteFailed,  // a file of the content store could not be written; `file` names it and
                  // `writeFailure` says why (for ImportAboutFiles: the first page not
                  // written; the others were); the old file stays as it was
    NotRegular,   // the path names a device, a named pipe or a socket, not a file
    // ImportMarkdownFile: read, with nothing for the store.
    ModulePage,  // a platyPS module page: moduleName and moduleDescription say what it holds;
                 // the module's map gets the description and the commands the page lists
    AboutIndex,  // the page that lists a folder's about topics (About.md): nothing to import
    // ImportMarkdownFile: not imported; description and line (and column) say why and where.
    NotHelpPage,     // markdown, but no help page: no front matter naming a cmdlet, module or
                     // about topic (a read-me, say), or no text at all
    BadFrontMatter,  // the front matter is not closed, not YAML, or not a map of keys
    IncompletePage,  // a cmdlet page without its "# Name" title or its SYNOPSIS section
    NoHashtable,  // ImportModuleManifest: the file's text is no hashtable @{ ... }
    NoAliasLine,  // ImportAliases: the line `line` is no "alias command" line; nothing merged
    // ImportHelpArchive: the archive was refused before anything was written; `member` names
    // the member to blame ("" when none is) and `archiveError` says what was found.
    ArchiveDamaged,         // not a cab or zip archive, a bad checksum, a truncated block, ...
    ArchiveUnsafePath,      // a member's path climbs out ("..", an absolute path, a drive letter)
    ArchiveTooLarge,        // a member of 1 GiB or more (declared or unpacked), or 1 GiB in all
    ArchiveTooManyMembers,  // ten thousand members or more
    UnknownForm,  // ImportHelpSource: the text is neither MAML, platyPS markdown nor a
                  // PowerShell script, by its content and its name
};

// The forms of help ImportHelpSource tells apart.
enum class HelpSourceKind {
    Maml,      // an XML help file
    Markdown,  // a platyPS markdown page
    Script,    // a PowerShell script or module file with comment-based help
    Unknown,   // none of them
    Archive,   // a HelpContent archive (.cab, .zip), read by ImportHelpArchive
};

// WriteFailed: why the store file could not be written, as the operating system told.
enum class StoreWriteFailure {
    Unknown,         // the system gave no reason the engine tells apart
    NoSpace,         // the disk or the quota is full
    Permission,      // no permission to write there, or a read-only volume
    FolderInTheWay,  // a folder stands where the file should be
    NoFolder,        // the store's folder does not exist
};

struct ImportResult {
    ImportStatus status = ImportStatus::Imported;
    // The file or folder that was imported, or for WriteFailed the store file that failed.
    String file;
    // NotXml and Malformed: the parser's description of the error, in English ASCII
    // ("Start-end tags mismatch"); for NotHelpPage, BadFrontMatter and IncompletePage the
    // reason ("the cmdlet page has no '## SYNOPSIS' section"). A static text of the library;
    // "" otherwise.
    const char* description = "";
    // NotXml and Malformed: where the parser stopped, both counted from 1; the column counts
    // characters, not bytes. Lines end at LF, CR LF and a lone CR (CR CR LF is one line end,
    // as the text loader reads it). 0 otherwise, or when the file could not be read again
    // to place the error. NotHelpPage, BadFrontMatter and IncompletePage: the line to blame
    // (0 when none is) and, for YAML, the column.
    int line = 0;
    int column = 0;
    // ImportFile: the commands and providers the file added, and the names it held that an
    // earlier file of this manager had imported already (so they were left out), in the
    // file's order. ImportMarkdownFile: the same for a cmdlet page's command; an about topic
    // counts as one item added.
    int itemsAdded = 0;
    StringArray skippedNames;
    // ImportFile: the names of the commands and providers the file added (itemsAdded of them),
    // in the file's order.
    StringArray addedNames;
    // ImportScriptFile: what gave no page and why, and the help files imported in place of
    // comment-based help, one line each ("line 12: function Get-X: ..."), in the file's order.
    StringArray remarks;
    // ImportModuleManifest: the module (the manifest's file title); the manifest's keys whose
    // value only running it gives (left out); the export names with wildcards, which stay
    // unresolved and out of the module map.
    String module;
    StringArray computedKeys;
    StringArray unresolvedNames;
    // ImportModuleManifest and ImportAliases: the aliases added to the alias table, and those
    // it held already (their lines kept).
    int aliasesAdded = 0;
    int aliasesKept = 0;
    // WriteFailed: why the file named by `file` could not be written; Unknown otherwise.
    StoreWriteFailure writeFailure = StoreWriteFailure::Unknown;
    // ModulePage: the module's name and its description as plain text ("" when the page has
    // none).
    String moduleName;
    String moduleDescription;
    // ImportHelpArchive: the module, its GUID and the culture of the archive's file name
    // (module above; "" when the name is not <Module>_<GUID>_<culture>_HelpContent.cab|zip),
    // the help version its HelpInfo.xml gives for that culture ("" without one), the members
    // imported (MAML files, then about topics) and the about topics among them. For a member
    // that failed (a refusal, or a MAML member not imported: status as for ImportFile, with
    // line and column in it), `member` names it; `archiveError` is the archive reader's word
    // on a refusal.
    String moduleGuid;
    String culture;
    String helpVersion;
    StringArray archiveMembers;
    int aboutTopics = 0;
    String member;
    std::string archiveError;
    // ImportHelpSource: the form the file was read as (Unknown with UnknownForm).
    HelpSourceKind source = HelpSourceKind::Maml;

    // True for the statuses of a file that was imported: what ImportFile returned.
    bool Succeeded() const {
        return status <= ImportStatus::NoHelpItems || status == ImportStatus::ModulePage ||
               status == ImportStatus::AboutIndex;
    }
};

}  // namespace pshelp
