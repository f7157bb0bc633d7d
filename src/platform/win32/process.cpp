// process.cpp: starting a program with one argument (CreateProcessW, no shell) and waiting
// for it with a bound.
#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win_path.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

// One argument of a command line, quoted so that the program's start-up code (the rules of
// CommandLineToArgvW) gives it back unchanged: in quotes when it is empty or holds a blank
// or a quote; a quote becomes \", and backslashes before a quote or before the closing
// quote are doubled.
void AppendQuoted(const String& argument, std::wstring& line) {
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == String::npos) {
        line.append(argument.begin(), argument.end());
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += static_cast<wchar_t>(c);
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

bool RunAndWait(const String& program, const String& argument, int timeoutSeconds) {
    // The program is a path, never looked up in the search path. An argument with a NUL
    // cannot be passed whole, and a cut one could name another folder.
    const std::wstring path = win32::WinPath(program);
    if (path.empty() || argument.find(u'\0') != String::npos) return false;
    std::wstring line;
    AppendQuoted(NativePath(program), line);
    line += L' ';
    AppendQuoted(argument, line);
    // The tool runs hidden, without a console and without the host's handles: the host's
    // user never sees it.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    const long long bound = timeoutSeconds < 0 ? 0 : static_cast<long long>(timeoutSeconds) * 1000;
    const DWORD wait = bound >= static_cast<long long>(INFINITE) ? INFINITE - 1
                                                                 : static_cast<DWORD>(bound);
    if (::WaitForSingleObject(started.hProcess, wait) == WAIT_TIMEOUT) {
        ::TerminateProcess(started.hProcess, 1);
        // The end of a terminated process is waited for briefly; it cannot run on.
        ::WaitForSingleObject(started.hProcess, 5000);
    }
    ::CloseHandle(started.hProcess);
    return true;
}

}  // namespace platform
}  // namespace pshelp
