// files.cpp: folder creation, existence tests, the File class and whole-file reads, with
// CreateFileW. Readers share read and delete access, so that a writer can replace or
// delete a file while it is read; writers of a file in place share nothing.
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"
#include "text/case.h"

namespace pshelp {
namespace platform {

namespace {

// WriteFile and ReadFile take at most this many bytes at a time.
constexpr std::size_t kChunkBytes = 1u << 30;

// The File class holds its handle as an integer; INVALID_HANDLE_VALUE is -1 in that form, the
// value m_Handle has while nothing is open.
HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// Opens a file for reading, shared with other readers and with deleting; only files on a
// disk: a pipe, a console or a device would block or mean nothing here.
HANDLE OpenForReading(const std::wstring& path, DWORD share) {
    if (path.empty()) return INVALID_HANDLE_VALUE;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    // The type can be asked only of an open handle, so the open comes first and a handle of the
    // wrong type is closed again.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The attributes of the file at path, through a link to what it points to.
bool TargetAttributes(const std::wstring& path, DWORD& attributes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    attributes = data.dwFileAttributes;
    // The attributes read so far are those of the name itself. Ordinary files and folders end here
    // without being opened; a reparse point needs an open to reach its target.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link, and without
    // FILE_FLAG_BACKUP_SEMANTICS it would fail on a folder.
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;  // a dangling link
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (ok) attributes = info.dwFileAttributes;
    return ok;
}

bool IsFolderAt(const std::wstring& path) {
    // No link is followed here, but a junction or a symbolic link to a folder carries the
    // directory bit itself and counts as a folder.
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the temporary file of a new version of `target` beside it; INVALID_HANDLE_VALUE
// when it cannot (the thread's failure says why).
HANDLE CreateReplacement(const String& target, String& temporary) {
    // Tested before anything is created: otherwise the caller would write the whole new version
    // and learn only from the rename in Commit that a folder has the name.
    if (IsFolderAt(win32::WinPath(target))) {
        SetLastFileFailure(FileFailure::FolderInTheWay);
        return INVALID_HANDLE_VALUE;
    }
    const String folder = PathFolder(target);
    // CREATE_NEW refuses a name that exists, so another writer's temporary file is never
    // overwritten. Only that collision is worth a new name; other errors end the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const String name = TemporaryFileName(PathFileName(target));
        temporary = folder.empty() ? name : JoinPath(folder, name);
        const std::wstring path = win32::WinPath(temporary);
        const HANDLE file = path.empty()
                                ? INVALID_HANDLE_VALUE
                                : ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    win32::NoteLastError();
    // Open passes m_Temporary here, and Close deletes whatever that names: a name whose file was
    // not created must not stay in it.
    temporary.clear();
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Creates the last folder of the path only, and gives false when it exists already.
bool MakeDirectory(const String& path) {
    const std::wstring wide = win32::WinPath(path);
    return !wide.empty() && ::CreateDirectoryW(wide.c_str(), nullptr);
}

// True for folders too, and for a dangling link, since the link's own attributes are enough.
// IsDirectory and IsRegularFile are both false for such a link.
bool FileExists(const String& path) {
    const std::wstring wide = win32::WinPath(path);
    return !wide.empty() && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

String PathAsOnDisk(const String& path) {
    const String native = NativePath(path);
    const std::size_t slash = native.rfind(u'\\');
    const std::size_t nameAt = slash == String::npos ? 0 : slash + 1;
    if (nameAt >= native.size()) return path;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW(win32::WinPath(native).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return path;
    ::FindClose(find);
    const String name = win32::FromWide(found.cFileName);
    // A pattern character matches other names; only the same name in another case is taken.
    if (!text::EqualsNoCase(name, native.substr(nameAt))) return path;
    return native.substr(0, nameAt) + name;
}

bool IsDirectory(const String& path) {
    DWORD attributes;
    return TargetAttributes(win32::WinPath(path), attributes) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const String& path) {
    DWORD attributes;
    return TargetAttributes(win32::WinPath(path), attributes) &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

File::File() : m_Handle(-1) {}

File::~File() { Close(); }

// An object can be opened again: the Close at the start first gives up a version not committed.
// m_Temporary is non-empty only in WriteReplace mode, which is how Close and Commit recognise it.
bool File::Open(const String& path, Mode mode) {
    Close();
    HANDLE file;
    if (mode == Mode::WriteReplace) {
        file = CreateReplacement(path, m_Temporary);
        if (file == INVALID_HANDLE_VALUE) return false;
        m_Target = path;
    } else if (mode == Mode::ReadShareRead) {
        file = OpenForReading(win32::WinPath(path), FILE_SHARE_READ | FILE_SHARE_DELETE);
        if (file == INVALID_HANDLE_VALUE) return false;
    } else {
        // Writing in place: CREATE_ALWAYS empties an existing file at once, so its old content is
        // gone even if a later Write fails. Commit does not apply to this mode and returns false.
        const std::wstring wide = win32::WinPath(path);
        file = wide.empty() ? INVALID_HANDLE_VALUE
                            : ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // The system reports a folder as access denied, which FailureOfError would turn into
            // Permission.
            if (IsFolderAt(wide))
                SetLastFileFailure(FileFailure::FolderInTheWay);
            else
                win32::NoteLastError();
            return false;
        }
        if (::GetFileType(file) != FILE_TYPE_DISK) {
            ::CloseHandle(file);
            SetLastFileFailure(FileFailure::FolderInTheWay);
            return false;
        }
    }
    m_Handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool File::OpenRegular(const String& path, std::uint64_t maxBytes) {
    Close();
    // What opens for reading is a disk file already; a folder does not open this way.
    const HANDLE file = OpenForReading(win32::WinPath(path), FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
        ::CloseHandle(file);
        return false;
    }
    m_Handle = reinterpret_cast<std::intptr_t>(file);
    m_Bound = maxBytes;
    return true;
}

bool File::IsOpen() const { return m_Handle != -1; }

void File::Close() {
    m_Bound = UINT64_MAX;
    m_Consumed = 0;
    m_PastBound = false;
    if (m_Handle != -1) {
        ::CloseHandle(AsHandle(m_Handle));
        m_Handle = -1;
    }
    // A new version that was not committed is given up.
    if (!m_Temporary.empty()) ::DeleteFileW(win32::WinPath(m_Temporary).c_str());
    m_Temporary.clear();
    m_Target.clear();
}

bool File::Commit(bool sync) {
    if (m_Handle == -1 || m_Temporary.empty()) return false;
    const HANDLE file = AsHandle(m_Handle);
    m_Handle = -1;
    bool ok = !sync || ::FlushFileBuffers(file);
    if (!ok) win32::NoteLastError();
    if (!::CloseHandle(file) && ok) {
        win32::NoteLastError();
        ok = false;
    }
    // The same bytes again: the old file stays, stamp and all (Close removes the new one).
    if (ok && SameFileBytes(m_Temporary, m_Target)) {
        Close();
        return true;
    }
    if (ok && !win32::MoveReplacing(win32::WinPath(m_Temporary), win32::WinPath(m_Target)))
        ok = false;
    if (ok) m_Temporary.clear();
    Close();
    return ok;
}

std::size_t File::ReadFromHandle(void* buffer, std::size_t size) {
    if (m_Handle == -1 || size == 0) return 0;
    char* dst = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < size) {
        const std::size_t want = size - total < kChunkBytes ? size - total : kChunkBytes;
        DWORD got = 0;
        if (!::ReadFile(AsHandle(m_Handle), dst + total, static_cast<DWORD>(want), &got, nullptr) ||
            got == 0)
            break;
        total += got;
    }
    return total;
}

bool File::Write(const void* data, std::size_t size) {
    if (m_Handle == -1) return false;
    const char* src = static_cast<const char*>(data);
    while (size > 0) {
        // A size of 2.5 GiB goes out as 1, 1 and 0.5 GiB. The loop advances by what was written,
        // not by what was asked.
        const std::size_t want = size < kChunkBytes ? size : kChunkBytes;
        DWORD put = 0;
        if (!::WriteFile(AsHandle(m_Handle), src, static_cast<DWORD>(want), &put, nullptr)) {
            win32::NoteLastError();
            return false;
        }
        src += put;
        size -= put;
    }
    return true;
}

bool File::SeekHandleToStart() {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    return m_Handle != -1 && ::SetFilePointerEx(AsHandle(m_Handle), zero, nullptr, FILE_BEGIN);
}

std::size_t File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (m_Handle == -1 || size == 0) return 0;
    char* dst = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < size) {
        const std::size_t want = size - total < kChunkBytes ? size - total : kChunkBytes;
        const std::uint64_t at = offset + total;
        OVERLAPPED position = {};
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (!::ReadFile(AsHandle(m_Handle), dst + total, static_cast<DWORD>(want), &got,
                        &position) ||
            got == 0)
            break;
        total += got;
    }
    return total;
}

bool GetOpenFileStamp(const File& file, FileStamp& stamp) {
    return file.m_Handle != -1 && win32::StampOfHandle(AsHandle(file.m_Handle), stamp);
}

std::uint64_t File::Length() const {
    LARGE_INTEGER size;
    if (m_Handle == -1 || !::GetFileSizeEx(AsHandle(m_Handle), &size) || size.QuadPart < 0)
        return 0;
    const std::uint64_t length = static_cast<std::uint64_t>(size.QuadPart);
    return length < m_Bound ? length : m_Bound;
}

namespace {

// ReadFileBytes with `maxBytes` bounding what is read (what opens for reading is a disk file
// already).
bool ReadBytesBounded(const String& path, std::string& bytes, std::uint64_t maxBytes) {
    bytes.clear();
    const HANDLE file = OpenForReading(win32::WinPath(path), FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    const std::size_t expected = ::GetFileSizeEx(file, &size) && size.QuadPart > 0
                                     ? static_cast<std::size_t>(size.QuadPart)
                                     : 0;
    if (expected > maxBytes) {
        ::CloseHandle(file);
        return false;
    }
    // Read to the end rather than to the reported size: a file may grow while it is read.
    bytes.resize(expected > 0 ? expected + 1 : 65536);
    std::size_t used = 0;
    bool ok = true;
    for (;;) {
        if (used > maxBytes) {
            ok = false;
            break;
        }
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const std::size_t room = bytes.size() - used;
        DWORD got = 0;
        if (!::ReadFile(file, &bytes[used],
                        static_cast<DWORD>(room < kChunkBytes ? room : kChunkBytes), &got,
                        nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        used += got;
    }
    ::CloseHandle(file);
    bytes.resize(ok ? used : 0);
    return ok;
}

}  // namespace

bool ReadFileBytes(const String& path, std::string& bytes) {
    return ReadBytesBounded(path, bytes, UINT64_MAX);
}

bool ReadRegularFileBytes(const String& path, std::string& bytes, std::uint64_t maxBytes) {
    return ReadBytesBounded(path, bytes, maxBytes);
}

}  // namespace platform
}  // namespace pshelp
