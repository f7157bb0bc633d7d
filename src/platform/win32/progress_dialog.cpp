// progress_dialog.cpp: the progress window of a long scan on Windows: the modeless dialog of
// the library's template, owned by and centred on the host's main window, with the wait
// cursor while it is shown. It takes no input: the scan runs on the host's thread and
// repaints the dialog itself after each change.
// clang-format off
#include "platform/win32/windows_api.h"
#include <commctrl.h>
// clang-format on

#include "platform/platform.h"
#include "platform/win32/library_module.h"
#include "pshelp/Progress.h"
#include "resource.h"

namespace pshelp {
namespace platform {

namespace {

INT_PTR CALLBACK ProgressDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    // FALSE to WM_INITDIALOG: the dialog does not take the focus from the host.
    (void)message;
    return FALSE;
}

// Puts the window's centre on the owner's centre (on the work area's when there is no
// owner), kept inside the work area of the owner's monitor.
void CentreOnOwner(HWND window, HWND owner) {
    RECT own{};
    ::GetWindowRect(window, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(
        ::MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (owner != nullptr) ::GetWindowRect(owner, &around);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG left = around.left + (around.right - around.left - width) / 2;
    LONG top = around.top + (around.bottom - around.top - height) / 2;
    if (left + width > area.right) left = area.right - width;
    if (top + height > area.bottom) top = area.bottom - height;
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class ProgressDialog : public ProgressPresenter {
  public:
    ~ProgressDialog() override { Destroy(); }

    void Create(const String& caption, const String& message, void* owner) override {
        Destroy();
        m_PreviousCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        m_CursorSet = true;
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_PROGRESS_CLASS;
        ::InitCommonControlsEx(&controls);
        HWND ownerWindow = static_cast<HWND>(owner);
        if (ownerWindow != nullptr && !::IsWindow(ownerWindow)) ownerWindow = nullptr;
        m_Window =
            ::CreateDialogParamW(win32::LibraryModule(), MAKEINTRESOURCEW(IDD_HELP_INDEX_PROGRESS),
                                 ownerWindow, ProgressDialogProc, 0);
        if (m_Window == nullptr) return;
        ::SetWindowTextW(m_Window, Wide(caption));
        ::SetDlgItemTextW(m_Window, IDC_PROGRESS_MESSAGE, Wide(message));
        CentreOnOwner(m_Window, ownerWindow);
        ::ShowWindow(m_Window, SW_SHOWNA);
        ::UpdateWindow(m_Window);
        if (ownerWindow != nullptr) ::UpdateWindow(ownerWindow);
    }

    void SetRange(int lower, int upper) override {
        if (m_Window == nullptr) return;
        // The 32-bit range: PBM_SETRANGE would cut a count past 65535.
        ::SendDlgItemMessageW(m_Window, IDC_PROGRESS_BAR, PBM_SETRANGE32,
                              static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
        ::UpdateWindow(m_Window);
    }

    void SetPosition(int position) override {
        if (m_Window == nullptr) return;
        ::SendDlgItemMessageW(m_Window, IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(position),
                              0);
        ::UpdateWindow(m_Window);
    }

    void Destroy() override {
        if (m_Window != nullptr) {
            ::DestroyWindow(m_Window);
            m_Window = nullptr;
        }
        if (m_CursorSet) {
            ::SetCursor(m_PreviousCursor);
            m_CursorSet = false;
        }
    }

  private:
    static const wchar_t* Wide(const String& text) {
        return reinterpret_cast<const wchar_t*>(text.c_str());
    }

    HWND m_Window = nullptr;
    HCURSOR m_PreviousCursor = nullptr;
    bool m_CursorSet = false;
};

}  // namespace

ProgressPresenter* DefaultProgressPresenter() {
    static ProgressDialog dialog;
    return &dialog;
}

}  // namespace platform
}  // namespace pshelp
