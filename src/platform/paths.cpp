// paths.cpp: splitting and joining paths; both '\' and '/' separate on every platform.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

#if defined(_WIN32)
// Paths are handled here purely as text, without asking the file system whether anything exists.
// The splitting functions cut at the last separator of either kind, and PathTitle works on what
// PathFileName returns.
const char16_t kPathSeparator = u'\\';
#else
const char16_t kPathSeparator = u'/';
#endif

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

String JoinPath(const String& a, const String& b) {
    if (a.empty()) return b;
    String joined = a;
    if (!IsPathSeparator(joined.back())) joined += kPathSeparator;
    // One leading separator of b is dropped, so "a" and "/b" join below a, and an absolute b does
    // not replace it. An empty b leaves a with its closing separator.
    if (!b.empty() && IsPathSeparator(b.front()) && IsPathSeparator(joined.back()))
        joined.append(b, 1, String::npos);
    else
        joined += b;
    return joined;
}

bool IsAbsolutePath(const String& path) {
    if (path.empty()) return false;
    if (IsPathSeparator(path[0])) return true;
    // The letter and colon are enough: "C:" and "C:x" count as absolute, "1:x" does not.
    if (path.size() >= 2 && path[1] == u':') {
        const char16_t d = path[0];
        return (d >= u'A' && d <= u'Z') || (d >= u'a' && d <= u'z');
    }
    return false;
}

String NativePath(const String& path) {
    String native = path;
#if defined(_WIN32)
    for (char16_t& c : native)
        if (c == u'/') c = u'\\';
#else
    for (char16_t& c : native)
        if (c == u'\\') c = u'/';
#endif
    return native;
}

namespace {
std::size_t LastSeparator(const String& path) { return path.find_last_of(u"\\/"); }
}  // namespace

String PathFileName(const String& path) {
    const std::size_t pos = LastSeparator(path);
    // A path ending in a separator gives an empty name.
    return pos == String::npos ? path : path.substr(pos + 1);
}

String PathFolder(const String& path) {
    const std::size_t pos = LastSeparator(path);
    // "/x" gives "", the same as a path without a separator.
    return pos == String::npos ? String() : path.substr(0, pos);
}

String PathTitle(const String& path) {
    String name = PathFileName(path);
    const std::size_t dot = name.rfind(u'.');
    // A name whose only dot comes first, such as ".idx", gives an empty title.
    if (dot != String::npos) name.erase(dot);
    return name;
}

String ProgramFileName(const String& name) {
#if defined(_WIN32)
    return name + u".exe";
#else
    return name;
#endif
}

}  // namespace platform
}  // namespace pshelp
