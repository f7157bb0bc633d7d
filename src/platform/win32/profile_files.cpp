// profile_files.cpp: the stamp of a profile file and its replacement with a stamp of its
// own (SetFileTime with the precise time of the write, then the replacing rename).
#include "platform/profile_files.h"

#include "platform/win32/file_calls.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

// The time now as a file time, as precise as the system keeps it (Windows 8 and later; the
// tick of the system clock before).
FILETIME PreciseNow() {
    using PreciseCall = VOID(WINAPI*)(LPFILETIME);
    static const PreciseCall precise = []() -> PreciseCall {
        const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        const FARPROC found =
            kernel ? ::GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") : nullptr;
        return found ? reinterpret_cast<PreciseCall>(reinterpret_cast<void (*)()>(found)) : nullptr;
    }();
    FILETIME now;
    if (precise)
        precise(&now);
    else
        ::GetSystemTimeAsFileTime(&now);
    return now;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD want = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
        DWORD put = 0;
        if (!::WriteFile(file, p, want, &put, nullptr)) return false;
        p += put;
        left -= put;
    }
    return true;
}

}  // namespace

namespace profile {

bool FindProfileFile(String& path, FileStamp& stamp, bool& folder) {
    const std::wstring wide = win32::WinPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    stamp = FileStamp();
    folder = false;
    if (wide.empty() || !::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return false;
    folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!folder) win32::StampOfPath(wide, stamp);
    return true;
}

bool ReplaceProfileFile(const String& path, const std::string& bytes, FileStamp& written,
                        bool& ownStamp) {
    ownStamp = false;
    const std::wstring target = win32::WinPath(path);
    if (target.empty()) return false;
    const DWORD existing = ::GetFileAttributesW(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastFileFailure(FileFailure::FolderInTheWay);
        return false;
    }
    const String folder = PathFolder(path);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const String name = TemporaryFileName(PathFileName(path));
        temporary = win32::WinPath(folder.empty() ? name : JoinPath(folder, name));
        file = ::CreateFileW(temporary.c_str(),
                             GENERIC_WRITE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        win32::NoteLastError();
        return false;
    }
    bool ok = WriteAll(file, bytes);
    if (!ok) win32::NoteLastError();
    // The new file's modification time is the precise time now: a later write by anyone
    // gets a time of its own, so the stamp taken below tells this version from any other.
    const FILETIME now = PreciseNow();
    FileStamp temporaryStamp;
    const bool known =
        ok && ::SetFileTime(file, nullptr, nullptr, &now) &&
        win32::StampOfHandle(file, temporaryStamp) &&
        temporaryStamp.writtenNs == win32::UnixNanoseconds(win32::FileTimeValue(now));
    if (!::CloseHandle(file) && ok) {
        win32::NoteLastError();
        ok = false;
    }
    if (ok && !win32::MoveReplacing(temporary, target)) ok = false;
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    // The rename changes the file's change time, so the stamp is taken after it.
    FileStamp after;
    if (known && win32::StampOfPath(target, after) && after.fileId == temporaryStamp.fileId &&
        after.volumeId == temporaryStamp.volumeId && after.size == temporaryStamp.size &&
        after.writtenNs == temporaryStamp.writtenNs) {
        written = after;
        ownStamp = true;
    }
    return true;
}

}  // namespace profile
}  // namespace platform
}  // namespace pshelp
