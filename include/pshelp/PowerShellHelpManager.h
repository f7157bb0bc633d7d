// PowerShellHelpManager.h: the facade through which a host reaches everything the engine
// does: importing help, the catalog, retrieval by item type code, search, notes and the
// library collections.
//
//   pshelp::CPowerShellHelpManager manager;   // resolves and creates the content root
//   manager.Init();                           // loads the catalog
//   pshelp::String page = manager.GetHelp(2, u"Get-ChildItem");
//
// Item type codes (ItemType in types.h): 1 about topic, 2 command or provider, 3 VBScript
// topic, 4 command, provider or alias, 5 e-book, 6 quick guide, 7 bookmark, 10 alias,
// 11 manual, 12 manual chapter, 14 video, 100 any kind; 8 and 101 in notes only (the name
// is a path).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pshelp/HelpLookup.h"
#include "pshelp/ImportResult.h"
#include "pshelp/ModuleMap.h"
#include "pshelp/export.h"
#include "pshelp/types.h"

namespace pshelp {

struct ManagerCache;
struct ModuleExports;
class CHelpImporter;
class HelpLookupIndex;

class PSHELP_API CPowerShellHelpManager {
public:
    // Resolves the content root (the common data folder + Quendra/Folioscope/Content, else
    // the fixed fallback) and creates it. Loads nothing.
    CPowerShellHelpManager();
    ~CPowerShellHelpManager();

    CPowerShellHelpManager(const CPowerShellHelpManager&) = delete;
    CPowerShellHelpManager& operator=(const CPowerShellHelpManager&) = delete;

    // Loads the catalog from the content store; always true.
    bool Init();
    // Imports one MAML help file; a nonzero flag first forgets the names imported so far.
    bool ImportFile(const String& path, int flag);
    // Imports the about topics (about*.txt) of a folder; flag 1 puts topic titles on pages.
    // False when a page could not be written (LastImportResult says which and why).
    bool ImportAboutFiles(const String& folder, int flag);
    // Imports one platyPS markdown file (manager_markdown.cpp), told apart by its content: a
    // cmdlet page (either form) becomes a command page in the bundle named after its
    // "external help file", as the MAML file of its module gives it (so a later import of the
    // one replaces the other); an about topic (about_*.md) an about page, linked as the about
    // import links; a module page is read (LastImportResult has its description). A nonzero
    // flag first forgets the names imported so far. False when the file was not imported:
    // LastImportResult says why, with the line to blame.
    bool ImportMarkdownFile(const String& path, int flag);
    // The same for many files, whose pages are stored together (each bundle written once):
    // one result per path, in order. LastImportResult is the last result that failed, else
    // the last one.
    std::vector<ImportResult> ImportMarkdownFiles(const StringArray& paths, int flag);
    // Imports a help file of any form the engine reads, told apart by its name and content:
    // markdown (".md", or a text that starts with a front matter line "---") through
    // ImportMarkdownFile, a ".cab" or ".zip" archive through ImportHelpArchive, anything else
    // through ImportFile.
    bool ImportHelpSource(const String& path, int flag);
    // Imports the comment-based help of a PowerShell script (.ps1) or module file (.psm1):
    // a page for each function (and, for a script, the script) that has help, under the
    // bundle of the file's name; a MAML file that .EXTERNALHELP names is imported instead
    // when it is there. A nonzero flag first forgets the names imported so far. False when
    // the file cannot be read or not to its end (LastImportResult says why and where).
    bool ImportScriptFile(const String& path, int flag);
    // Imports a module manifest (*.psd1), read without running it: writes the module's map
    // (its file title + ".map") from the export lists, with its version and description, and
    // merges the aliases it exports into the alias table. When the module's files are beside
    // the manifest (below its folder when that is named after the module or is a version
    // folder of one so named), wildcards and missing lists resolve against what its scripts,
    // MAML and markdown define, and the aliases its scripts and pages set (Set-Alias,
    // New-Alias, [Alias()], front matter) get their table lines; otherwise names with
    // wildcards are left out (LastImportResult().unresolvedNames). False when the manifest
    // cannot be read or is broken, or a store file cannot be written.
    bool ImportModuleManifest(const String& path);
    // Imports an installed module from its manifest: the comment-based help of its scripts
    // for the functions the manifest exports only (an exported function without help gets a
    // page of its syntax and parameters; a function it does not export gets none), then the
    // manifest as ImportModuleManifest does. The module's MAML, markdown and about topics are
    // imported by their own calls, before it: a command imported before keeps its page. A
    // nonzero flag first forgets the names imported so far. False when the manifest is not
    // imported, or when a script of the module cannot be read (to its end): the rest of the
    // module is imported then, and LastImportResult names that script and why.
    bool ImportModule(const String& manifestPath, int flag);
    // Merges a file of "alias command" lines into the alias table, the default aliases of
    // PowerShell when the path is empty; an alias the table holds keeps its line. False when
    // the file cannot be read or the table cannot be written.
    bool ImportAliases(const String& path);
    // Imports a HelpContent archive (.cab or .zip, as Save-Help leaves it), read in memory:
    // its MAML files (*-help.xml) as ImportFile and its about topics (about*.txt) as
    // ImportAboutFiles would import them unpacked, then the map of the module its file name
    // names (<Module>_<GUID>_<culture>_HelpContent.cab|zip), its [CmdLets] gaining the
    // commands of the MAML. The module's HelpInfo.xml beside it gives the help version. A
    // damaged archive, a member path that climbs out, a member of 1 GiB or more and ten
    // thousand members are refused before anything is written, as is a MAML member that is
    // no well-formed XML. A nonzero flag first forgets the names imported so far.
    bool ImportHelpArchive(const String& path, int flag);
    // How the last import went, and why a file was not imported. Imported (with no file)
    // before the first import.
    const ImportResult& LastImportResult() const { return m_LastImport; }

