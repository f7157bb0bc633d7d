// content_store.h: the files of the PowerShell folder that hold imported help: the store
// index PowerShellIndex.idx, the bundle files (title.html) with their item list files
// (title.index), and the about pages; their writers and readers.
//
//   importer.m_ItemNames = {u"Get-Foo"};
//   importer.m_ItemPages = {page};
//   if (WriteCommandBundle(importer, {})) manager.Init();
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

// A bundle file as its writer knows it: the records ReadBundleFile will give for it.
struct WrittenBundle {
    bool known = false;      // the file was written and its records are the ones below
    String path;             // the bundle file
    StringArray pages;       // each page as read back
    StringArray upperNames;  // each name as read back (cut at its first blank), upper-cased
    bool listKnown = false;  // the item list file was written and reads back as listLines
    String listPath;
    StringArray listLines;
};

// Name of the store index inside the PowerShell folder.
extern const char16_t kStoreIndexFileName[];

// Writes the bundle file and the item list file of importer.m_SourceFile (title + ".html",
// title + ".index" in importer.m_PowerShellFolder), stores both names in the importer and
// enters the bundle in the store index (its old number when the title is known, else the
// lowest free one).
//
// When the bundle file exists already, its records whose names are in `skippedNames` (items
// the walk skipped as already imported) and not among the converted names are kept, byte
// for byte, with their item list lines: they come first, in their stored order, followed by
// the converted items. When nothing was converted and every stored record is kept, the two
// files are left as they are.
//
// False when a file cannot be opened (the store index is then untouched), a write to the
// bundle or the item list file fails, or the store index cannot be written; `failedFile`,
// when given and empty, then gets the path of the first file that failed.
//
// With `written`, the writer also tells the records of the bundle file it wrote as
// ReadBundleFile will read them back, when it can tell them exactly (written->known). The
// importer's pages may be moved into it.
bool WriteCommandBundle(CHelpImporter& importer, const StringArray& skippedNames,
                        WrittenBundle* written = nullptr, String* failedFile = nullptr);

// Writes each about page (importer.m_AboutPages[i]) to importer.m_PowerShellFolder /
// importer.m_AboutFileNames[i] as UTF-16LE with mark; pages that cannot be created are
// skipped (`failedFile`, when given and empty, gets the first of them). Always true.
bool WriteAboutPages(const CHelpImporter& importer, String* failedFile = nullptr);

// ---- reading --------------------------------------------------------------------------

// One record of a bundle file as it reads back: the name from the ITEM marker (cut at its
// first blank) and the page, each of its lines followed by LF (so one LF more than was
// written).
struct BundleRecord {
    String name;
    String page;
};

// A buffer that ReadBundleFile reuses from one file to the next.
struct BundleReadBuffer {
    std::unique_ptr<char16_t[]> units;
    std::size_t capacity = 0;
};

// The bundle file names of the store index, IDMAP 1, 2, 3 ... up to the first empty value.
StringArray ReadStoreIndex(const String& storeIndexPath);

// The records of a bundle file, read with the text file reader's line rules (CR, LF and
// CR LF end lines; a record cut by the end of the file keeps the lines read so far). UTF-16
// files with a byte order mark are decoded in one piece; others go through the line reader.
// False, with no records, when the file cannot be opened.
bool ReadBundleFile(const String& path, std::vector<BundleRecord>& records,
                    BundleReadBuffer* buffer = nullptr);
// The same rules over decoded text (the file's text after its byte order mark).
void ParseBundleText(const char16_t* text, std::size_t size, std::vector<BundleRecord>& records);
// The reference form: the same records gathered line by line through CTextFileRead. Slower;
// kept to check the fast reader against.
bool ReadBundleFileByLines(const String& path, std::vector<BundleRecord>& records);

// The lines of an item list file as the text-mode stream gives them, empty lines included.
// False, with no names, when the file cannot be opened.
bool ReadItemListFile(const String& path, StringArray& names);

}  // namespace pshelp
