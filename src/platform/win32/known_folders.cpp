// known_folders.cpp: the common data folder (SHGetFolderPathW, or the PSHELP_COMMON_APPDATA
// override), the fallback content root, the executable's folder (GetModuleFileNameW) and
// the version of Windows (RtlGetVersion).
#include <shlobj.h>

#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "platform/win32/system_version.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

// Creates the folder and every missing parent; true when it exists as a folder afterwards.
bool MakeDirectoryTree(const String& path) {
    const std::wstring wide = win32::WinPath(path);
    if (wide.empty()) return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return attributes & FILE_ATTRIBUTE_DIRECTORY;
    const String parent = PathFolder(path);
    // A drive ("C:") or the root of a share needs no creating.
    if (!parent.empty() && !(parent.size() == 2 && parent[1] == u':') &&
        !(parent.size() <= 2 && IsPathSeparator(parent[0])) && !MakeDirectoryTree(parent))
        return false;
    if (::CreateDirectoryW(wide.c_str(), nullptr)) return true;
    const DWORD now = ::GetFileAttributesW(wide.c_str());
    return now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder without trailing separators, except the one of a drive's root ("C:\").
String StripTrailingSeparators(String path) {
    while (path.size() > 1 && IsPathSeparator(path.back()) &&
           !(path.size() == 3 && path[1] == u':'))
        path.pop_back();
    return path;
}

// The value of an environment variable; "" when it is not set.
String EnvironmentValue(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD n =
            ::GetEnvironmentVariableW(name, &value[0], static_cast<DWORD>(value.size()));
        if (n == 0) return String();
        if (n < value.size()) return win32::FromWide(value.data(), n);
        value.resize(n);
    }
}

}  // namespace

bool GetCommonAppDataFolder(String& folder) {
    // Tests and portable installs point the content somewhere of their own.
    String path = EnvironmentValue(L"PSHELP_COMMON_APPDATA");
    if (path.empty()) {
        wchar_t buffer[MAX_PATH];
        if (::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                               SHGFP_TYPE_CURRENT, buffer) != S_OK)
            return false;
        path = win32::FromWide(buffer, std::wcslen(buffer));
    }
    path = StripTrailingSeparators(NativePath(path));
    if (path.empty() || !MakeDirectoryTree(path)) return false;
    folder = path;
    return true;
}

String FallbackContentRoot() { return u"C:\\Quendra\\Folioscope\\Content"; }

String HostExecutableFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (n == 0) return String();
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        // The name was cut short: a larger buffer.
        buffer.resize(buffer.size() * 2);
    }
    return PathFolder(win32::FromWide(buffer));
}

String OsVersion() {
    RTL_OSVERSIONINFOW info;
    if (!win32::SystemVersion(info)) return u"Windows";
    const std::string version = "Windows " + std::to_string(info.dwMajorVersion) + "." +
                                std::to_string(info.dwMinorVersion) + "." +
                                std::to_string(info.dwBuildNumber);
    return String(version.begin(), version.end());
}

}  // namespace platform
}  // namespace pshelp
