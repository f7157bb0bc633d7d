// case_paths.h: names that differ only in case name one file, as on Windows.
//
// Every call first uses the path as written; only when that finds nothing (the path or one
// of its folders does not exist) is each missing component looked up without regard to
// case, reading its folder once. So a lookup that hits costs nothing more.
//
//   struct stat st;
//   const bool found = posix::WithCaseResolved(OsPath(path), [&](const std::string& p) {
//       return ::stat(p.c_str(), &st) == 0;
//   });
#pragma once

#include <errno.h>

#include <string>

namespace pshelp {
namespace platform {
namespace posix {

// The path with each component that does not exist as written replaced by the entry of its
// folder that equals it without regard to case (text::CompareNoCase, as the directory
// listing orders names): the first in listing order when several do. From the first
// component that has no such entry on, the path stays as written, so a new file keeps the
// case it was given. "" stays "".
std::string ResolveCase(const std::string& osPath);

// True when a call that failed with `error` found no file at the path as written.
inline bool IsNotFound(int error) { return error == ENOENT || error == ENOTDIR; }

// call(osPath); when that fails because nothing is at the path as written, call(resolved)
// with the path resolved without regard to case, if that is another path. errno is the one
// of the last call made.
template <typename Call>
bool WithCaseResolved(const std::string& osPath, Call call) {
    if (call(osPath)) return true;
    if (!IsNotFound(errno)) return false;
    const int error = errno;
    const std::string resolved = ResolveCase(osPath);
    if (resolved == osPath) {
        errno = error;
        return false;
    }
    return call(resolved);
}

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
