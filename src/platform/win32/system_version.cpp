// system_version.cpp: asking ntdll for the version of Windows.
#include "platform/win32/system_version.h"

namespace pshelp {
namespace platform {
namespace win32 {

bool SystemVersion(RTL_OSVERSIONINFOW& info) {
    using GetVersionCall = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const FARPROC found = ntdll != nullptr ? ::GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
    if (found == nullptr) return false;
    info = RTL_OSVERSIONINFOW{};
    info.dwOSVersionInfoSize = sizeof info;
    return reinterpret_cast<GetVersionCall>(reinterpret_cast<void (*)()>(found))(&info) == 0;
}

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
