// bench_system.h: what the benchmarks need of the operating system, on POSIX and Windows:
// a name part unique to this process, the private data folder the engine's content root
// lies below, paths as UTF-8 text, and a shell command's output thrown away.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>
#include <windows.h>
#include <psapi.h>
#else
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#endif

#include "text/utf8.h"

namespace bench {

inline std::string ProcessId() {
#ifdef _WIN32
    return std::to_string(::_getpid());
#else
    return std::to_string(::getpid());
#endif
}

// A path as UTF-8 (for messages and the engine's UTF-16 paths).
inline std::string PathText(const std::filesystem::path& path) { return path.u8string(); }
inline pshelp::String WidePath(const std::filesystem::path& path) {
    return pshelp::text::Utf8ToUtf16(path.u8string());
}

// Points the engine's data folder at `home` on either system (XDG_DATA_HOME on POSIX,
// PSHELP_COMMON_APPDATA on Windows, in both copies of the environment).
inline void UseDataHome(const std::filesystem::path& home) {
#ifdef _WIN32
    const std::wstring value = home.native();
    ::SetEnvironmentVariableW(L"PSHELP_COMMON_APPDATA", value.c_str());
    ::_wputenv_s(L"PSHELP_COMMON_APPDATA", value.c_str());
#else
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
#endif
}

// The path of the program `name` in the build's bin folder.
inline std::string ProgramPath(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    std::string path = folder + "\\" + name + ".exe";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
#else
    return folder + "/" + name;
#endif
}

// Resident memory of this process in bytes (the working set on Windows); 0 when unknown.
inline std::size_t ResidentBytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return counters.WorkingSetSize;
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

// What a shell command line ends with to throw away its output and errors.
#ifdef _WIN32
constexpr const char kQuiet[] = " >NUL 2>&1";
#else
constexpr const char kQuiet[] = " >/dev/null 2>&1";
#endif

}  // namespace bench
