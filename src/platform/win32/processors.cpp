// processors.cpp: how many processors the process may run on.
#include <thread>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

unsigned AvailableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace platform
}  // namespace pshelp
