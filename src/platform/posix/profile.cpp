// profile.cpp: a reader and writer of profile (INI) files with the semantics of the Windows
// profile functions: case-insensitive section and key names, values trimmed of blanks and of
// one pair of matching quotes, replacement in place, appending at the end of a section, and
// the file's own encoding kept. Writes go to a temporary file in the same folder that is then
// renamed over the original, so a crash never leaves a half-written file.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/platform.h"
#include "platform/posix/os_path.h"
#include "platform/utf8_codec.h"

namespace pshelp {
namespace platform {

namespace {

// Values are read into 260-character buffers: 259 characters and the terminator.
constexpr std::size_t kValueLimit = 259;

enum class ProfileEncoding { Utf16Le, Utf16Be, Utf8Mark, Utf8, Cp1252 };

// The decoded text of a profile file and how to write it back.
struct ProfileText {
    bool exists = false;
    ProfileEncoding encoding = ProfileEncoding::Utf16Le;
    String text;
    String lineEnd = u"\r\n";  // the style of the file's first line end
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

void Trim(const String& text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
}

bool EqualsNoCaseSpan(const String& text, std::size_t begin, std::size_t end, const String& name) {
    if (end - begin != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (ToUpper(text[begin + i]) != ToUpper(name[i])) return false;
    return true;
}

bool LoadProfile(const String& file, ProfileText& profile) {
    std::string bytes;
    if (!ReadFileBytes(file, bytes)) return false;
    profile.exists = true;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        profile.encoding = ProfileEncoding::Utf16Le;
        MultiByteToWide(1200, bytes.data() + 2, n - 2, profile.text);
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        profile.encoding = ProfileEncoding::Utf16Be;
        MultiByteToWide(1201, bytes.data() + 2, n - 2, profile.text);
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        profile.encoding = ProfileEncoding::Utf8Mark;
        detail::AppendUtf8AsUtf16(bytes.data() + 3, n - 3, profile.text);
    } else if (detail::IsValidUtf8(bytes.data(), n)) {
        profile.encoding = ProfileEncoding::Utf8;
        detail::AppendUtf8AsUtf16(bytes.data(), n, profile.text);
    } else {
        profile.encoding = ProfileEncoding::Cp1252;
        MultiByteToWide(1252, bytes.data(), n, profile.text);
    }
    const std::size_t eol = profile.text.find_first_of(u"\r\n");
    if (eol != String::npos) {
        if (profile.text[eol] == u'\n')
            profile.lineEnd = u"\n";
        else if (eol + 1 < profile.text.size() && profile.text[eol + 1] == u'\n')
            profile.lineEnd = u"\r\n";
        else
            profile.lineEnd = u"\r";
    }
    return true;
}

// Where a key stands in a profile text, found in one pass over its lines.
struct KeyLocation {
    bool sectionFound = false;
    std::size_t sectionInsert = 0;    // just after the last non-blank line of the section
    bool sectionInsertHasEnd = true;  // whether that line has a line end
    bool keyFound = false;
    std::size_t lineBegin = 0, lineNext = 0;   // the key's line, and the start of the next
    std::size_t keyBegin = 0, keyEnd = 0;      // the key as written, trimmed
    std::size_t valueBegin = 0, valueEnd = 0;  // the value, trimmed (quotes kept)
};

KeyLocation Locate(const String& text, const String& section, const String& key) {
    KeyLocation where;
    bool inSection = false;
    bool inFirstSection = false;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        const std::size_t lineBegin = pos;
        std::size_t lineEnd = pos;
        while (lineEnd < size && text[lineEnd] != u'\r' && text[lineEnd] != u'\n') ++lineEnd;
        std::size_t next = lineEnd;
        if (next < size && text[next] == u'\r') ++next;
        if (next < size && text[next] == u'\n' && (next == lineEnd || text[lineEnd] == u'\r'))
            ++next;
        pos = next;

        std::size_t begin = lineBegin, end = lineEnd;
        Trim(text, begin, end);
        if (begin == end) continue;
        if (text[begin] == u'[') {
            std::size_t nameBegin = begin + 1;
            std::size_t nameEnd = text.find(u']', nameBegin);
            if (nameEnd == String::npos || nameEnd > end) nameEnd = end;
            Trim(text, nameBegin, nameEnd);
            inSection = EqualsNoCaseSpan(text, nameBegin, nameEnd, section);
            inFirstSection = inSection && !where.sectionFound;
            if (inFirstSection) where.sectionFound = true;
        } else if (inSection && text[begin] != u';' && !where.keyFound) {
            std::size_t keyEnd = text.find(u'=', begin);
            std::size_t valueBegin = end;
            if (keyEnd == String::npos || keyEnd > end) {
                keyEnd = end;
            } else {
                valueBegin = keyEnd + 1;
            }
            std::size_t keyBegin = begin;
            Trim(text, keyBegin, keyEnd);
            if (EqualsNoCaseSpan(text, keyBegin, keyEnd, key)) {
                std::size_t valueEnd = end;
                Trim(text, valueBegin, valueEnd);
                where.keyFound = true;
                where.lineBegin = lineBegin;
                where.lineNext = next;
                where.keyBegin = keyBegin;
                where.keyEnd = keyEnd;
                where.valueBegin = valueBegin;
                where.valueEnd = valueEnd;
            }
        }
        if (inFirstSection) {
            where.sectionInsert = next;
            where.sectionInsertHasEnd = next > lineEnd;
        }
    }
    return where;
}

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

std::string EncodeProfile(const ProfileText& profile) {
    std::string bytes;
    switch (profile.encoding) {
        case ProfileEncoding::Utf16Le:
            bytes = "\xFF\xFE";
            break;
        case ProfileEncoding::Utf16Be:
            bytes = "\xFE\xFF";
            break;
        case ProfileEncoding::Utf8Mark:
            bytes = "\xEF\xBB\xBF";
            break;
        default:
            break;
    }
    std::string body;
    switch (profile.encoding) {
        case ProfileEncoding::Utf16Le:
            WideToMultiByte(1200, profile.text, body);
            break;
        case ProfileEncoding::Utf16Be:
            WideToMultiByte(1201, profile.text, body);
            break;
        case ProfileEncoding::Utf8Mark:
        case ProfileEncoding::Utf8:
            detail::AppendUtf16AsUtf8(profile.text.data(), profile.text.size(), body);
            break;
        case ProfileEncoding::Cp1252:
            WideToMultiByte(1252, profile.text, body);
            break;
    }
    return bytes + body;
}

std::atomic<unsigned> g_TempCounter{0};

// Writes the bytes to a temporary file beside `target` and renames it over the target.
bool ReplaceFileAtomically(const String& file, const std::string& bytes) {
    std::string target = posix::OsPath(file);
    // Replace what a symbolic link points to, not the link.
    char resolved[PATH_MAX];
    struct stat existing;
    bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode) && ::realpath(target.c_str(), resolved)) {
        target = resolved;
        exists = ::stat(target.c_str(), &existing) == 0;
    }
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "." + name + "." + std::to_string(::getpid()) + "." +
               std::to_string(g_TempCounter.fetch_add(1)) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) return false;
    }
    if (fd < 0) return false;
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

