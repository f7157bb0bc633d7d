// profile.cpp: reading and writing profile (INI) files with the semantics of the Windows
// profile functions (see profile_text.h for the format), the same on every platform; the
// backend gives file stamps and the replacement of a file (profile_files.h).
//
// Writes go to a temporary file in the same folder that is then renamed over the original,
// so a crash never leaves a half-written file. Like the Windows profile functions, a few
// recently used files are kept parsed in memory. A cached file is used while its identity,
// size and times are unchanged; when it changed too recently for its times to tell (file
// times advance in coarse steps), its bytes are read again and compared, so a change by any
// writer is seen. A file this process itself has just replaced is the exception: its bytes
// are known, the new file gets the precise time of the write as its modification time, and
// the stamp taken right after the rename belongs to it (the file is the one written), so
// that copy is used while the stamp holds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "platform/process_state.h"
#include "platform/profile_files.h"
#include "platform/profile_text.h"
#include "text/char_class.h"

namespace pshelp {
namespace platform {

namespace {

using profile::KeyLocation;
using profile::ProfileText;

constexpr std::size_t kValueLimit = 259;
constexpr std::size_t kCachedFiles = 4;
// The most bytes of a profile file that are read: the largest in use, a store index with two
// short lines per bundle, stays far below it. A larger file, or one that is no regular file,
// reads as one that cannot be read.
constexpr std::uint64_t kProfileMaxBytes = 64u << 20;

// File times advance in steps of up to this much: a file changed less than this before it
// was read may change again with the same times.
constexpr std::int64_t kTimeStepNs = 1000000000;

// The time now in nanoseconds since 1970, as file stamps give times.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct CachedProfile {
    String path;  // NativePath of the file's path
    FileStamp stamp;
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

// Whether the cached entry still shows the file with this stamp without reading it.
bool Settled(const CachedProfile& entry, const FileStamp& stamp) {
    if (entry.stamp != stamp) return false;
    if (entry.ownWrite) return true;
    const std::int64_t changed = std::max(stamp.changedNs, stamp.writtenNs);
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
CachedProfile* Load(String& path, bool& exists) {
    std::list<CachedProfile>& cache = Cache();
    FileStamp stamp;
    bool folder = false;
    exists = profile::FindProfileFile(path, stamp, folder);
    auto entry = cache.begin();
    while (entry != cache.end() && entry->path != path) ++entry;
    if (!exists || folder) {
        if (entry != cache.end()) cache.erase(entry);
        return nullptr;
    }
    if (entry != cache.end() && Settled(*entry, stamp)) {
        cache.splice(cache.begin(), cache, entry);
        return &cache.front();
    }
    // The time is taken before reading: a change during the read shows at the next call.
    const std::int64_t readNs = NowNs();
    std::string bytes;
    if (!ReadRegularFileBytes(path, bytes, kProfileMaxBytes)) {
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
void Remember(const String& path, const FileStamp* written, std::int64_t writtenNs,
              std::string&& bytes, ProfileText&& text) {
    std::list<CachedProfile>& cache = Cache();
    for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
        if (entry->path == path) {
            cache.erase(entry);
            break;
        }
    }
    FileStamp stamp;
    if (written) {
        stamp = *written;
    } else {
        String found = path;
        bool folder;
        if (!profile::FindProfileFile(found, stamp, folder) || found != path) return;
    }
    Push(CachedProfile{path, stamp, writtenNs, written != nullptr, std::move(bytes),
                       std::move(text), false, profile::ValueIndex()});
}

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

// Writes the changed text and remembers it.
bool Store(const String& path, ProfileText&& text) {
    const std::int64_t writtenNs = NowNs();
    std::string bytes = profile::EncodeProfile(text);
    FileStamp written;
    bool ownStamp;
    if (!profile::ReplaceProfileFile(path, bytes, written, ownStamp)) return false;
    Remember(path, ownStamp ? &written : nullptr, writtenNs, std::move(bytes), std::move(text));
    return true;
}

}  // namespace

namespace {

// The value index of the file as it is now, or null. The caller holds Profiles().lock.
const profile::ValueIndex* LoadValues(const String& file) {
    bool exists;
    String path = NativePath(file);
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
    // A NUL would cut the path short at the operating system, which would write another file.
    if (file.empty() || file.find(u'\0') != String::npos) return false;
    String path = NativePath(file);
    std::lock_guard<std::mutex> guard(Profiles().lock);
    bool exists;
    const CachedProfile* cached = Load(path, exists);
    if (exists && !cached) {  // there, but unreadable: it is not replaced
        FileStamp stamp;
        const bool odd =
            !IsRegularFile(file) || (GetFileStamp(file, stamp) && stamp.size > kProfileMaxBytes);
        SetLastFileFailure(IsDirectory(file) ? FileFailure::FolderInTheWay
                           : odd             ? FileFailure::Other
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
    String path = NativePath(file);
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