    // The catalog lists: each empties `items`, fills it and returns the count.
    int GetCmdLets(StringArray& items);
    int GetAboutItems(StringArray& items);
    int GetProviderHelp(StringArray& items);
    int GetAliasItems(StringArray& items);
    // Returns the count minus one (the index of the last module), -1 when there are none.
    int GetModules(StringArray& items);
    // The module map of a module (exact name), or null. Owned by the manager.
    CModuleMap* GetModuleMap(const String& name);
    // The version and description its map keeps for a module (exact name), "" when it keeps
    // none. False when the catalog has no such module.
    bool GetModuleDetails(const String& name, String& version, String& description);

    // The content of an item: HTML, text, a path, a URL, or empty.
    String GetHelp(int type, const String& name);
    // The URL of an internet shortcut file, or empty; `title` gets the file's title.
    String ResolveShortcut(const String& path, String& title);

    // Searches the switched-on scopes; option1 and option2 reach the page object's text
    // search (match case, whole word). Returns the number of hits.
    int Search(const String& text, int option1, int option2, int aboutTopics, int helpPages,
               int vbscript, int manuals);
    // Hit `index` of the last search; throws InvalidArgument outside 0 to count - 1.
    String GetSearchResultEntry(int index);
    int GetSearchResultType(int index);

    // The ranked lookup (HelpLookup.h) over commands, providers, about topics, VBScript
    // topics and manual chapters: at most `limit` hits, best first (0: all). Its index is
    // built from the catalog at the first lookup after Init.
    LookupResult Lookup(const String& query, std::size_t limit);
    // Commands and providers with a parameter matching `pattern` ('*', '?'; a leading '-'
    // is ignored), by name.
    std::vector<LookupHit> FindParameter(const String& pattern);
    // Up to five names a reader may have meant by `name`, best first: of the lookup's best
    // hits, those whose whole name it matched (the name, an alias, a name that begins with it
    // or is one or two edits from it), else those with a part of the name, else, when the
    // lookup finds nothing at all, its suggestions. Each name once; empty when none is close.
    StringArray SuggestNames(const String& name);

    // The title of the help file a command or provider was imported from
    // ("Larkspur.Inventory.dll-Help"), the name in any case; of two files that hold it, the
    // later one of the store, whose page GetHelp gives. Empty when no file of the catalog
    // names it.
    String ItemHelpFile(const String& name);
    // True when the content root holds the VBScript reference folder, so that GetHelp with
    // type 3 or 100 looks there (and builds its index when it is missing).
    bool HasVBScriptReference() const;

    // The note of an item, or empty.
    String GetNotes(int type, const String& name, const String& category);
    // Stores a note; an empty text is never stored.
    void SetNotes(int type, const String& name, const String& category, const String& note);
    // Why the last SetNotes could not write its note file, as the system told (NoSpace for a
    // full disk); Unknown when it wrote it, tried nothing, or the system gave no reason.
    StoreWriteFailure LastNoteFailure() const;

    // The library collections: append to `items` and return its size (GetChapters empties
    // it first).
    int GetChapters(const String& manual, StringArray& items);
    int GetBooksmarks(const String& category, StringArray& items);
    int GetVBScriptItems(StringArray& items);
    int GetManuals(StringArray& items);
    int GetEBooks(StringArray& items);
    int GetQuickGuides(StringArray& items);
    int GetBookmarkCategories(StringArray& items);
    int GetVideos(StringArray& items);
    // The bytes of a document whose path GetHelp gave (an e-book, a quick guide, a manual's
    // page), for a host that serves it: false, `bytes` empty, when it is no regular file
    // (a folder, device or named pipe, through a link too) or larger than 1 GiB.
    bool ReadDocument(const String& path, std::string& bytes);

    // Does nothing.
    void InitialSetup();
    // Forgets all module names and deletes every module map object.
    void ClearMap();
    bool IsInitialized();
    void SetHelpFont(const String& face, int size);
    void SetAboutFont(const String& face, int size);
    // first: right padding, second: left padding (points) of indented paragraphs.
    void SetIndent(int first, int second);

