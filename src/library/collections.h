// collections.h: the library collections below the content root: manuals and their
// chapters, e-books, quick guides, videos, bookmark categories and bookmarks, and the
// VBScript topics. Nothing is kept: every call lists the folder or reads the list file anew.
//
//   StringArray manuals;
//   ListManuals(root, manuals);  // the titles of <root>/Manuals/*.chapters
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// Each appends to `items` the titles (file names without folder and last extension) of the
// files of its kind, in the order the folder listing gives them, and returns its size:
// Manuals/*.chapters, E-Books/*.pdf, Quick Guides/*.pdf, Videos/*.url and
// Shortcuts/category/*.url.
int ListManuals(const String& root, StringArray& items);
int ListEBooks(const String& root, StringArray& items);
int ListQuickGuides(const String& root, StringArray& items);
int ListVideos(const String& root, StringArray& items);
int ListBookmarks(const String& root, const String& category, StringArray& items);
// Appends the name of each folder in Shortcuts and returns the size of `items`.
int ListBookmarkCategories(const String& root, StringArray& items);

// Empties `items`, then fills it with the non-empty lines of Manuals/manual.chapters.
int ListChapters(const String& root, const String& manual, StringArray& items);
// Appends the title of each entry of the VBScript index (VBScript/PSHelp.idx: the part of a
// line before "@@#@@"; lines without it are left out) and returns the size of `items`.
int ListVBScriptItems(const String& root, StringArray& items);

}  // namespace pshelp
