// wildcard.h: matching names against masks of '*' and '?', as the file search does.
//
//   if (text::MatchesMask(entry.name, u"*.htm?")) ...;
#pragma once

#include "pshelp/types.h"

namespace pshelp {
namespace text {

// Case-insensitive wildcard match of a whole name against a mask: '*' matches any run of
// characters, '?' exactly one. As in the Windows file search, a trailing ".*" also matches
// a name without that dot, so "*.*" matches every name and "readme.*" matches "readme".
bool MatchesMask(const String& name, const String& mask);

}  // namespace text
}  // namespace pshelp
