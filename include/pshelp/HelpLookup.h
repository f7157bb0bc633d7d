// HelpLookup.h: the ranked lookup over the catalog: the item a reader means first, typos
// forgiven, commands found by their parameters. Search keeps its unranked scope order;
// this is the call for a reader's query.
//
//   pshelp::LookupResult found = manager.Lookup(u"childitem", 20);
//   for (const pshelp::LookupHit& hit : found.hits)
//       show(hit.name, hit.synopsis);   // Get-ChildItem first, then names that hold it
//   // nothing found: found.suggestions holds the nearest names
//
// Order of the hits, from the strongest: the exact name (without regard to case; an about
// topic with or without "about_"), the command of an alias, a name that starts with the
// query, a name one or two edits away (only for a one-word query or one holding a word no
// page has). Below the names, pages holding more of the query's words come first; among
// those holding as many, each word counts by where it was found (a part of a name, "ChildItem"
// in Get-ChildItem, over a parameter name; a word typed with a leading '-' puts the commands
// with that parameter first) and by how much the page is about it (how often it says it,
// the synopsis counting most, then the description, then the rest; how rare the word is;
// how long the page is), then by how many pages link to it. Words of no meaning ("how",
// "the", numbers) are left out unless the query is nothing else; task words ("delete",
// "unzip", "folder") also find PowerShell's words for them, below the words as typed. A
// word of 5 or more characters that no page holds also matches words one edit away (two
// for 9 or more), below exact matches. Ties: shorter name first, then catalog order.
#pragma once

#include <cstddef>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

// What kind of item a hit is; its type code says how GetHelp takes its name.
enum class LookupKind : int {
    Command = 0,   // type 2
    Provider = 1,  // type 2
    About = 2,     // type 1, the name with "about_"
    VBScript = 3,  // type 3
    Chapter = 4,   // type 12, MANUAL\CHAPTER
};

// The strongest field a hit matched in (the lower the value, the stronger).
enum class LookupField : int {
    Name = 0,        // the whole query is the name
    Alias = 1,       // the whole query is an alias of this command
    NamePrefix = 2,  // the name starts with the query
    NamePart = 3,    // a part of the name (split at '-', '_' and case changes)
    Parameter = 4,   // a parameter name
    Synopsis = 5,    // a word of the synopsis
    Text = 6,        // a word of the rest of the page, or found through a task word alone
};

struct LookupHit {
    int type = 0;  // item type code for GetHelp: 1, 2, 3 or 12
    LookupKind kind = LookupKind::Command;
    String name;      // as GetHelp takes it
    String synopsis;  // one line of plain text; may be empty
    LookupField field = LookupField::Text;
    String matched;          // the parameter FindParameter matched; empty otherwise
    bool nearMatch = false;  // found through a word within the edit distance, not as typed
    int score = 0;           // higher is better; only the order it gives is meaningful
};

struct LookupResult {
    std::vector<LookupHit> hits;  // best first, at most the limit asked for
    std::size_t total = 0;        // hits before the limit
    StringArray suggestions;      // the nearest names, when nothing was found
};

}  // namespace pshelp
