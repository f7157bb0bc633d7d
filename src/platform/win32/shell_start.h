// shell_start.h: how the index tool is started through the shell: which verb, and the one
// argument as its command line gives it back.
#pragma once

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace win32 {

// "runas" (start elevated, the user consents) from major version 6 on; null (the default
// action) before.
const wchar_t* ToolStartVerb(unsigned long majorVersion);
// The argument between double quotes, so that the program's start-up code gives it back
// unchanged: backslashes before a quote and at the end are doubled (a folder given with a
// trailing backslash would otherwise escape the closing quote), a quote becomes \".
String QuotedArgument(const String& argument);
// True when the path names a program the shell starts as a process: a regular file whose
// name ends in ".exe" (any case). Anything else would start the shell's handler for it,
// which does not end with the tool.
bool IsStartableProgram(const String& program);

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
