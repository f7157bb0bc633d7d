// paths.cpp: std::filesystem paths and the engine's UTF-16 paths, on POSIX and Windows.
#include "support/paths.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/platform.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace test_support {

fs::path FsPath(const String& path) {
#ifdef _WIN32
    return fs::path(std::wstring(path.begin(), path.end()));
#else
    return fs::path(text::Utf16ToUtf8(path));
#endif
}

fs::path Utf8ToPath(const std::string& utf8) {
#ifdef _WIN32
    // The text goes through UTF-16 because on Windows a path made from a narrow string is read in
    // the system's code page, not as UTF-8.
    return FsPath(text::Utf8ToUtf16(utf8));
#else
    return fs::path(utf8);
#endif
}

String WidePath(const fs::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    return String(wide.begin(), wide.end());
#else
    // The native bytes are taken to be UTF-8; POSIX itself does not demand that of file names.
    return text::Utf8ToUtf16(path.native());
#endif
}

std::string Utf8Path(const fs::path& path) {
#ifdef _WIN32
    return text::Utf16ToUtf8(WidePath(path));
#else
    return path.native();
#endif
}

String WithNativeSeparators(String path) {
    // The path was taken by value, so the caller's string stays unchanged.
    std::replace(path.begin(), path.end(), u'/', platform::kPathSeparator);
    return path;
}

fs::path ThisProgramPath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (n == 0) return fs::path();
        // A path that does not fit is cut and n equals the buffer size, so only a smaller n proves
        // it whole. A path of 300 characters fills the first 260, then fits once the buffer
        // doubles to 520.
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    // The link in /proc names the running program on Linux. With the error argument a failed read
    // gives an empty path and does not throw, like the failure case on Windows.
    return fs::read_symlink("/proc/self/exe", error);
#endif
}

std::string ProgramFileName(const std::string& name) {
#ifdef _WIN32
    return name + ".exe";
#else
    return name;
#endif
}

}  // namespace test_support
}  // namespace pshelp
