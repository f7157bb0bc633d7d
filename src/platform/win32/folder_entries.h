// folder_entries.h: reading the entries of a folder with FindFirstFileExW.
//
//   win32::ForEachFolderEntry(folder, [&](const WIN32_FIND_DATAW& data) { ... });
#pragma once

#include <cwchar>

#include "platform/platform.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {
namespace win32 {

// The handle of a search for every entry of `folder` ("" is the current folder), with the
// first entry in `data`; INVALID_HANDLE_VALUE when the folder cannot be read. Only the long
// names are asked for (no short names) and entries come in large batches.
inline HANDLE FindFolderEntries(const String& folder, WIN32_FIND_DATAW& data) {
    const std::wstring pattern = WinPath(folder.empty() ? String(u"*") : JoinPath(folder, u"*"));
    if (pattern.empty()) return INVALID_HANDLE_VALUE;
    return ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
}

// Calls visit(data) for every entry of the folder, "." and ".." included when the system
// lists them. Nothing when the folder cannot be read.
template <typename Visit>
void ForEachFolderEntry(const String& folder, Visit visit) {
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFolderEntries(folder, data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        visit(data);
    } while (::FindNextFileW(search, &data));
    ::FindClose(search);
}

inline String EntryName(const WIN32_FIND_DATAW& data) {
    return FromWide(data.cFileName, std::wcslen(data.cFileName));
}

inline bool IsDotOrDotDot(const WIN32_FIND_DATAW& data) {
    const wchar_t* name = data.cFileName;
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
