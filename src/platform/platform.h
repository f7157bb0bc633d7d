// platform.h: every operating-system service the engine uses, behind one interface,
// implemented by posix/ and win32/. Portable code calls these functions and never the
// operating system directly.
//
//   String root;
//   if (platform::GetCommonAppDataFolder(root)) platform::MakeDirectory(root + u"/x");
//
// Paths are UTF-16. Functions that split a path treat both '\' and '/' as separators on
// every platform; joins use the native separator. At each operating-system call the
// POSIX backend turns every '\' into '/', so content written on Windows works unchanged.
//
// What needs no operating system call is written once for every backend in this folder (the
// profile file rules, the unmarked UTF-16 test, the hand-written code pages, the listing
// order, temporary file names); posix/ and win32/ hold only what calls the operating system.
// Pure text helpers are in text/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class ProgressPresenter;

namespace platform {

// ---- paths -------------------------------------------------------------------------------

// The native separator: '\' on Windows, '/' on POSIX.
extern const char16_t kPathSeparator;
bool IsPathSeparator(char16_t c);
// a + separator + b; no separator is doubled when a already ends in one; a empty gives b.
String JoinPath(const String& a, const String& b);
// Drive letter and ':' at the start, or a leading separator.
bool IsAbsolutePath(const String& path);
// The path as the operating system of this build expects it (POSIX: every '\' becomes '/';
// Windows: every '/' becomes '\'). Paths handed to a host go through this.
String NativePath(const String& path);
// File name without folder: the part after the last separator.
String PathFileName(const String& path);
// Folder part: everything before the last separator ("" when there is none).
String PathFolder(const String& path);
// File name without folder and without its last extension.
String PathTitle(const String& path);
// The file name of the program called `name` on this system: ".exe" added on Windows.
String ProgramFileName(const String& name);

// ---- known folders -----------------------------------------------------------------------

// The common application data folder (POSIX: $XDG_DATA_HOME, else $HOME/.local/share;
// Windows: $PSHELP_COMMON_APPDATA when set and not empty, else the system's common
// application data folder), created when absent. False when it cannot be determined.
bool GetCommonAppDataFolder(String& folder);
// The fixed content root used when the common data folder cannot be determined.
String FallbackContentRoot();
// The folder of the running executable (POSIX: of /proc/self/exe; Windows: of
// GetModuleFileNameW), without a trailing separator; "" when unknown.
String HostExecutableFolder();
// A short description of the operating system and its version (POSIX: from uname;
// Windows: "Windows major.minor.build").
String OsVersion();
// How many processors this process may run on (its affinity mask), at least 1: a process
// pinned to fewer cores than the machine has gains nothing from more threads.
unsigned AvailableProcessors();

// ---- files and folders -------------------------------------------------------------------

// Creates one folder (not its parents). False when it exists already or cannot be created.
bool MakeDirectory(const String& path);
// True when a file or folder exists at path.
bool FileExists(const String& path);
bool IsDirectory(const String& path);
// The path of an existing file with its name as its folder spells it, so that a host can
// open it (POSIX: each component that exists only in another case, as found; Windows: the
// file's name in its stored case). The path as given when nothing is there.
String PathAsOnDisk(const String& path);
// True when path names a regular file (through a symbolic link too): not a folder, device,
// named pipe or socket.
bool IsRegularFile(const String& path);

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

// Why the last failing file operation of this thread failed, as far as the operating system
// told (the GetLastError of the file functions below and of the profile writes). Set by a
// failure only; a success leaves it as it was.
enum class FileFailure {
    None,
    NoSpace,         // the disk or the quota is full, or a file size limit was reached
    Permission,      // no permission, or a read-only volume
    FolderInTheWay,  // a folder stands where the file should be
    NoFolder,        // the file's folder does not exist (or a file stands in its place)
    Other,
};
FileFailure LastFileFailure();
void SetLastFileFailure(FileFailure failure);
// A short English description of the failure ("no space left on the device").
const char* DescribeFileFailure(FileFailure failure);

struct FileStamp;

// An open file. Not copyable; closes on destruction.
class File {
  public:
    enum class Mode {
        ReadShareRead,         // read; other readers allowed, other writers denied
        WriteCreateExclusive,  // write; create or truncate; no sharing
        // write a new version: the bytes go to a temporary file beside the path, which Commit
        // puts in the path's place in one step (as ReplaceFileWith); a reader sees the old
        // file or the new one, never a part. A symbolic link at the path is itself replaced.
        // Close without Commit removes the temporary file and leaves the old file as it was.
        WriteReplace,
    };
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const String& path, Mode mode);
    // Opens a regular file of at most `maxBytes` bytes for reading, shared as ReadShareRead:
    // false, without blocking and with nothing read, for a folder, device, named pipe or
    // socket (through a symbolic link too) or a larger file. Read then gives at most
    // `maxBytes` bytes in all; a file that grew past them reads as ending there, and
    // PastBound tells so.
    bool OpenRegular(const String& path, std::uint64_t maxBytes);
    // True when the file opened with OpenRegular held more bytes than its bound.
    bool PastBound() const { return m_PastBound; }
    bool IsOpen() const;
    void Close();
    // Bytes read (0 at the end or on error).
    std::size_t Read(void* buffer, std::size_t size);
    // True when every byte was written.
    bool Write(const void* data, std::size_t size);
    bool SeekToStart();
    // Reads up to `size` bytes from `offset` on without moving the read position a later
    // Read uses on POSIX (Windows moves it); bytes read (fewer at the end, 0 on error).
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size);
    // The file's length in bytes (0 when unknown); at most the bound of OpenRegular.
    std::uint64_t Length() const;
    // The length a regular file opened for reading had at the open; UINT64_MAX when that
    // was not taken (ask Length).
    std::uint64_t LengthAtOpen() const { return m_LengthAtOpen; }
    // WriteReplace: closes the file and puts it in place of the path, after syncing its bytes
    // to the disk when `sync` is set. A new version that holds the old file's bytes is given
    // up instead, so the file and its stamp stay as they were (writing the same content again
    // changes nothing a reader can see). False (the old file untouched, the temporary file
    // removed) when that fails or the file was not opened with WriteReplace.
    bool Commit(bool sync);

  private:
    friend bool GetOpenFileStamp(const File& file, FileStamp& stamp);
    // The operating system's read and seek, without the bound.
    std::size_t ReadFromHandle(void* buffer, std::size_t size);
    bool SeekHandleToStart();

    std::intptr_t m_Handle;  // -1 when closed
    String m_Target;         // WriteReplace: the path the file replaces
    String m_Temporary;      // WriteReplace: the temporary file, until Commit or Close
    std::uint64_t m_Bound = UINT64_MAX;  // OpenRegular: the most bytes Read gives
    std::uint64_t m_Consumed = 0;        // bytes Read gave since the open or the last seek
    bool m_PastBound = false;
    bool m_Regular = false;  // read from a regular file: a short read is its end
    std::uint64_t m_LengthAtOpen = UINT64_MAX;
};

