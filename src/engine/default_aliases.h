// default_aliases.h: PowerShell's own default aliases ("gci Get-ChildItem", one per line, UTF-8),
// built into the library from resources/DefaultAliases.table, so that the core commands'
// aliases work without PowerShell.
#pragma once

namespace pshelp {

const char* DefaultAliasText();

}  // namespace pshelp
