// library_module.h: the module that holds the library's code and resources (the DLL when a
// host loaded it, the program itself when the engine is linked in statically).
#pragma once

#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace win32 {

HMODULE LibraryModule();

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
