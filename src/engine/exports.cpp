// exports.cpp: the four C functions and their shared manager (not yet built).
#include "pshelp/HelpExports.h"

namespace {
const HelpChar kEmpty[] = {0};
}  // namespace

extern "C" {
PSHELP_API void Help_Initialize(void) {}
PSHELP_API void Help_Release(void) {}
PSHELP_API const HelpChar* Help_GetAboutItems(void) { return kEmpty; }
PSHELP_API const HelpChar* Help_GetHelp(int, const HelpChar*) { return kEmpty; }
}
