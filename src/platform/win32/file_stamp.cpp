// file_stamp.cpp: the stamp that tells one version of a file from another
// (GetFileInformationByHandle and GetFileInformationByHandleEx), and replacing or deleting
// a file.
#include "platform/platform.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

bool GetFileStamp(const String& path, FileStamp& stamp) {
    FileStamp found;
    if (!win32::StampOfPath(win32::WinPath(path), found)) return false;
    stamp = found;
    return true;
}

// Windows has no lookup relative to an open folder here; each file is opened by its path.
void GetFileStamps(const StringArray& paths, std::vector<FileStamp>& stamps,
                   std::vector<bool>& found) {
    stamps.assign(paths.size(), FileStamp());
    found.assign(paths.size(), false);
    for (std::size_t i = 0; i < paths.size(); ++i)
        found[i] = win32::StampOfPath(win32::WinPath(paths[i]), stamps[i]);
}

bool ReplaceFileWith(const String& from, const String& to) {
    return win32::MoveReplacing(win32::WinPath(from), win32::WinPath(to));
}

bool DeleteFileAt(const String& path) {
    const std::wstring wide = win32::WinPath(path);
    if (wide.empty() || !::DeleteFileW(wide.c_str())) {
        win32::NoteLastError();
        return false;
    }
    return true;
}

}  // namespace platform
}  // namespace pshelp
