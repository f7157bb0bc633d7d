// notes.h: the user's notes, one UTF-16 text file per item, named after the item with
// ".Notes", beside the content of its kind (PowerShell, VBScript, the Notes folder of a
// bookmark category or of the videos) or, for a name that is a path, beside that file.
//
//   WriteNote(root, ItemType::Command, u"Get-Foo", u"", u"text");  // PowerShell/Get-Foo.Notes
//   String note = ReadNote(root, ItemType::Command, u"Get-Foo", u"");
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// The note file of an item of type `type`, or "" when the item can have none.
String NoteFile(const String& root, ItemType type, const String& name, const String& category);

// The note of an item of type `type`, or "" when there is none or the item can have none
// (a code without a note folder, or a name or category that would lead out of its folder).
String ReadNote(const String& root, ItemType type, const String& name, const String& category);

// Stores a note, replacing the old one whole (synced to the disk first). An empty text is
// never stored (an earlier note stays as it was), and no folder is made: where the note's
// folder is missing the note is not stored. False when the note was not stored.
bool WriteNote(const String& root, ItemType type, const String& name, const String& category,
               const String& note);

}  // namespace pshelp
