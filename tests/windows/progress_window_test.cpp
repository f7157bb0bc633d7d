// Tests of the progress window on Windows: the host's main window as its owner, the dialog
// of the library's template as the default presenter, and a VBScript scan that shows it.
// They create windows, so they need a display (a virtual one in CI).
// clang-format off
#include "platform/win32/windows_api.h"
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "pshelp/Progress.h"
#include "search/html_index.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

using test_support::TempFolder;

// A visible top-level window without an owner, as a host's main window is.
class ProgressWindowTest : public ::testing::Test {
  protected:
    // The first check makes sure that no window from an earlier test is left on this thread, since
    // HostMainWindow would pick it up. When an assertion here fails, the test body is skipped but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(platform::HostMainWindow(), nullptr);
        m_Host = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                   100, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Host, nullptr) << "no window can be created (is there a display?)";
    }
    void TearDown() override {
        // The handle is null when SetUp failed before creating the window, or when a test
        // destroyed the window itself.
        if (m_Host != nullptr) ::DestroyWindow(m_Host);
    }

    // Owned by the fixture. A test that destroys the window must set this to null, or TearDown
    // would destroy a stale handle.
    HWND m_Host = nullptr;
};

// The first top-level window of this thread that the given window owns.
HWND OwnedWindow(HWND owner) {
    // Carries the input and the result through the callback's LPARAM, because a lambda that
    // becomes a plain function pointer cannot capture. It can live on the stack since the
    // enumeration finishes before the call returns.
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            Search& s = *reinterpret_cast<Search*>(context);
            // Returning TRUE goes on to the next window; the FALSE below ends the enumeration at
            // the first match.
            if (::GetWindow(window, GW_OWNER) != s.owner) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Still null when the owner has no such window, which is how a test sees that the dialog is
    // gone.
    return search.found;
}

std::wstring WindowText(HWND window) {
    // Zeroed, so a failed call gives an empty string. Text longer than 255 characters is cut.
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The two extra windows each miss one condition: one is hidden, the other is visible but has an
// owner. Only m_Host meets both, until it is destroyed and the hidden window is the one left
// without an owner.
TEST_F(ProgressWindowTest, HostMainWindow_TheThreadsVisibleWindowWithoutOwner) {
    HWND hidden = ::CreateWindowExW(0, L"STATIC", L"hidden", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
    HWND owned = ::CreateWindowExW(0, L"STATIC", L"owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                   m_Host, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::HostMainWindow(), m_Host);
    ::DestroyWindow(owned);
    ::DestroyWindow(m_Host);
    m_Host = nullptr;
    EXPECT_EQ(platform::HostMainWindow(), hidden);  // none visible: a hidden one serves
    ::DestroyWindow(hidden);
}

// Drives the presenter through its whole life: Create, SetRange, SetPosition, Destroy. The dialog
// is looked up by its owner, so finding it already proves the ownership.
TEST_F(ProgressWindowTest, DefaultPresenter_TemplateDialogOwnedCentredWithWaitCursor) {
    ProgressPresenter* presenter = platform::DefaultProgressPresenter();
    ASSERT_NE(presenter, nullptr);
    // Kept to check at the end that Destroy puts back the cursor that Create replaced.
    const HCURSOR before = ::GetCursor();
    presenter->Create(u"Please wait....", u"Scanning helpfiles...", m_Host);
    HWND dialog = OwnedWindow(m_Host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ClassOf(dialog), L"#32770");
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(WindowText(dialog), L"Please wait....");
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, 1186)), L"Scanning helpfiles...");
    HWND bar = ::GetDlgItem(dialog, 1371);
    EXPECT_EQ(ClassOf(bar), L"msctls_progress32");
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    RECT host;
    RECT own;
    ::GetWindowRect(m_Host, &host);
    ::GetWindowRect(dialog, &own);
    // Compares the centres, with two pixels allowed for halving odd sizes. For a host at 100,100
    // sized 640 by 480 the centre is 420,340.
    EXPECT_NEAR((own.left + own.right) / 2, (host.left + host.right) / 2, 2);
    EXPECT_NEAR((own.top + own.bottom) / 2, (host.top + host.bottom) / 2, 2);

    // A count past the 16-bit range of the old range message.
    presenter->SetRange(0, 70000);
    // Also above 65535, so the position has to survive without being cut to 16 bits.
    presenter->SetPosition(66000);
    // The message's return value holds only one limit, so both are read through the structure.
    PBRANGE range{};
    ::SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 70000);
    EXPECT_EQ(::SendMessageW(bar, PBM_GETPOS, 0, 0), 66000);

    presenter->Destroy();
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(::GetCursor(), before);
}

// What a scan sends to progress bars and which dialogs it makes, seen through hooks on this
// thread.
struct ScanRecord {
    // In the order sent, so a test can compare the whole sequence at once.
    std::vector<std::string> bar;  // "range 0..3", "pos 1", ...
    int dialogsCreated = 0;
    int dialogsDestroyed = 0;
    HWND dialogOwner = nullptr;
};
// Hook procedures get no context argument, so they reach the record through this pointer. It is
// set only while a ScanHooks lives.
ScanRecord* g_Record = nullptr;

