// html_index_scan.cpp: scanning the pages of the VBScript help index for a text, with a
// progress window that advances once per page: the presenter the host installed, else the
// platform's own window (Windows' dialog; none on POSIX).
#include "htmlpage/html_file.h"
#include "platform/platform.h"
#include "pshelp/Progress.h"
#include "search/html_index.h"

namespace pshelp {

namespace {

const char16_t kProgressCaption[] = u"Please wait....";
const char16_t kProgressMessage[] = u"Scanning helpfiles...";

// The progress window of one scan: created on construction, destroyed on every way out.
class ProgressWindow {
  public:
    ProgressWindow() : m_Presenter(GetProgressPresenter()) {
        if (m_Presenter == nullptr) m_Presenter = platform::DefaultProgressPresenter();
        if (m_Presenter != nullptr)
            m_Presenter->Create(kProgressCaption, kProgressMessage, platform::HostMainWindow());
    }
    ~ProgressWindow() {
        if (m_Presenter == nullptr) return;
        try {
            m_Presenter->Destroy();
        } catch (...) {
            // A destructor must not throw; the window is gone either way.
        }
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void SetRange(int lower, int upper) {
        if (m_Presenter != nullptr) m_Presenter->SetRange(lower, upper);
    }
    void SetPosition(int position) {
        if (m_Presenter != nullptr) m_Presenter->SetPosition(position);
    }

  private:
    ProgressPresenter* m_Presenter;
};

}  // namespace

int CHTMLIndex::ScanHelpFiles(const String& text, StringArray& titles, StringArray& files) {
    ProgressWindow progress;
    const int count = static_cast<int>(m_Titles.size());
    progress.SetRange(0, count);
    titles.clear();
    files.clear();
    for (int i = 0; i < count; ++i) {
        const String& path = i < static_cast<int>(m_Files.size()) ? m_Files[i] : String();
        CHTMLFile page(path);
        progress.SetPosition(i + 1);
        // The scan's match options are fixed: without regard to case, whole words only.
        if (page.FindTextW(text, 0, 1)) {
            titles.push_back(m_Titles[i]);
            files.push_back(path);
        }
    }
    return static_cast<int>(titles.size());
}

}  // namespace pshelp