    // The content root, without a trailing separator.
    const String& ContentRoot() const { return m_ContentRoot; }

protected:
    // ReadIndexFile files each name of an item list by the '-' in it; a ReadContent of the
    // bundle right after it files them again by the pages the bundle holds for them.
    void ReadIndexFile(const String& path);
    void ReadContent(const String& path);
    void ReadAliasFile(const String& path);
    void ReadMap(int index, const String& name, const String& path);
    String ExtractShortDescription(String& text);
    String FindAboutArticle(const String& name);
    String TranslateAlias(const String& name);
    // The item and about pages of the catalog, each read from the store on first use when
    // Init left it there (a snapshot load). Every reader of m_ItemPages and m_AboutPages
    // goes through these; the lists themselves hold each page once it was read.
    const String& ItemPage(std::size_t index);
    std::size_t ItemPageSize(std::size_t index) const;
    const StringArray& ItemPages();
    const String& AboutPage(std::size_t index);
    std::size_t AboutPageSize(std::size_t index) const;
    const StringArray& AboutPages();

    String m_ContentRoot;
    bool m_bInitialized;
    String m_HelpFontFace;
    int m_HelpFontSize;
    String m_AboutFontFace;
    int m_AboutFontSize;
    int m_RightIndent;
    int m_LeftIndent;
    StringArray m_BundleFiles;
    StringArray m_CmdLets;
    StringArray m_ProviderHelp;
    StringArray m_AliasItems;
    StringArray m_AboutItems;
    StringArray m_AboutNames;
    StringArray m_AboutPages;
    StringArray m_ItemPages;
    StringArray m_Modules;
    std::vector<CModuleMap*> m_ModuleMaps;
    StringArray m_SearchEntries;
    std::vector<std::uint32_t> m_SearchTypes;
    std::unordered_map<String, int> m_ItemIndex;
    std::unordered_map<String, int> m_ImportedNames;
    std::unordered_map<String, CModuleMap*> m_ModuleByName;

private:
    // GetHelp's steps: the item page of an upper-cased name; the alias step (the item, else
    // the item its alias names; `lookedUp` gets the name last looked up); the VBScript step.
    bool FindItemPage(const String& upperName, String& page);
    String FindItemOrAlias(const String& name, String result, String* lookedUp = nullptr);
    String VBScriptTopic(const String& name, String result);
    // Init's load from the catalog snapshot: false, with nothing changed, when there is no
    // snapshot of the store files as they are now (Init then reads the files).
    bool LoadCatalogSnapshot(const String& folder, const StringArray& bundleFiles);
    // Writes the catalog snapshot of the catalog Init just loaded, under the writer lock,
    // when the store files are still those Init read. Called at the end of every import.
    void WriteCatalogSnapshot();
    // The lookup index of the current catalog, built when missing.
    const HelpLookupIndex& LookupIndex();
    // ImportFile's steps once the importer's parser holds a MAML document: converts its
    // items, writes them as the bundle `bundleTitle` (not at all when nothing converts and
    // `writeWhenEmpty` is false) and reloads the catalog.
    // `commandNames`, when given, gets the names of the document's command items; with
    // `reload` false the caller reloads the catalog itself.
    bool StoreParsedHelp(CHelpImporter& importer, const String& bundleTitle, bool writeWhenEmpty,
                         StringArray* commandNames = nullptr, bool reload = true);
    // ImportScriptFile's work; with `exported`, only the functions it names (any case) get
    // pages, with help or without.
    bool ImportScriptPages(const String& path, int flag, const StringArray* exported);
    // Writes a module's map and merges its aliases into the alias table (manager_modules.cpp).
    bool WriteModuleStore(const String& module, const String& version, const String& description,
                          const ModuleExports& exports);
    // Adds commands a help page names as the module's to its map (unless a list holds them),
    // and their aliases (alias, command) to the map's [Aliases] and the alias table, replacing
    // the module's own lines of those aliases; a description that is not empty replaces the
    // map's. False when a store file cannot be written (m_LastImport says which and why).
    bool AddModuleCommands(const String& module, const StringArray& commands,
                           const std::vector<std::pair<String, String>>& aliases,
                           const String& description = String());
    // An importer for the store's PowerShell folder with the manager's fonts and indents.
    void SetUpImporter(CHelpImporter& importer) const;
    // The item names about pages link to: the commands and providers with a '-' in their
    // names (the linker finds a name at the end of any word and in lower case too, so a
    // one-word command such as Task would link every "task" of the text).
    StringArray LinkedItemNames() const;

    // What the portable build keeps beside the catalog to make reloads and repeated
    // searches cheap (parsed bundles, page texts). Dropped or refreshed by Init.
    std::unique_ptr<ManagerCache> m_Cache;
    ImportResult m_LastImport;
};

}  // namespace pshelp
