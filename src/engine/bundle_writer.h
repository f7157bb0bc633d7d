// bundle_writer.h: the command bundle writer: the bundle file (title.html, bundle_format.h
// gives the layout) and the item list file (title.index) of one import, and their entry in
// the store index.
//
//   importer.m_ItemNames = {u"Get-Foo"};
//   importer.m_ItemPages = {page};
//   if (WriteCommandBundle(importer, {})) manager.Init();
#pragma once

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
// bundle or the item list file fails, or the store index cannot be written.
//
// With `written`, the writer also tells the records of the bundle file it wrote as
// ReadBundleFile will read them back, when it can tell them exactly (written->known). The
// importer's pages may be moved into it.
bool WriteCommandBundle(CHelpImporter& importer, const StringArray& skippedNames,
                        WrittenBundle* written = nullptr);

}  // namespace pshelp
