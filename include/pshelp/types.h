// types.h: the text types of the engine (all text inside is UTF-16) and the item type codes.
//
//   String name = u"Get-ChildItem";
//   StringArray names{name};
//   String page = manager.GetHelp(static_cast<int>(ItemType::Command), name);
#pragma once

#ifdef __cplusplus
#include <string>
#include <vector>

namespace pshelp {

// Wide text: UTF-16 code units.
using String = std::u16string;
// An ordered array of wide strings, filled by the list getters.
using StringArray = std::vector<String>;

// The item type codes that GetHelp, GetNotes and SetNotes take and that GetSearchResultType
// returns. Those methods keep int (hosts pass integers); a code without a name here finds
// nothing.
enum class ItemType : int {
    About = 1,       // about topic: about_Name, or the name without about_
    Command = 2,     // command or provider page (also the type of a page hit)
    VBScript = 3,    // VBScript topic: the text of its page
    Item = 4,        // command, provider or alias
    EBook = 5,       // e-book: the path of its PDF
    QuickGuide = 6,  // quick guide: the path of its PDF
    Bookmark = 7,    // bookmark, as CATEGORY\NAME: its URL
    File = 8,        // notes only: the name is the path of a file
    Alias = 10,      // alias, command or about topic (an alias gives its command's page)
    Manual = 11,     // manual: the path of the whole document
    Chapter = 12,    // manual chapter, as MANUAL\CHAPTER: the path of its page
    Video = 14,      // video: its URL
    Any = 100,       // anything with a page: item, alias or VBScript topic
    Path = 101,      // notes only: the name is a path
};

}  // namespace pshelp
#endif  // __cplusplus

// The character type of the C exports: wchar_t on Windows (UTF-16 there), char16_t elsewhere.
// C hosts include this header too, so the C part names its types through the C headers.
#if defined(_WIN32)
#ifndef __cplusplus
#include <stddef.h>
#endif
typedef wchar_t HelpChar;
#else
#ifndef __cplusplus
#include <uchar.h>
#endif
typedef char16_t HelpChar;
#endif
