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

class BundleWriteObserver;

// The converted items of one imported file, as the bundle writer takes them.
struct CommandBundle {
    String folder;      // the PowerShell folder of the store
    String title;       // the bundle's title: its files are title.html and title.index
    StringArray names;  // the items' names, in the order their records are written
    StringArray pages;  // the page of each name (unpaired names or pages are left out)
};

// Writes the bundle file and the item list file of the bundle (title + ".html" and
// title + ".index" in its folder; a title the store index holds in another case keeps the
// stored spelling) and enters the bundle in the store index (its old number when the title
// is known, else the lowest free one).
//
// When the bundle file exists already, its records whose names are not among the converted
// names are kept, byte for byte, with their item list lines: they come first, in their
// stored order, followed by the converted items. So an import only adds or updates pages
// (an earlier file of the same title keeps its other items). When nothing was converted,
// every stored record is kept and the two files are left as they are.
//
// Each file is written whole to a temporary file and renamed over the old one: the bundle
// first, then the item list, then the store index entry, so a reader or a crash finds every
// listed item's page whole. False when a file cannot be written or put in place: the files
// not yet replaced (the store index among them) stay as they were, and `failedFile`, when
// given and empty, gets the path of the first file that failed (platform::LastFileFailure()
// tells why).
//
// With an observer, each record written is reported to it, in file order, and so is the end
// of the write (bundle_cache.h: BundleReadBack hands the catalog cache what the next load
// would read back). Nothing is reported when the files are left as they are or cannot be
// opened.
bool WriteCommandBundle(CommandBundle bundle, BundleWriteObserver* observer = nullptr,
                        String* failedFile = nullptr);

}  // namespace pshelp
