// alias_table.h: the alias table (PowerShell/Alias.table) as its lines, and the merges that
// the engine writes into it. One alias per line: the alias, one space, the command; trailing
// white space is ignored. The table keeps its encoding, line ends and final line end when it
// is written again; a new table is UTF-8 without a mark with CR LF line ends and no line end
// after its last line (the catalog takes a final line end for one more, empty, alias).
//
//   AliasTable table;
//   ReadAliasTable(path, table);
//   MergeAliasLines(table, {{u"gci", u"Get-ChildItem"}});
//   WriteAliasTable(path, table);
#pragma once

#include <vector>

#include "pshelp/types.h"
#include "textio/text_file.h"

namespace pshelp {

struct AliasTable {
    StringArray lines;               // every line without its line end
    TextEncoding encoding = Utf8;    // how the file was read, and is written
    String lineEnd = u"\r\n";        // the file's first line end
    bool finalLineEnd = false;       // the last line ends with a line end
};

struct AliasDefinition {
    String alias;
    String command;
};

// What a merge did to the table.
struct AliasMergeCount {
    int added = 0;    // lines appended
    int kept = 0;     // aliases the table held already, left as they were
    int removed = 0;  // lines of the module that are gone (replaced or no longer its own)
};

// Reads the table; a missing file gives an empty table (true). False when the file exists but
// its text cannot be loaded: it must not be written over then.
bool ReadAliasTable(const String& path, AliasTable& table);
// Writes the whole table to a replacement put in place of the old file, synced to the disk
// first with `sync`. False when it cannot be written; the old file then stays as it was.
bool WriteAliasTable(const String& path, const AliasTable& table, bool sync = true);

// The alias and command of a line ("" for a line without both).
AliasDefinition ParseAliasLine(const String& line);

// Appends each definition whose alias the table does not hold yet (without regard to case);
// an alias it holds keeps its line. Definitions without an alias or command are left out.
AliasMergeCount MergeAliasLines(AliasTable& table, const std::vector<AliasDefinition>& aliases);

// A module's aliases: the lines of the aliases the module had (`previous`, its map's
// [Aliases] before this import) that point at `previousCommands` (its commands then) are its
// own: they are removed when the module now defines the alias anew or no longer has it at
// all, so a re-import replaces them; an alias it still lists without a definition keeps its
// line. Then the definitions are merged as MergeAliasLines does. Lines of other modules and
// those the content came with are kept.
AliasMergeCount MergeModuleAliases(AliasTable& table, const StringArray& previous,
                                   const StringArray& previousCommands,
                                   const StringArray& current,
                                   const std::vector<AliasDefinition>& aliases);

}  // namespace pshelp
