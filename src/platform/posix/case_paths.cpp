// case_paths.cpp: resolving path components without regard to case.
#include "platform/posix/case_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/posix/os_path.h"
#include "text/case.h"

namespace pshelp {
namespace platform {
namespace posix {

namespace {

// The entry of `folder` equal to `name` without regard to case, first in listing order
// (case-insensitive, then ordinal); false when there is none.
bool FindEntryNoCase(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    const String wanted = FromOs(name);
    String best;
    bool have = false;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        const String wide = FromOs(entryName);
        if (text::CompareNoCase(wide, wanted) != 0) continue;
        if (!have || wide < best) {
            best = wide;
            found = entryName;
            have = true;
        }
    }
    ::closedir(dir);
    return have;
}

}  // namespace

std::string ResolveCase(const std::string& osPath) {
    std::string resolved;
    bool resolving = true;
    std::size_t begin = 0;
    while (begin <= osPath.size()) {
        std::size_t end = osPath.find('/', begin);
        if (end == std::string::npos) end = osPath.size();
        std::string part = osPath.substr(begin, end - begin);
        if (resolving && !part.empty() && part != "." && part != "..") {
            struct stat st;
            if (::lstat((resolved + part).c_str(), &st) != 0) {
                std::string match;
                if (IsNotFound(errno) &&
                    FindEntryNoCase(resolved.empty() ? std::string(".") : resolved, part, match)) {
                    part = std::move(match);
                } else {
                    resolving = false;
                }
            }
        }
        resolved += part;
        if (end < osPath.size()) resolved += '/';
        begin = end + 1;
    }
    return resolved;
}

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
