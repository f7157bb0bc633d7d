// file_stamp.cpp: the stamp that tells one version of a file from another (stat), and
// replacing or deleting a file.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/case_paths.h"
#include "platform/posix/os_path.h"
#include "platform/posix/stat_stamp.h"

namespace pshelp {
namespace platform {

bool GetFileStamp(const String& path, FileStamp& stamp) {
    struct stat st;
    return posix::WithCaseResolved(
               posix::OsPath(path),
               [&st](const std::string& p) { return ::stat(p.c_str(), &st) == 0; }) &&
           posix::StampOfStat(st, stamp);
}

void GetFileStamps(const StringArray& paths, std::vector<FileStamp>& stamps,
                   std::vector<bool>& found) {
    stamps.assign(paths.size(), FileStamp());
    found.assign(paths.size(), false);
    std::string folderPath;  // the folder of the previous file
    bool haveFolder = false;
    int folder = -1;  // its handle, or -1 when it cannot be opened
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string path = posix::OsPath(paths[i]);
        if (path.empty()) continue;
        const std::size_t slash = path.rfind('/');
        // A path too long for stat stays too long here, though its name alone would do.
        const bool named = slash != std::string::npos && slash > 0 && slash + 1 < path.size() &&
                           path.size() < PATH_MAX;
        if (named && !(haveFolder && folderPath.size() == slash &&
                       path.compare(0, slash, folderPath) == 0)) {
            if (folder >= 0) ::close(folder);
            folderPath.assign(path, 0, slash);
            folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            haveFolder = true;
        }
        struct stat st;
        // A folder that cannot be opened (searchable but not readable, say) is walked.
        bool statted = named && folder >= 0
                           ? ::fstatat(folder, path.c_str() + slash + 1, &st, 0) == 0
                           : ::stat(path.c_str(), &st) == 0;
        if (!statted && posix::IsNotFound(errno)) {
            const std::string resolved = posix::ResolveCase(path);
            statted = resolved != path && ::stat(resolved.c_str(), &st) == 0;
        }
        found[i] = statted && posix::StampOfStat(st, stamps[i]);
    }
    if (folder >= 0) ::close(folder);
}

bool ReplaceFileWith(const String& from, const String& to) {
    // A target that exists in another case is the file replaced.
    std::string target = posix::OsPath(to);
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 && posix::IsNotFound(errno)) {
        target = posix::ResolveCase(target);
    }
    return posix::WithCaseResolved(posix::OsPath(from), [&target](const std::string& p) {
        return ::rename(p.c_str(), target.c_str()) == 0;
    });
}

bool DeleteFileAt(const String& path) {
    return posix::WithCaseResolved(posix::OsPath(path),
                                   [](const std::string& p) { return ::unlink(p.c_str()) == 0; });
}

}  // namespace platform
}  // namespace pshelp
