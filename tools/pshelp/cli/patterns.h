// patterns.h: the wildcard patterns of `pshelp list` and `pshelp show`: '*' and '?' over whole
// names, without regard to letter case, as the engine's file masks match.
//
//   if (HasWildcard(typed) && MatchesPattern("Get-LarkItem", typed)) ...;
#pragma once

#include <string>

namespace cli {

// True when the text holds a '*' or a '?'.
bool HasWildcard(const std::string& text);

// Case-insensitive match of a whole name against a pattern of '*' and '?'.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace cli
