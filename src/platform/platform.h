// platform.h: every operating-system service the engine uses, behind one interface.
// posix/ implements it now, win32/ later. Portable code calls these functions and never
// the operating system directly.
//
//   String root;
//   if (platform::GetCommonAppDataFolder(root)) platform::MakeDirectory(root + u"/x");
//
// Paths are UTF-16. Functions that split a path treat both '\' and '/' as separators on
// every platform; joins use the native separator. At each operating-system call the
// POSIX backend turns every '\' into '/', so content written on Windows works unchanged.
//
// What needs no operating system call is written once for every backend in this folder (the
// profile file rules, the unmarked UTF-16 test, the hand-written code pages); posix/ holds
// only what calls the operating system. Pure text helpers are in text/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {
namespace platform {

// ---- paths -------------------------------------------------------------------------------

// The native separator: '\' on Windows, '/' on POSIX.
extern const char16_t kPathSeparator;
bool IsPathSeparator(char16_t c);
// a + separator + b; no separator is doubled when a already ends in one; a empty gives b.
String JoinPath(const String& a, const String& b);
// Drive letter and ':' at the start, or a leading separator.
bool IsAbsolutePath(const String& path);
// The path as the operating system of this build expects it (POSIX: every '\' becomes '/').
// Paths handed to a host go through this.
String NativePath(const String& path);
// File name without folder: the part after the last separator.
String PathFileName(const String& path);
// Folder part: everything before the last separator ("" when there is none).
String PathFolder(const String& path);
// File name without folder and without its last extension.
String PathTitle(const String& path);

// ---- known folders -----------------------------------------------------------------------

// The common application data folder (POSIX: $XDG_DATA_HOME, else $HOME/.local/share),
// created when absent. False when it cannot be determined.
bool GetCommonAppDataFolder(String& folder);
// The fixed content root used when the common data folder cannot be determined.
String FallbackContentRoot();
// The folder of the running executable (POSIX: of /proc/self/exe), without a trailing
// separator; "" when unknown.
String HostExecutableFolder();
// A short description of the operating system and its version (POSIX: from uname).
String OsVersion();

// ---- files and folders -------------------------------------------------------------------

// Creates one folder (not its parents). False when it exists already or cannot be created.
bool MakeDirectory(const String& path);
// True when a file or folder exists at path.
bool FileExists(const String& path);
bool IsDirectory(const String& path);

// Windows file attributes, as directory entries report them.
constexpr std::uint32_t kAttributeReadOnly = 0x01;
constexpr std::uint32_t kAttributeHidden = 0x02;
constexpr std::uint32_t kAttributeDirectory = 0x10;
constexpr std::uint32_t kAttributeNormal = 0x80;
// A symbolic link (Windows: a reparse point). Set together with the bits of what the link
// points to, so a link to a folder also carries kAttributeDirectory; recursive listers skip
// descending into such entries to avoid loops.
constexpr std::uint32_t kAttributeReparsePoint = 0x400;

struct DirectoryEntry {
    String name;                   // the entry's name, without folder
    std::uint32_t attributes = 0;  // kAttribute* bits
    std::uint64_t size = 0;        // bytes
    std::int64_t created = 0;      // seconds since 1970 (UTC)
    std::int64_t accessed = 0;
    std::int64_t written = 0;
};

// The entries of `folder` whose names match `mask` (as text::MatchesMask; "*" matches every
// name, "." and ".." included as Windows returns them), in ascending order of their names
// compared case-insensitively, ordinal otherwise. A folder that does not exist or cannot be
// read gives no entries. Entries that vanish while listing are left out.
std::vector<DirectoryEntry> ListDirectory(const String& folder, const String& mask);
// ListDirectory for each of the masks from one reading of the folder: entry i holds what
// ListDirectory(folder, masks[i]) gives.
std::vector<std::vector<DirectoryEntry>> ListDirectoryMasks(const String& folder,
                                                            const StringArray& masks);

// Converts seconds since 1970 (UTC) to local calendar time and back to seconds since 1970,
// as the directory listing records file times; a year before 1900 gives 0.
std::int64_t LocalCalendarSeconds(std::int64_t utcSeconds);

// An open file. Not copyable; closes on destruction.
class File {
  public:
    enum class Mode {
        ReadShareRead,        // read; other readers allowed, other writers denied
        WriteCreateExclusive  // write; create or truncate; no sharing
    };
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const String& path, Mode mode);
    bool IsOpen() const;
    void Close();
    // Bytes read (0 at the end or on error).
    std::size_t Read(void* buffer, std::size_t size);
    // True when every byte was written.
    bool Write(const void* data, std::size_t size);
    bool SeekToStart();
    // The file's length in bytes (0 when unknown).
    std::uint64_t Length() const;

