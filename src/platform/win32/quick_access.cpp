// quick_access.cpp: entry kinds straight from the folder search, and whole-file reads into
// a reused buffer. The file search reads files other programs may be writing (a log, say),
// so its reader shares write access too, as the POSIX reader takes no lock.
#include "platform/quick_access.h"

#include "platform/win32/file_calls.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

std::vector<EntryKind> ListEntryKinds(const String& folder) {
    std::vector<EntryKind> entries;
    win32::ForEachFolderEntry(folder, [&entries](const WIN32_FIND_DATAW& data) {
        if (win32::IsDotOrDotDot(data)) return;
        EntryKind entry;
        entry.name = win32::EntryName(data);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            entry.attributes |= kAttributeDirectory;
        if (win32::IsLink(data.dwFileAttributes, data.dwReserved0))
            entry.attributes |= kAttributeReparsePoint;
        entries.push_back(std::move(entry));
    });
    return entries;
}

bool ReadFileInto(const String& path, std::string& buffer, std::size_t& size) {
    size = 0;
    const std::wstring wide = win32::WinPath(path);
    if (wide.empty()) return false;
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // A folder does not open as a file.
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &length) ||
        length.QuadPart < 0) {
        // Pipes and devices read as empty, never endlessly.
        ::CloseHandle(file);
        return true;
    }
    // One byte more than the size, so that the end shows in the first read's count.
    const std::size_t wanted = static_cast<std::size_t>(length.QuadPart) + 1;
    if (buffer.size() < wanted) buffer.resize(wanted < 16384 ? 16384 : wanted);
    for (;;) {
        if (size == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t room = buffer.size() - size;
        DWORD got = 0;
        if (!::ReadFile(file, &buffer[size],
                        static_cast<DWORD>(room < (1u << 30) ? room : (1u << 30)), &got, nullptr) ||
            got == 0)
            break;
        size += got;
        if (size == wanted - 1) break;  // all of it, as the size said: no read to find the end
    }
    ::CloseHandle(file);
    return true;
}

}  // namespace platform
}  // namespace pshelp
