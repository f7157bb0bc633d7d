// bundle_writer.h: the command bundle writer: the bundle file (title.html, bundle_format.h
// gives the layout) and the item list file (title.index) of one import, and their entry in
// the store index.
//
//   CommandBundle bundle;
//   bundle.folder = powerShellFolder;
//   bundle.title = u"Sample.dll-Help";
//   bundle.names = {u"Get-Foo"};
//   bundle.pages = {page};
//   if (WriteCommandBundle(std::move(bundle))) manager.Init();
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// The converted items of one imported file, as the bundle writer takes them.
struct CommandBundle {
    String folder;             // the PowerShell folder of the store
    String title;              // the bundle's title: its files are title.html and title.index
    StringArray names;         // the items' names, in the order their records are written
    StringArray pages;         // the page of each name (unpaired names or pages are left out)
    StringArray skippedNames;  // items the walk skipped as already imported
};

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

// Writes the bundle file and the item list file of the bundle (title + ".html" and
// title + ".index" in its folder; a title the store index holds in another case keeps the
// stored spelling) and enters the bundle in the store index (its old number when the title
// is known, else the lowest free one).
//
// When the bundle file exists already, its records whose names are in `skippedNames` and
// not among the converted names are kept, byte for byte, with their item list lines: they
// come first, in their stored order, followed by the converted items. When nothing was
// converted and every stored record is kept, the two files are left as they are.
//
// False when a file cannot be opened (the store index is then untouched), a write to the
// bundle or the item list file fails, or the store index cannot be written.
//
// With `written`, the writer also tells the records of the bundle file it wrote as
// ReadBundleFile will read them back, when it can tell them exactly (written->known).
bool WriteCommandBundle(CommandBundle bundle, WrittenBundle* written = nullptr);

}  // namespace pshelp
