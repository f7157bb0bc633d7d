// store_names.h: the name of every folder and file of the content root, and the masks that
// list them. Each reader and writer of the content takes its names from here; the spellings
// are what stored content and its hosts rely on, so they never change. Constants only.
//
//   String list = platform::JoinPath(powerShellFolder, title + kItemListExtension);
#pragma once

namespace pshelp {

// --- the folders of the content root ----------------------------------------------------
// The imported help: the store index, bundles, item lists, about pages, module maps.
inline constexpr char16_t kPowerShellFolder[] = u"PowerShell";
// The VBScript topic pages and their index.
inline constexpr char16_t kVBScriptFolder[] = u"VBScript";
// The manuals: a chapter list per manual, and the pages of manuals and chapters.
inline constexpr char16_t kManualsFolder[] = u"Manuals";
// The e-books, PDF files.
inline constexpr char16_t kEBooksFolder[] = u"E-Books";
// The quick guides, PDF files.
inline constexpr char16_t kQuickGuidesFolder[] = u"Quick Guides";
// The videos, internet shortcut files.
inline constexpr char16_t kVideosFolder[] = u"Videos";
// The bookmarks: one sub-folder per category, holding internet shortcut files.
inline constexpr char16_t kShortcutsFolder[] = u"Shortcuts";
// The notes of the videos and of a bookmark category, inside Videos and inside the category.
inline constexpr char16_t kNotesFolder[] = u"Notes";

// --- the PowerShell folder --------------------------------------------------------------
// The store index: the profile file that numbers the bundle files.
inline constexpr char16_t kStoreIndexFileName[] = u"PowerShellIndex.idx";
// A bundle, the pages of one imported help file: title.html.
inline constexpr char16_t kBundleExtension[] = u".html";
// A bundle's item list, its item names in record order: title.index.
inline constexpr char16_t kItemListExtension[] = u".index";
// An about page, named after its topic file: about_Name.help.html.
inline constexpr char16_t kAboutPageExtension[] = u".html";
// The about pages, as the catalog lists them.
inline constexpr char16_t kAboutPageMask[] = u"about*.html";
// A module map, the commands, functions, aliases and workflows of a module: Module.map.
inline constexpr char16_t kModuleMapExtension[] = u".map";
// The module maps, as the catalog lists them.
inline constexpr char16_t kModuleMapMask[] = u"*.map";
// The alias table: one "alias command" line per alias.
inline constexpr char16_t kAliasTableFileName[] = u"Alias.table";
// The saved lookup index; neither an about page nor a module map, so the catalog never reads it.
inline constexpr char16_t kLookupFileName[] = u"HelpLookup.idx";
// The catalog snapshot: what Init builds from the store files, written by each import; not
// an about page, a module map or a bundle, so no listing of the folder takes it for one.
inline constexpr char16_t kCatalogSnapshotFileName[] = u"Catalog.snapshot";
// The lock file that one writer of the store holds at a time.
inline constexpr char16_t kStoreLockFileName[] = u".PowerShellStore.lock";
// A note: the item's name with this extension, beside the content of its kind.
inline constexpr char16_t kNoteExtension[] = u".Notes";

// --- the VBScript folder ----------------------------------------------------------------
// The topic index: one "title@@#@@keyword@@#@@page" line per topic page.
inline constexpr char16_t kVBScriptIndexFileName[] = u"PSHelp.idx";
// The separator between the fields of a topic index line.
inline constexpr char16_t kVBScriptIndexSeparator[] = u"@@#@@";
// The lock file of the index tool while it writes the topic index.
inline constexpr char16_t kVBScriptIndexLockFileName[] = u".PSHelp.lock";
// A topic page, found by name (a name ending in ".html" holds it too).
inline constexpr char16_t kTopicPageExtension[] = u".htm";

// --- the library collections ------------------------------------------------------------
// A manual's chapter list, one chapter per line: Manual.chapters.
inline constexpr char16_t kChapterListExtension[] = u".chapters";
// The chapter lists, one per manual, as the manuals are listed.
inline constexpr char16_t kChapterListMask[] = u"*.chapters";
// A page of a manual or chapter as a web archive, the first choice.
inline constexpr char16_t kArchivePageExtension[] = u".mht";
// A page of a manual or chapter as HTML, when there is no web archive.
inline constexpr char16_t kHtmlPageExtension[] = u".html";
// The page that stands for a chapter the Manuals folder does not hold.
inline constexpr char16_t kMissingChapterPage[] = u"The requested chapter cannot be found.mht";
// An e-book or quick guide.
inline constexpr char16_t kDocumentExtension[] = u".pdf";
// The e-books or quick guides of their folder.
inline constexpr char16_t kDocumentMask[] = u"*.pdf";
// A video or bookmark: an internet shortcut file.
inline constexpr char16_t kShortcutExtension[] = u".url";
// The videos, or the bookmarks of a category.
inline constexpr char16_t kShortcutMask[] = u"*.url";

}  // namespace pshelp
