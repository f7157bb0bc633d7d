// process_state.h: the caches this process shares among all its managers, owned by one object.
//
//   struct Snapshots final : platform::ProcessCache {
//       std::mutex lock;
//       std::unordered_map<String, Snapshot> byPath;
//       void Reset() override { std::lock_guard<std::mutex> guard(lock); byPath.clear(); }
//   };
//   Snapshots& snapshots = platform::ProcessCacheOf<Snapshots>();
//
// Some state describes the files and code pages of the process rather than one manager, so
// every manager sees it: the parsed profile files and the code page converters (platform),
// the store index snapshots and the count of store writes (engine). Each kind is a
// ProcessCache, made on first use and owned from then on by the process state, a single
// object below every layer that keeps such a cache.
//
// Lifetime: the process state is made by the first ProcessCacheOf and freed with every
// cache in it when the process exits, by an exit handler registered at that first use, so
// leak checkers find nothing left. Exit handlers and the destructors of static objects run
// in the reverse order of their registration and construction: a static object made before
// that first use is destroyed after the state is freed. Should its destructor use a cache,
// it finds no state and makes a new one, which the exit handler that use registers frees in
// turn (the C library runs handlers registered while the process exits). No cache is used
// after it was freed, whatever the order. As with any static object, no other thread may be
// inside the engine while the process exits.
//
// Thread safety: ProcessCacheOf and ResetProcessCaches may be called from any thread. Each
// cache guards its own contents with a lock of its own.
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

namespace pshelp {
namespace platform {

// A cache kept for the whole process. Its constructor and destructor must not use other
// process caches; its destructor runs at exit and frees everything it holds.
class ProcessCache {
  public:
    ProcessCache() = default;
    ProcessCache(const ProcessCache&) = delete;
    ProcessCache& operator=(const ProcessCache&) = delete;
    virtual ~ProcessCache() = default;
    // Drops what the cache holds, under the cache's own lock; the cache stays usable and
    // fills again as it is used. A reset may make answers slower, never wrong, so it is safe
    // at any time: what is dropped is made again from the files, and a value that callers
    // keep and compare later never repeats one given out before the reset.
    virtual void Reset() = 0;
};

namespace detail {
// The cache of the given type in the process state, made by `make` on first use.
ProcessCache& FindProcessCache(std::type_index type, std::unique_ptr<ProcessCache> (*make)());
}  // namespace detail

// The process-wide cache of type T (a ProcessCache with a default constructor), made on its
// first use. The reference stays valid until the state is freed at exit; ask for the cache
// each time rather than keeping the reference in a static, so that a use after that finds
// the new state.
template <class T>
T& ProcessCacheOf() {
    static_assert(std::is_base_of<ProcessCache, T>::value, "T must be a ProcessCache");
    ProcessCache& cache = detail::FindProcessCache(
        typeid(T), []() -> std::unique_ptr<ProcessCache> { return std::make_unique<T>(); });
    return static_cast<T&>(cache);
}

// Resets every process-wide cache made so far (see ProcessCache::Reset). For tests, which
// use it to start from empty caches and to check that a cache rebuilds what it dropped.
void ResetProcessCaches();

}  // namespace platform
}  // namespace pshelp
