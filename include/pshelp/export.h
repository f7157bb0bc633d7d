// export.h: the one export macro of the library, for shared builds on every platform.
#pragma once

#if defined(_WIN32)
#if defined(PSHELP_BUILDING)
#define PSHELP_API __declspec(dllexport)
#else
#define PSHELP_API __declspec(dllimport)
#endif
#else
#define PSHELP_API __attribute__((visibility("default")))
#endif
