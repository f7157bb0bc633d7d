// profile.cpp: reading and writing profile (INI) files with the semantics of the Windows
// profile functions (see profile_text.h for the format).
//
// Writes go to a temporary file in the same folder that is then renamed over the original,
// so a crash never leaves a half-written file. Like the Windows profile functions, a few
// recently used files are kept parsed in memory. A cached file is used while its identity,
// size and times are unchanged; when it changed too recently for its times to tell (file
// times advance in coarse steps), its bytes are read again and compared, so a change by any
// writer is seen. A file this process itself has just replaced is the exception: its bytes
// are known, the new file gets the precise time of the write as its modification time, and
// the stamp taken right after the rename belongs to it (the inode is the one written), so
// that copy is used while the stamp holds.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "platform/posix/case_paths.h"
#include "platform/posix/file_failure.h"
#include "platform/posix/os_path.h"
#include "platform/process_state.h"
#include "platform/profile_text.h"
#include "text/char_class.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {

namespace {

using profile::KeyLocation;
using profile::ProfileText;

constexpr std::size_t kValueLimit = 259;
constexpr std::size_t kCachedFiles = 4;

// What tells one version of a file from another.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec written {};
    struct timespec changed {};

    explicit Stamp(const struct stat& st)
        : device(st.st_dev),
          inode(st.st_ino),
          size(st.st_size),
          written(st.st_mtim),
          changed(st.st_ctim) {}
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               written.tv_sec == o.written.tv_sec && written.tv_nsec == o.written.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// File times advance in steps of up to this much: a file changed less than this before it
// was read may change again with the same times.
constexpr std::int64_t kTimeStepNs = 1000000000;

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t NowNs() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

struct CachedProfile {
    std::string path;  // as given to the operating system
    Stamp stamp;
    std::int64_t readNs = 0;  // when the bytes were read (or written)
    bool ownWrite = false;    // the stamp was taken from the file this process wrote
    std::string bytes;        // the file's bytes at that time
    ProfileText profile;
    bool indexed = false;
    profile::ValueIndex values;
};

// The recently used files, most recent first. Every use of them holds `lock`.
struct ProfileCache final : ProcessCache {
    std::mutex lock;
    std::list<CachedProfile> files;
    void Reset() override {
        std::lock_guard<std::mutex> guard(lock);
        files.clear();
    }
};

ProfileCache& Profiles() { return ProcessCacheOf<ProfileCache>(); }
std::list<CachedProfile>& Cache() { return Profiles().files; }

bool ReadBytes(const std::string& path, std::string& bytes) {
    return ReadFileBytes(text::Utf8ToUtf16(path), bytes);
}

// Whether the cached entry still shows the file with this stamp without reading it.
bool Settled(const CachedProfile& entry, const Stamp& stamp) {
    if (!(entry.stamp == stamp)) return false;
    if (entry.ownWrite) return true;
    const std::int64_t changed = std::max(Nanoseconds(stamp.changed), Nanoseconds(stamp.written));
    return changed + kTimeStepNs < entry.readNs;
}

void Push(CachedProfile&& entry) {
    std::list<CachedProfile>& cache = Cache();
    cache.push_front(std::move(entry));
    if (cache.size() > kCachedFiles) cache.pop_back();
}

// The current text of the file, from the cache or read anew, moved to the cache's front.
// nullptr when the file does not exist or cannot be read (`exists` tells which).
// The caller holds Profiles().lock.
// A file that exists only in another case is that file: `path` then becomes its path.
CachedProfile* Load(std::string& path, bool& exists) {
    std::list<CachedProfile>& cache = Cache();
    struct stat st;
    exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && posix::IsNotFound(errno)) {
        std::string resolved = posix::ResolveCase(path);
        if (resolved != path && ::stat(resolved.c_str(), &st) == 0) {
            path = std::move(resolved);
            exists = true;
        }
    }
    auto entry = cache.begin();
    while (entry != cache.end() && entry->path != path) ++entry;
    if (!exists || S_ISDIR(st.st_mode)) {
        if (entry != cache.end()) cache.erase(entry);
        return nullptr;
    }
    const Stamp stamp(st);
    if (entry != cache.end() && Settled(*entry, stamp)) {
        cache.splice(cache.begin(), cache, entry);
        return &cache.front();
    }
    // The time is taken before reading: a change during the read shows at the next call.
    const std::int64_t readNs = NowNs();
    std::string bytes;
    if (!ReadBytes(path, bytes)) {
        if (entry != cache.end()) cache.erase(entry);
        return nullptr;
    }
    if (entry != cache.end() && entry->bytes == bytes) {
        // Unchanged: keep the parsed text.
        entry->stamp = stamp;
        entry->readNs = readNs;
        entry->ownWrite = false;
        cache.splice(cache.begin(), cache, entry);
        return &cache.front();
    }
    if (entry != cache.end()) cache.erase(entry);
    CachedProfile fresh{
        path, stamp, readNs, false, std::move(bytes), ProfileText(), false, profile::ValueIndex()};
    profile::DecodeProfile(fresh.bytes, fresh.profile);
    Push(std::move(fresh));
    return &cache.front();
}

