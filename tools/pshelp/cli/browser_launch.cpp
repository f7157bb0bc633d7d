// browser_launch.cpp: the user's browser started on an address: xdg-open through posix_spawnp
// on POSIX, ShellExecuteW on Windows. The address is one argument, never shell text.
#include "browser_launch.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h builds on the declarations of windows.h.
#include <shellapi.h>

#include "pshelp/types.h"
#include "text/utf8.h"
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace cli {

bool OpenInBrowser(const std::string& address) {
#if defined(_WIN32)
    const pshelp::String wide = pshelp::text::Utf8ToUtf16(address);
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(wide.c_str()), nullptr,
                      nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    // xdg-open returns once the browser is started; its own child lives on.
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace cli