String ValueAt(const String& text, const KeyLocation& where) {
    std::size_t begin = where.valueBegin, end = where.valueEnd;
    if (end - begin >= 2) {
        const char16_t first = text[begin], last = text[end - 1];
        if ((first == u'"' || first == u'\'') && first == last) {
            ++begin;
            --end;
        }
    }
    return text.substr(begin, std::min(end - begin, kValueLimit));
}

}  // namespace

String ReadProfileString(const String& section, const String& key, const String& defaultValue,
                         const String& file) {
    ProfileText profile;
    if (LoadProfile(file, profile)) {
        const KeyLocation where = Locate(profile.text, section, key);
        if (where.keyFound) return ValueAt(profile.text, where);
    }
    // The default comes back without trailing blanks and cut like a value.
    std::size_t begin = 0, end = defaultValue.size();
    while (end > begin && IsBlank(defaultValue[end - 1])) --end;
    return defaultValue.substr(0, std::min(end, kValueLimit));
}

int ReadProfileInt(const String& section, const String& key, int defaultValue, const String& file) {
    const String value = ReadProfileString(section, key, String(), file);
    if (value.empty()) return defaultValue;
    std::size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
    // Unsigned arithmetic wraps on overflow as the Windows conversion does.
    std::uint32_t number = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        number = number * 10u + static_cast<std::uint32_t>(value[i] - u'0');
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

bool WriteProfileValue(const String& section, const String& key, const String& value,
                       const String& file) {
    // A line break would split the entry into lines of its own and corrupt the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    ProfileText profile;
    if (!LoadProfile(file, profile) && FileExists(file)) return false;
    const KeyLocation where = Locate(profile.text, section, key);
    String& text = profile.text;
    if (where.keyFound) {
        if (text.compare(where.valueBegin, where.valueEnd - where.valueBegin, value) == 0 &&
            where.valueEnd - where.valueBegin == value.size())
            return true;  // unchanged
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
    return ReplaceFileAtomically(file, EncodeProfile(profile));
}

bool DeleteProfileKey(const String& section, const String& key, const String& file) {
    ProfileText profile;
    if (!LoadProfile(file, profile)) return !FileExists(file);
    const KeyLocation where = Locate(profile.text, section, key);
    if (!where.keyFound) return true;
    profile.text.erase(where.lineBegin, where.lineNext - where.lineBegin);
    return ReplaceFileAtomically(file, EncodeProfile(profile));
}

}  // namespace platform
}  // namespace pshelp
