// replace_files.cpp: the Windows side of writing a file as a whole new version: the process
// id in temporary names, removing the leftovers of writers that died (OpenProcess tells
// whether a writer still runs), and the store writers' lock (LockFileEx).
#include "platform/platform.h"
#include "platform/temporary_files.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

// False only when no process with the id runs: one that runs, or that this user may not
// open, may still rename its file.
bool MayStillRun(long processId) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                         static_cast<DWORD>(processId));
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    // A process that ended stays openable while someone holds a handle to it.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

}  // namespace

namespace detail {

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace detail

int RemoveLeftoverTemporaryFiles(const String& folder) {
    StringArray leftovers;
    const long self = static_cast<long>(::GetCurrentProcessId());
    win32::ForEachFolderEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        if (data.cFileName[0] != L'.') return;
        // Only regular files: never a folder or a link of that name.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            return;
        const String name = win32::EntryName(data);
        const long writer = detail::WriterOfTemporaryName(name);
        if (writer <= 0 || writer == self || MayStillRun(writer)) return;
        leftovers.push_back(name);
    });
    int removed = 0;
    for (const String& name : leftovers) {
        if (::DeleteFileW(win32::WinPath(JoinPath(folder, name)).c_str())) ++removed;
    }
    return removed;
}

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire(const String& lockFile) {
    Release();
    const std::wstring path = win32::WinPath(lockFile);
    if (path.empty()) return false;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A lock file that another user made can still be locked through a read-only open.
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
        file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return false;
    }
    // The whole range a file can have; the lock waits until no other handle holds it.
    OVERLAPPED at{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at)) {
        ::CloseHandle(file);
        return false;
    }
    m_Handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void FileLock::Release() {
    if (m_Handle >= 0) {
        // Unlocked before the close: the system frees the locks of a closed handle only
        // some time later.
        const HANDLE file = reinterpret_cast<HANDLE>(m_Handle);
        OVERLAPPED at{};
        ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &at);
        ::CloseHandle(file);
        m_Handle = -1;
    }
}

}  // namespace platform
}  // namespace pshelp