  private:
    std::intptr_t m_Handle;  // -1 when closed
};

// What tells one version of a file from another without reading it: size, last write and
// change times in nanoseconds (as fine as the file system keeps them), and the file's
// identity on its volume (POSIX: inode and device).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t writtenNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t fileId = 0;
    std::uint64_t volumeId = 0;
    bool operator==(const FileStamp& o) const {
        return size == o.size && writtenNs == o.writtenNs && changedNs == o.changedNs &&
               fileId == o.fileId && volumeId == o.volumeId;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
// The stamp of a regular file; false when there is none at path.
bool GetFileStamp(const String& path, FileStamp& stamp);
// GetFileStamp for several files: found[i] and stamps[i] are what it gives for paths[i].
// Files of one folder are looked up from one open handle of the folder, so that its path is
// not walked again for each of them.
void GetFileStamps(const StringArray& paths, std::vector<FileStamp>& stamps,
                   std::vector<bool>& found);

// Renames a file, replacing a file already at `to` in one step (POSIX rename, Windows
// MoveFileEx with replace). False when it fails.
bool ReplaceFileWith(const String& from, const String& to);
// Deletes a file. False when it fails.
bool DeleteFileAt(const String& path);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool ReadFileBytes(const String& path, std::string& bytes);

// ---- code pages --------------------------------------------------------------------------

constexpr std::uint32_t kCodePageAnsi = 0;  // CP_ACP: UTF-8 when valid, else Windows-1252
constexpr std::uint32_t kCodePageOem = 1;   // CP_OEMCP: IBM 437
constexpr std::uint32_t kCodePageUtf8 = 65001;

// Converts 8-bit text in a code page to UTF-16 (MultiByteToWideChar with flags 0).
// False, and `out` empty, when the code page is unusable or the conversion yields nothing.
bool MultiByteToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out);
// Converts UTF-16 to 8-bit text in a code page; unrepresentable characters become the code
// page's default character ('?'). ANSI (0) writes UTF-8. False when unusable.
bool WideToMultiByte(std::uint32_t codePage, const String& text, std::string& out);
// Statistical test for unmarked UTF-16 text (the IsTextUnicode stand-in).
bool LooksLikeUtf16(const void* bytes, std::size_t size);

// ---- profile (INI) files -----------------------------------------------------------------

// GetPrivateProfileStringW: the value of key in section, trimmed of surrounding blanks and
// one pair of surrounding quotes, cut at 259 characters; `defaultValue` when absent.
String ReadProfileString(const String& section, const String& key, const String& defaultValue,
                         const String& file);
// ReadProfileString for several keys of one section, all from one reading of the file:
// element i is the value of keys[i].
StringArray ReadProfileStrings(const String& section, const StringArray& keys,
                               const String& defaultValue, const String& file);
// GetPrivateProfileIntW: the leading decimal number of the value, or `defaultValue`.
int ReadProfileInt(const String& section, const String& key, int defaultValue, const String& file);
// WritePrivateProfileStringW: replaces the key in place or appends it at the end of its
// section (a new section at the end of the file). The file keeps its encoding; a new file
// is UTF-16LE with mark. False when the file cannot be written.
bool WriteProfileValue(const String& section, const String& key, const String& value,
                       const String& file);
// One key of a profile file and its value.
struct ProfileEntry {
    String section;
    String key;
    String value;
};
// WriteProfileValue for each entry in order, in one replacement of the file: the file ends
// as the single writes would leave it, or unchanged when the write fails. An entry with a
// line break is left out and makes the result false.
bool WriteProfileValues(const std::vector<ProfileEntry>& entries, const String& file);
// Removes a key (WritePrivateProfileStringW with a null value).
bool DeleteProfileKey(const String& section, const String& key, const String& file);

// ---- processes ---------------------------------------------------------------------------

// Starts `program` with one argument (no shell, no quoting) and waits until it ends or
// `timeoutSeconds` pass (then it is killed). True when the program was started.
bool RunAndWait(const String& program, const String& argument, int timeoutSeconds);

}  // namespace platform
}  // namespace pshelp
