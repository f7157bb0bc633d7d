// case_paths.cpp: resolving path components without regard to case.
#include "platform/posix/case_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/posix/os_path.h"
#include "text/case.h"

namespace pshelp {
namespace platform {
namespace posix {

namespace {

bool IsAscii(const char* name) {
    for (; *name; ++name) {
        if (static_cast<unsigned char>(*name) >= 0x80) return false;
    }
    return true;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAsciiNoCase(const char* a, const std::string& b) {
    std::size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return a[i] == '\0' && i == b.size();
}

// The entry of `folder` equal to `name` without regard to case, first in listing order
// (case-insensitive, then ordinal); false when there is none. Names that are both ASCII are
// compared as they are; others as the listing compares them.
bool FindEntryNoCase(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    const bool asciiName = IsAscii(name.c_str());
    String wanted;
    if (!asciiName) wanted = FromOs(name);
    String best;
    bool have = false;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* entryName = entry->d_name;
        if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0) continue;
        if (IsAscii(entryName)) {
            if (!asciiName) {
                if (text::CompareNoCase(FromOs(entryName), wanted) != 0) continue;
            } else if (!SameAsciiNoCase(entryName, name)) {
                continue;
            }
        } else {
            if (wanted.empty()) wanted = FromOs(name);
            if (text::CompareNoCase(FromOs(entryName), wanted) != 0) continue;
        }
        String wide = FromOs(entryName);
        if (!have || wide < best) {
            best = std::move(wide);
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
    // Most often only the last component is missing: when its folder exists as written, only
    // that folder is read.
    const std::size_t slash = osPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < osPath.size()) {
        struct stat st;
        if (::stat(osPath.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            resolved = osPath.substr(0, slash + 1);
            begin = slash + 1;
        }
    }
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
