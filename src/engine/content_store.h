// content_store.h: the files of the PowerShell folder that hold imported help: the store
// index PowerShellIndex.idx, the bundle files (title.html) with their item list files
// (title.index), and the about pages; their writers and readers.
//
//   importer.m_ItemNames = {u"Get-Foo"};
//   importer.m_ItemPages = {page};
//   if (WriteCommandBundle(importer, {})) manager.Init();
#pragma once

#include <cstdint>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

// Name of the store index inside the PowerShell folder.
extern const char16_t kStoreIndexFileName[];

// Writes the bundle file and the item list file of importer.m_SourceFile (title + ".html",
// title + ".index" in importer.m_PowerShellFolder), stores both names in the importer and
// enters the bundle in the store index (its old number when the title is known, else the
// lowest free one). When the bundle file exists already, its records whose names are in
// `skippedNames` (items the walk skipped as already imported) are kept: they come first, in
// their stored order, followed by the converted items. False, with the store index
// untouched, when a file cannot be opened.
bool WriteCommandBundle(CHelpImporter& importer, const StringArray& skippedNames);

// Writes each about page (importer.m_AboutPages[i]) to importer.m_PowerShellFolder /
// importer.m_AboutFileNames[i] as UTF-16LE with mark; pages that cannot be created are
// skipped. Always true.
bool WriteAboutPages(const CHelpImporter& importer);

// ---- reading --------------------------------------------------------------------------

// One record of a bundle file as it reads back: the name from the ITEM marker (cut at its
// first blank) and the page, each of its lines followed by LF (so one LF more than was
// written).
struct BundleRecord {
    String name;
    String page;
};

// The bundle file names of the store index, IDMAP 1, 2, 3 ... up to the first empty value.
StringArray ReadStoreIndex(const String& storeIndexPath);

// The records of a bundle file, read with the text file reader's line rules (CR, LF and
// CR LF end lines). False, with no records, when the file cannot be opened.
bool ReadBundleFile(const String& path, std::vector<BundleRecord>& records);
// The same rules over text already decoded (the file's text after its byte order mark).
void ParseBundleText(const char16_t* text, std::size_t size, std::vector<BundleRecord>& records);
// The reference form: the same records gathered line by line through CTextFileRead. Slower;
// kept to check the fast reader against.
bool ReadBundleFileByLines(const String& path, std::vector<BundleRecord>& records);

// The lines of an item list file (8-bit text, CR LF or LF line ends), empty lines included.
// False, with no names, when the file cannot be opened.
bool ReadItemListFile(const String& path, StringArray& names);

// The page as the writer was given it: a page read back has one LF more at its end.
String PageAsWritten(const String& readPage);

}  // namespace pshelp
