// processors.cpp: how many processors the process may run on.
#include <sched.h>

#include <thread>

#include "platform/platform.h"

namespace pshelp {
namespace platform {

unsigned AvailableProcessors() {
#if defined(CPU_COUNT)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace platform
}  // namespace pshelp
