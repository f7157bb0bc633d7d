// process_state.cpp: the one object that owns the process-wide caches, freed at exit.
#include "platform/process_state.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace pshelp {
namespace platform {

namespace {

struct ProcessState {
    // In the order they were made; freed in the reverse order.
    std::vector<std::pair<std::type_index, std::unique_ptr<ProcessCache>>> caches;

    ~ProcessState() {
        while (!caches.empty()) caches.pop_back();
    }
};

// The lock of g_State. It is made in static storage on first use and never destroyed, so
// the constructors and destructors of static objects can take it in any order.
std::mutex& StateLock() {
    alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
    static std::mutex* const lock = new (storage) std::mutex;
    return *lock;
}

ProcessState* g_State = nullptr;  // constant-initialised; guarded by StateLock()

void FreeProcessState() {
    ProcessState* state;
    {
        std::lock_guard<std::mutex> guard(StateLock());
        state = g_State;
        g_State = nullptr;
    }
    delete state;
}

}  // namespace

namespace detail {

ProcessCache& FindProcessCache(std::type_index type, std::unique_ptr<ProcessCache> (*make)()) {
    std::lock_guard<std::mutex> guard(StateLock());
    if (!g_State) {
        g_State = new ProcessState;
        // Should the handler fail to register, the state stays until the process ends; the
        // caches work the same.
        std::atexit(FreeProcessState);
    }
    for (const auto& entry : g_State->caches) {
        if (entry.first == type) return *entry.second;
    }
    g_State->caches.emplace_back(type, make());
    return *g_State->caches.back().second;
}

}  // namespace detail

void ResetProcessCaches() {
    // The caches are reset outside the state's lock: a cache's lock is sometimes held while
    // the state is asked for a cache, so taking them the other way round could deadlock.
    std::vector<ProcessCache*> caches;
    {
        std::lock_guard<std::mutex> guard(StateLock());
        if (!g_State) return;
        for (const auto& entry : g_State->caches) caches.push_back(entry.second.get());
    }
    for (ProcessCache* cache : caches) cache->Reset();
}

}  // namespace platform
}  // namespace pshelp
