// system_version.h: the version of Windows as the system itself tells it.
#pragma once

#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace win32 {

// RtlGetVersion: the real version (GetVersionExW answers what the program's manifest claims).
// False when it cannot be told.
bool SystemVersion(RTL_OSVERSIONINFOW& info);

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
