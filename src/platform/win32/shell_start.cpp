// shell_start.cpp: starting the index tool through the shell (ShellExecuteExW), hidden and
// owned by the host's main window, and waiting for it with a bound.
#include "platform/win32/shell_start.h"

// clang-format off
#include "platform/win32/windows_api.h"
#include <shellapi.h>
// clang-format on

#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/win32/system_version.h"
#include "platform/win32/win_path.h"

namespace pshelp {
namespace platform {
namespace win32 {

const wchar_t* ToolStartVerb(unsigned long majorVersion) {
    return majorVersion >= 6 ? L"runas" : nullptr;
}

String QuotedArgument(const String& argument) {
    String quoted(1, u'"');
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

bool IsStartableProgram(const String& program) {
    static const char16_t kExtension[] = u".exe";
    const std::size_t length = 4;
    if (program.size() <= length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        char16_t c = program[program.size() - length + i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != kExtension[i]) return false;
    }
    return IsRegularFile(program);
}

}  // namespace win32

bool RunAndWait(const String& program, const String& argument, int timeoutSeconds) {
    // An argument with a NUL cannot be passed whole, and a cut one could name another folder.
    if (argument.find(u'\0') != String::npos || !win32::IsStartableProgram(program)) return false;
    RTL_OSVERSIONINFOW version;
    if (!win32::SystemVersion(version)) return false;
    const std::wstring file = win32::WinPath(program);
    const String parameters = win32::QuotedArgument(argument);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    // The process handle back, no message box from the shell on a failure, and the start
    // finished before the call returns.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.hwnd = static_cast<HWND>(HostMainWindow());
    start.lpVerb = win32::ToolStartVerb(version.dwMajorVersion);
    start.lpFile = file.c_str();
    start.lpParameters = reinterpret_cast<const wchar_t*>(parameters.c_str());
    start.lpDirectory = nullptr;
    start.nShow = SW_HIDE;
    if (file.empty() || !::ShellExecuteExW(&start)) return false;
    if (start.hProcess == nullptr) return true;
    const long long bound = timeoutSeconds < 0 ? 0 : static_cast<long long>(timeoutSeconds) * 1000;
    const DWORD wait =
        bound >= static_cast<long long>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(bound);
    if (::WaitForSingleObject(start.hProcess, wait) == WAIT_TIMEOUT) {
        ::TerminateProcess(start.hProcess, 1);
        // A terminated process ends at once; the brief wait only lets it go before the
        // caller reads what it left.
        ::WaitForSingleObject(start.hProcess, 5000);
    }
    ::CloseHandle(start.hProcess);
    return true;
}

}  // namespace platform
}  // namespace pshelp