// Sees messages sent to this thread's windows before their window procedures do, and keeps those
// that set a progress bar's range or position.
LRESULT CALLBACK RecordBarMessages(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT& sent = *reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && ClassOf(sent.hwnd) == L"msctls_progress32") {
        // Both range messages are recorded in one form. The older packs two 16-bit limits into
        // lParam, the newer passes the low limit in wParam and the high one in lParam.
        if (sent.message == PBM_SETRANGE32 || sent.message == PBM_SETRANGE) {
            const long low =
                sent.message == PBM_SETRANGE ? LOWORD(sent.lParam) : static_cast<long>(sent.wParam);
            const long high =
                sent.message == PBM_SETRANGE ? HIWORD(sent.lParam) : static_cast<long>(sent.lParam);
            g_Record->bar.push_back("range " + std::to_string(low) + ".." + std::to_string(high));
        } else if (sent.message == PBM_SETPOS) {
            g_Record->bar.push_back("pos " + std::to_string(sent.wParam));
        }
    }
    // The hook must pass the call on so that other hooks still see it; the handle argument is
    // ignored.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Counts dialogs as they are created and destroyed. The value returned from the next hook matters,
// as a nonzero one would stop the window from being created or destroyed.
LRESULT CALLBACK RecordDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDW& created = *reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        // The window handle already exists at this point, so its class can be asked for; #32770 is
        // the system's dialog class.
        if (ClassOf(reinterpret_cast<HWND>(wParam)) == L"#32770") {
            ++g_Record->dialogsCreated;
            // For a popup window the parent given at creation is its owner.
            g_Record->dialogOwner = created.lpcs->hwndParent;
        }
    } else if (code == HCBT_DESTROYWND && ClassOf(reinterpret_cast<HWND>(wParam)) == L"#32770") {
        ++g_Record->dialogsDestroyed;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Records while it lives.
class ScanHooks {
  public:
    // The record is set before the hooks are installed, because a hook may be called as soon as it
    // exists. Both hooks cover the current thread only, so the scan must show its window on this
    // thread.
    explicit ScanHooks(ScanRecord& record) {
        g_Record = &record;
        m_Messages =
            ::SetWindowsHookExW(WH_CALLWNDPROC, RecordBarMessages, nullptr, ::GetCurrentThreadId());
        m_Windows = ::SetWindowsHookExW(WH_CBT, RecordDialogs, nullptr, ::GetCurrentThreadId());
    }
    // Unhooks first and clears the pointer last, so no hook procedure can run with a null record.
    ~ScanHooks() {
        ::UnhookWindowsHookEx(m_Messages);
        ::UnhookWindowsHookEx(m_Windows);
        g_Record = nullptr;
    }
    // Without this check a hook that failed to install would look like a scan that sent nothing.
    bool Installed() const { return m_Messages != nullptr && m_Windows != nullptr; }

  private:
    HHOOK m_Messages;
    HHOOK m_Windows;
};

// Three pages, the second holding the searched word.
void WriteThreePages(const TempFolder& folder) {
    folder.Write("PSHelp.idx",
                 "One@@#@@one@@#@@one.htm\r\nTwo@@#@@two@@#@@two.htm\r\n"
                 "Three@@#@@three@@#@@three.htm\r\n");
    folder.Write("one.htm", "<html><body>nothing here</body></html>");
    folder.Write("two.htm", "<html><body>a needle here</body></html>");
    // Holds the word only as part of a longer one. The scan must not count it, which is why one
    // hit is expected.
    folder.Write("three.htm", "<html><body>needles only</body></html>");
}

TEST_F(ProgressWindowTest, Scan_NoPresenterInstalled_DialogOwnedByHostRangeThenEachPosition) {
    // The default dialog appears only when no presenter is installed, so one left by another test
    // would spoil this one.
    ASSERT_EQ(GetProgressPresenter(), nullptr);
    TempFolder folder;
    WriteThreePages(folder);
    CHTMLIndex index;
    ASSERT_TRUE(index.ReadIndex(folder.Wide()));
    ScanRecord record;
    StringArray titles;
    StringArray files;
    {
        ScanHooks hooks(record);
        ASSERT_TRUE(hooks.Installed());
        EXPECT_EQ(index.ScanHelpFiles(u"needle", titles, files), 1);
    }
    EXPECT_EQ(titles, StringArray{u"Two"});
    // Three pages give the range 0..3 and one position after another up to 3, pages without a hit
    // included.
    EXPECT_EQ(record.bar, (std::vector<std::string>{"range 0..3", "pos 1", "pos 2", "pos 3"}));
    EXPECT_EQ(record.dialogsCreated, 1);
    EXPECT_EQ(record.dialogsDestroyed, 1);
    EXPECT_EQ(record.dialogOwner, m_Host);
    EXPECT_EQ(OwnedWindow(m_Host), nullptr);
}

// A host's own presenter replaces the dialog and is handed the main window as owner.
class OwnerRecorder : public ProgressPresenter {
  public:
    // Keeps only the owner; the texts and the later calls do not matter to this test.
    void Create(const String&, const String&, void* owner) override { m_Owner = owner; }
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void Destroy() override {}
    void* m_Owner = nullptr;
};

TEST_F(ProgressWindowTest, Scan_HostPresenter_NoDialogAndTheMainWindowAsOwner) {
    TempFolder folder;
    WriteThreePages(folder);
    CHTMLIndex index;
    ASSERT_TRUE(index.ReadIndex(folder.Wide()));
    OwnerRecorder presenter;
    SetProgressPresenter(&presenter);
    ScanRecord record;
    StringArray titles;
    StringArray files;
    {
        ScanHooks hooks(record);
        index.ScanHelpFiles(u"needle", titles, files);
    }
    // The presenter is a local object, so it must be uninstalled before it goes out of scope. The
    // other scan test also requires that none is installed.
    SetProgressPresenter(nullptr);
    EXPECT_EQ(record.dialogsCreated, 0);
    EXPECT_EQ(presenter.m_Owner, m_Host);
}

}  // namespace
}  // namespace pshelp
