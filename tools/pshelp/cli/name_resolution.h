// name_resolution.h: what a reader means by a name typed to `pshelp show`: an about topic
// (with or without about_, or the beginning of its name), a command, provider, alias or
// VBScript topic, a module, a manual, e-book, quick guide or video, a chapter or bookmark
// (with or without its manual or category), or a bookmark category; and for a name that
// means nothing, the close names.
//
//   Found found = Resolve(manager, "arrays");   // kPage: the page of about_Arrays
//   if (found.what == Found::kNone) Message("did you mean: " + CloseNamesHint(manager, typed));
#pragma once

#include <string>
#include <vector>

#include "listing.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

struct Found {
    enum What {
        kNone,     // nothing of that name
        kPage,     // content: a page (or a topic's text)
        kAddress,  // content: the path or URL of a document, chapter, bookmark or video
        kModule,   // content: the module map as text
        kSeveral,  // several: the items the name fits, none of them exactly
        kListing,  // several: the bookmarks of a category
    } what = kNone;
    pshelp::String content;           // the engine's result (page, topic text, path or URL)
    std::string title;                // the name as the catalog spells it
    std::vector<ListingRow> several;  // the candidates when the name is not one item
    std::string alsoAbout;            // kPage of an item: the about topic of the same name, if any
};

// The item `typed` means, tried in the order above; the first kind that has it wins.
Found Resolve(pshelp::CPowerShellHelpManager& manager, const std::string& typed);

// True when the catalog holds no command, provider or about topic: nothing was imported.
bool CatalogIsEmpty(pshelp::CPowerShellHelpManager& manager);
// What to tell the reader then.
inline constexpr char kImportFirst[] =
    "the catalog is empty; import help first ('pshelp import-tree FOLDER')";

// The names close to `typed` that the engine suggests, separated by ", "; "" when none is.
std::string CloseNamesHint(pshelp::CPowerShellHelpManager& manager, const std::string& typed);

}  // namespace cli
