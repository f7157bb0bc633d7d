// HelpExports.h: the plain C functions for hosts that do not use the manager class, and the
// library's version. The four help functions share one manager per process. Returned text
// belongs to the library and stays valid until the next call of the same function.
#pragma once

#include "pshelp/export.h"
#include "pshelp/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Creates the shared manager and loads its catalog.
PSHELP_API void Help_Initialize(void);
// Destroys the shared manager; the returned texts keep their last values.
PSHELP_API void Help_Release(void);
// The about topic display strings, each followed by a line feed ("" when there are none).
PSHELP_API const HelpChar* Help_GetAboutItems(void);
// The content of an item by type code and name: HTML, text, a path, a URL, or "".
PSHELP_API const HelpChar* Help_GetHelp(int type, const HelpChar* name);

// The library's version, "MAJOR.MINOR.PATCH"; a constant text, callable at any time.
PSHELP_API const char* Help_GetVersion(void);

#ifdef __cplusplus
}
#endif