// The name a writer in this process gives the next temporary file for `name` (no folder):
// "." name "." process id "." counter ".tmp", so that it is told apart from store files and
// its writer can be known.
String TemporaryFileName(const String& name);
// Removes the temporary files of TemporaryFileName's form in `folder` whose writing process
// no longer runs (a writer that died before its rename). Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const String& folder);

// An exclusive lock on a lock file, for the writers of one store: Acquire waits until no
// other holder (in any process) has it. POSIX: flock on the file; Windows: LockFileEx.
// Readers take no lock. Released by Release or on destruction.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Creates the lock file when it is missing. False when it cannot be opened or locked
    // (a read-only store, say): the caller goes on without the lock.
    bool Acquire(const String& lockFile);
    bool IsHeld() const { return m_Handle >= 0; }
    void Release();

  private:
    std::intptr_t m_Handle = -1;
};

// What tells one version of a file from another without reading it: size, last write and
// change times in nanoseconds (as fine as the file system keeps them), and the file's
// identity on its volume (POSIX: inode and device; Windows: file index and volume serial
// number).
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
// The stamp of an open file; false when it is not open or is no regular file.
bool GetOpenFileStamp(const File& file, FileStamp& stamp);
// GetFileStamp for several files: found[i] and stamps[i] are what it gives for paths[i].
// Files of one folder are looked up from one open handle of the folder, so that its path is
// not walked again for each of them.
void GetFileStamps(const StringArray& paths, std::vector<FileStamp>& stamps,
                   std::vector<bool>& found);

// An entry of ListFileStamps: its name and, when `found`, the stamp of the regular file it is
// (or a symbolic link in it points to).
struct StampedEntry {
    String name;
    FileStamp stamp;
    bool found = false;
};
// The entries of `folder` that each mask matches, as ListDirectoryMasks lists them with the
// folders left out, each with what GetFileStamp gives for it: one listing of the folder and
// one look-up per matching entry.
std::vector<std::vector<StampedEntry>> ListFileStamps(const String& folder, const StringArray& masks);

// Renames a file, replacing a file already at `to` in one step (POSIX rename; Windows a
// rename that replaces, retried briefly while another program holds the target open without
// sharing it). Readers of this library holding the old file keep reading it. False when it
// fails.
bool ReplaceFileWith(const String& from, const String& to);
// Deletes a file. False when it fails.
bool DeleteFileAt(const String& path);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool ReadFileBytes(const String& path, std::string& bytes);
// As ReadFileBytes for a regular file of at most `maxBytes` bytes: false, with nothing read,
// for a device, named pipe or socket (also through a symbolic link) or a larger file, and
// false when the file grows past the bound while it is read.
bool ReadRegularFileBytes(const String& path, std::string& bytes, std::uint64_t maxBytes);
// True when both paths name regular files that hold the same bytes.
bool SameFileBytes(const String& a, const String& b);

// ---- code pages --------------------------------------------------------------------------

// CP_ACP: UTF-8 when valid, else Windows-1252 (POSIX) or the system's ANSI code page.
constexpr std::uint32_t kCodePageAnsi = 0;
// CP_OEMCP: IBM 437 (POSIX); on Windows UTF-8 when valid, else the system's OEM code page.
constexpr std::uint32_t kCodePageOem = 1;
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

// Starts `program` with one argument and waits until it ends or `timeoutSeconds` pass (then
// it is killed). True when the program was started. POSIX: no shell, no quoting. Windows:
// through the shell (ShellExecuteExW), elevated ("runas") from Windows 6 on, hidden, owned
// by the host's main window, the argument in double quotes; only an existing .exe file.
bool RunAndWait(const String& program, const String& argument, int timeoutSeconds);

// ---- user interface ----------------------------------------------------------------------

// The host's main window, as an opaque handle: the calling thread's top-level window that
// has no owner (Windows); null when there is none, and always on POSIX.
void* HostMainWindow();
// The progress window shown when the host installed no presenter: on Windows the modeless
// dialog of the library's resources with the wait cursor; null on POSIX (nothing is shown).
// Not owned by the caller.
ProgressPresenter* DefaultProgressPresenter();

}  // namespace platform
}  // namespace pshelp
