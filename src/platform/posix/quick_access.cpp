// quick_access.cpp: entry kinds from the directory entries' own type field (a stat only
// for links and file systems that do not fill it), and reading without locks or size
// queries into a reused buffer.
#include "platform/quick_access.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/directory_stream.h"
#include "platform/posix/os_path.h"

namespace pshelp {
namespace platform {

namespace {

// The attributes of an entry whose type the directory entry does not tell: as
// ListDirectory decides them, a link describes its target and a dangling link is a file.
bool StatKind(int dirFd, const char* name, std::uint32_t& attributes) {
    struct stat info;
    if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    attributes = 0;
    if (S_ISLNK(info.st_mode)) {
        attributes |= kAttributeReparsePoint;
        if (::fstatat(dirFd, name, &info, 0) != 0) return true;
    }
    if (S_ISDIR(info.st_mode)) attributes |= kAttributeDirectory;
    return true;
}

}  // namespace

std::vector<EntryKind> ListEntryKinds(const String& folder) {
    std::vector<EntryKind> entries;
    DIR* dir = posix::OpenDirectoryStream(folder);
    if (!dir) return entries;
    const int fd = ::dirfd(dir);
    while (struct dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        EntryKind entry;
        switch (item->d_type) {
            case DT_DIR:
                entry.attributes = kAttributeDirectory;
                break;
            case DT_LNK:
            case DT_UNKNOWN:
                if (!StatKind(fd, name, entry.attributes)) continue;
                break;
            default:
                break;
        }
        entry.name = posix::FromOs(name);
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

bool ReadFileInto(const String& path, std::string& buffer, std::size_t& size) {
    size = 0;
    int fd = -1;
    const bool opened = posix::WithCaseResolved(posix::OsPath(path), [&fd](const std::string& p) {
        do {
            fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        return fd >= 0;
    });
    if (!opened) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Folders do not open as files; pipes and devices read as empty, never endlessly.
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return !folder;
    }
    // One byte more than the size, so that the end shows in the first read's count.
    const std::size_t wanted = static_cast<std::size_t>(info.st_size) + 1;
    if (buffer.size() < wanted) buffer.resize(wanted < 16384 ? 16384 : wanted);
    for (;;) {
        if (size == buffer.size()) buffer.resize(buffer.size() * 2);
        const ssize_t got = ::read(fd, &buffer[size], buffer.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
        if (size == wanted - 1) break;  // all of it, as the size said: no read to find the end
    }
    ::close(fd);
    return true;
}

}  // namespace platform
}  // namespace pshelp
