// item_list.h: the item list file of a bundle (title.index): one item name per line, in the
// order of the bundle's records, written and read through the text-mode stream
// (CStdioTextFile), so its lines end in CR LF and its text is in the ANSI code page.
//
//   String list;
//   AppendItemListLine(list, u"Get-Foo");  // "Get-Foo\n"
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// Appends the item list line of a name as CStdioTextFile::WriteString(name + LF) writes it:
// the text ends at the name's first NUL, LF included.
void AppendItemListLine(String& list, const String& name);

// The lines of an item list file as the text-mode stream gives them, empty lines included.
// False, with no names, when the file cannot be opened.
bool ReadItemListFile(const String& path, StringArray& names);

}  // namespace pshelp
