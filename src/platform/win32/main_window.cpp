// main_window.cpp: finding the host's main window, the owner of the engine's windows (the
// progress dialog, the index tool's start).
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace pshelp {
namespace platform {

namespace {

struct MainWindowSearch {
    HWND visible = nullptr;
    HWND any = nullptr;
};

BOOL CALLBACK NoteTopLevelWindow(HWND window, LPARAM context) {
    MainWindowSearch& search = *reinterpret_cast<MainWindowSearch*>(context);
    if (::GetWindow(window, GW_OWNER) != nullptr) return TRUE;
    if (search.any == nullptr) search.any = window;
    if (::IsWindowVisible(window)) {
        search.visible = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void* HostMainWindow() {
    // The thread's top-level windows without an owner; a visible one is preferred, since a
    // host may keep hidden helper windows beside its main window.
    MainWindowSearch search;
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteTopLevelWindow,
                        reinterpret_cast<LPARAM>(&search));
    return search.visible != nullptr ? search.visible : search.any;
}

}  // namespace platform
}  // namespace pshelp
