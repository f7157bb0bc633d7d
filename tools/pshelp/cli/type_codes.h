// type_codes.h: the item type codes by name, so that `pshelp get about about_X` and
// `pshelp get 1 about_X` mean the same; the kinds of lookup hits by name.
#pragma once

#include <string>

#include "pshelp/HelpLookup.h"
#include "pshelp/types.h"

namespace cli {

struct TypeCodeName {
    pshelp::ItemType code;
    const char* name;
    const char* kind;  // what the code names, for the help text
};

// The named codes, in the order `pshelp get --help` lists them.
extern const TypeCodeName kTypeCodeNames[];
extern const std::size_t kTypeCodeNameCount;

// Parses a type given by number (any int) or by name (case-insensitive). False when it is
// neither.
bool ParseTypeCode(const std::string& text, int& code);

// The engine's integer form of a code.
inline int TypeCode(pshelp::ItemType type) { return static_cast<int>(type); }

// True for the codes GetHelp answers: the named ones but those only notes use.
bool TypeHasContent(int code);

// True for the codes that have notes.
bool TypeHasNotes(int code);

// The name of a code, or its number when it has none.
std::string TypeCodeLabel(int code);

// The type table for the help texts, one line per name ("  about  1  about topic ..."); the
// codes that only notes use (8, 101) when `includeNoteCodes`.
std::string TypeCodeTable(bool includeNoteCodes);

// The kind of a lookup hit as a reader says it: command, provider, about, vbscript, chapter.
const char* LookupKindName(pshelp::LookupKind kind);

}  // namespace cli
