// version.cpp: the library's version, as the build names it.
#include "pshelp/HelpExports.h"

#ifndef PSHELP_LIBRARY_VERSION
#error "the build defines PSHELP_LIBRARY_VERSION for this file"
#endif

extern "C" PSHELP_API const char* Help_GetVersion(void) { return PSHELP_LIBRARY_VERSION; }