// Records the text just written to the file at path. `written` is the stamp of the new
// file taken right after the rename, or null when it could not be told apart.
void Remember(const std::string& path, const struct stat* written, std::int64_t writtenNs,
              std::string&& bytes, ProfileText&& text) {
    std::list<CachedProfile>& cache = Cache();
    for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
        if (entry->path == path) {
            cache.erase(entry);
            break;
        }
    }
    struct stat st;
    if (written) {
        st = *written;
    } else if (::stat(path.c_str(), &st) != 0) {
        return;
    }
    Push(CachedProfile{path, Stamp(st), writtenNs, written != nullptr, std::move(bytes),
                       std::move(text), false, profile::ValueIndex()});
}

// Writes the bytes to a temporary file beside `target` and renames it over the target,
// keeping the target's permission bits. A symbolic link at target is replaced itself, never
// the file it points to. `written` is set (and `ownStamp` true) when the file
// at target right after the rename is the one written: same device, inode, size and the
// exact modification time given to it (a file system that cannot hold that time gives no
// own stamp).
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes,
                           struct stat& written, bool& ownStamp) {
    ownStamp = false;
    struct stat existing;
    const bool exists = ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + text::Utf16ToUtf8(TemporaryFileName(posix::FromOs(name)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        posix::NoteErrno(errno);
        return false;
    }
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            posix::NoteErrno(errno);
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The new file's modification time is set to the precise time now. The file system
    // stamps a later write by anyone with its own (coarser or later) time, so the stamp
    // taken below tells this version from any other, even within one clock step.
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[0] = times[1];
    struct stat temporary;
    const bool known = ok && ::futimens(fd, times) == 0 && ::fstat(fd, &temporary) == 0 &&
                       temporary.st_mtim.tv_sec == times[1].tv_sec &&
                       temporary.st_mtim.tv_nsec == times[1].tv_nsec;
    if (::close(fd) != 0 && ok) {
        posix::NoteErrno(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        posix::NoteErrno(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself may change the file's times, so the stamp is taken after it.
    if (known && ::stat(target.c_str(), &written) == 0 && written.st_dev == temporary.st_dev &&
        written.st_ino == temporary.st_ino && written.st_size == temporary.st_size &&
        written.st_mtim.tv_sec == temporary.st_mtim.tv_sec &&
        written.st_mtim.tv_nsec == temporary.st_mtim.tv_nsec)
        ownStamp = true;
    return true;
}

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

// Writes the changed text and remembers it.
bool Store(const std::string& path, ProfileText&& text) {
    const std::string& target = path;
    const std::int64_t writtenNs = NowNs();
    std::string bytes = profile::EncodeProfile(text);
    struct stat written;
    bool ownStamp;
    if (!ReplaceFileAtomically(target, bytes, written, ownStamp)) return false;
    Remember(path, ownStamp ? &written : nullptr, writtenNs, std::move(bytes), std::move(text));
    return true;
}

}  // namespace

namespace {

// The value index of the file as it is now, or null. The caller holds Profiles().lock.
const profile::ValueIndex* LoadValues(const String& file) {
    bool exists;
    std::string path = posix::OsPath(file);
    CachedProfile* cached = Load(path, exists);
    if (!cached) return nullptr;
    if (!cached->indexed) {
        profile::IndexValues(cached->profile.text, cached->values);
        cached->indexed = true;
    }
    return &cached->values;
}

// The default comes back without trailing blanks and cut like a value.
String DefaultValue(const String& defaultValue) {
    std::size_t end = defaultValue.size();
    while (end > 0 && text::IsProfileBlank(defaultValue[end - 1])) --end;
    return defaultValue.substr(0, std::min(end, kValueLimit));
}

}  // namespace

String ReadProfileString(const String& section, const String& key, const String& defaultValue,
                         const String& file) {
    {
        std::lock_guard<std::mutex> guard(Profiles().lock);
        if (const profile::ValueIndex* values = LoadValues(file)) {
            auto found = values->find(profile::IndexKey(section, key));
            if (found != values->end()) return found->second;
        }
    }
    return DefaultValue(defaultValue);
}

StringArray ReadProfileStrings(const String& section, const StringArray& keys,
                               const String& defaultValue, const String& file) {
    const String absent = DefaultValue(defaultValue);
    StringArray result;
    result.reserve(keys.size());
    std::lock_guard<std::mutex> guard(Profiles().lock);
    const profile::ValueIndex* values = LoadValues(file);
    for (const String& key : keys) {
        if (values) {
            auto found = values->find(profile::IndexKey(section, key));
            if (found != values->end()) {
                result.push_back(found->second);
                continue;
            }
        }
        result.push_back(absent);
    }
    return result;
}

int ReadProfileInt(const String& section, const String& key, int defaultValue, const String& file) {
    const String value = ReadProfileString(section, key, String(), file);
    if (value.empty()) return defaultValue;
    std::size_t i = 0;
    while (i < value.size() && text::IsProfileBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
    // Unsigned arithmetic wraps on overflow as the Windows conversion does.
    std::uint32_t number = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        number = number * 10u + static_cast<std::uint32_t>(value[i] - u'0');
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

namespace {

// Sets the key in the text as WriteProfileValue does; false when the value was there already.
bool SetValue(ProfileText& profile, const String& section, const String& key, const String& value) {
    String& text = profile.text;
    const KeyLocation where = profile::LocateKey(text, section, key);
    if (where.keyFound) {
        if (where.valueEnd - where.valueBegin == value.size() &&
            text.compare(where.valueBegin, value.size(), value) == 0)
            return false;  // unchanged
        // The key keeps its spelling; the rest of the line is rewritten.
        std::size_t lineEnd = where.lineNext;
        while (lineEnd > where.lineBegin &&
               (text[lineEnd - 1] == u'\r' || text[lineEnd - 1] == u'\n'))
            --lineEnd;
        const String line =
            text.substr(where.keyBegin, where.keyEnd - where.keyBegin) + u"=" + value;
        text.replace(where.lineBegin, lineEnd - where.lineBegin, line);
    } else if (where.sectionFound) {
        String insert;
        if (!where.sectionInsertHasEnd) insert += profile.lineEnd;
        insert += key + u"=" + value + profile.lineEnd;
        text.insert(where.sectionInsert, insert);
    } else {
        if (!text.empty() && text.back() != u'\n' && text.back() != u'\r') text += profile.lineEnd;
        text += u"[" + section + u"]" + profile.lineEnd + key + u"=" + value + profile.lineEnd;
    }
    return true;
}

}  // namespace

bool WriteProfileValue(const String& section, const String& key, const String& value,
                       const String& file) {
    return WriteProfileValues({ProfileEntry{section, key, value}}, file);
}

bool WriteProfileValues(const std::vector<ProfileEntry>& entries, const String& file) {
    // A line break would split the entry into lines of its own and corrupt the file.
    bool refused = false;
    for (const ProfileEntry& entry : entries) {
        if (HasLineBreak(entry.section) || HasLineBreak(entry.key) || HasLineBreak(entry.value))
            refused = true;
    }
    if (refused && entries.size() == 1) return false;
    std::string path = posix::OsPath(file);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> guard(Profiles().lock);
    bool exists;
    const CachedProfile* cached = Load(path, exists);
    if (exists && !cached) {  // there, but unreadable
        SetLastFileFailure(IsDirectory(file) ? FileFailure::FolderInTheWay
                                             : FileFailure::Permission);
        return false;
    }
    ProfileText profile = cached ? cached->profile : ProfileText();
    bool changed = false;
    for (const ProfileEntry& entry : entries) {
        if (HasLineBreak(entry.section) || HasLineBreak(entry.key) || HasLineBreak(entry.value))
            continue;
        if (SetValue(profile, entry.section, entry.key, entry.value)) changed = true;
    }
    if (changed && !Store(path, std::move(profile))) return false;
    return !refused;
}

bool DeleteProfileKey(const String& section, const String& key, const String& file) {
    std::string path = posix::OsPath(file);
    std::lock_guard<std::mutex> guard(Profiles().lock);
    bool exists;
    const CachedProfile* cached = Load(path, exists);
    if (!cached) return !exists;
    const KeyLocation where = profile::LocateKey(cached->profile.text, section, key);
    if (!where.keyFound) return true;
    ProfileText profile = cached->profile;
    profile.text.erase(where.lineBegin, where.lineNext - where.lineBegin);
    return Store(path, std::move(profile));
}

}  // namespace platform
}  // namespace pshelp
