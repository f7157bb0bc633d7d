// known_folders.cpp: the common data folder, the fallback content root, the executable's
// folder and the operating system's version.
#include <errno.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

namespace {

// Creates the folder and every missing parent; true when it exists as a folder afterwards.
bool MakeDirectoryTree(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::size_t slash = path.find_last_of('/');
    // Recursion ends at a name without a slash or directly under the root: "/a/b" first makes
    // "/a", whose only slash is at index 0.
    if (slash != std::string::npos && slash > 0) {
        if (!MakeDirectoryTree(path.substr(0, slash))) return false;
    }
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    // Another process may create the folder between the stat and the mkdir; EEXIST then counts as
    // success, but only if a folder is there, not a file.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A lone "/" is kept, so the root never turns into an empty path: "/data//" gives "/data".
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// A relative or empty XDG_DATA_HOME is ignored in favour of HOME. On failure `folder` is left as
// it was.
bool GetCommonAppDataFolder(String& folder) {
    std::string path;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        path = StripTrailingSlashes(xdg);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] == '\0') return false;
        path = StripTrailingSlashes(home);
        // Without this a HOME of "/" would give "//.local/share".
        if (path == "/") path.clear();
        path += "/.local/share";
    }
    if (!MakeDirectoryTree(path)) return false;
    folder = posix::FromOs(path);
    return true;
}

String FallbackContentRoot() { return u"/Quendra/Folioscope/Content"; }

String HostExecutableFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n < 0) return String();
        // readlink cuts a long target silently and adds no NUL, so a result that fills the buffer
        // may be incomplete: 256 bytes read into 256 means another try with 512.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.find_last_of('/');
    if (slash == std::string::npos) return String();
    return posix::FromOs(slash == 0 ? std::string("/") : buffer.substr(0, slash));
}

String OsVersion() {
    struct utsname name;
    if (::uname(&name) != 0) return u"POSIX";
    return posix::FromOs(std::string(name.sysname) + " " + name.release + " " + name.machine);
}

}  // namespace platform
}  // namespace pshelp
