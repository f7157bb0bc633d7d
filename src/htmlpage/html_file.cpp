// html_file.cpp: the HTML page object: holds one page, given as text or read from a file,
// and answers text searches over what a reader sees of it.
#include "htmlpage/html_file.h"

#include <string>

#include "engine/store/store_bounds.h"
#include "htmlpage/html_text.h"
#include "htmlpage/page_source.h"
#include "platform/platform.h"
#include "text/case.h"
#include "text/find.h"

namespace pshelp {

namespace {

bool IsMimeArchive(const String& path) {
    const String name = text::ToLower(platform::PathFileName(path));
    auto endsWith = [&name](const char16_t* suffix) {
        const String s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(u".mht") || endsWith(u".mhtml");
}

}  // namespace

CHTMLFile::CHTMLFile() : m_Option(0), m_Parsed(false) {}

CHTMLFile::CHTMLFile(const String& path) : CHTMLFile() { SetURL(path); }

CHTMLFile::~CHTMLFile() = default;

void CHTMLFile::SetHTML(const String& html) {
    m_Html = html;
    m_Parsed = false;
}

void CHTMLFile::SetURL(const String& path) {
    m_Html.clear();
    m_Parsed = false;
    std::string bytes;
    if (path.empty() || !platform::ReadRegularFileBytes(path, bytes, kContentPageMaxBytes)) return;
    if (IsMimeArchive(path)) {
        if (!ReadMimeHtml(bytes, m_Html)) m_Html.clear();
    } else {
        m_Html = DecodeHtmlBytes(bytes);
    }
}

void CHTMLFile::Parse() {
    if (m_Parsed) return;
    ExtractVisibleText(m_Html, m_Title, m_Text);
    m_Parsed = true;
}

int PageTextContains(const String& text, const String* upperText, const String& needle,
                     int matchCase, int wholeWord) {
    // Searching for nothing finds nothing: a page does not "contain" an empty text.
    if (needle.empty()) return 0;
    return text::FindOccurrence(text, upperText, needle, matchCase != 0, wholeWord != 0) !=
           text::kNotFound;
}

int CHTMLFile::FindTextW(const String& text, int matchCase, int wholeWord) {
    Parse();
    return PageTextContains(m_Text, nullptr, text, matchCase, wholeWord);
}

String CHTMLFile::GetTitle() {
    Parse();
    return m_Title;
}

const String& CHTMLFile::GetText() {
    Parse();
    return m_Text;
}

}  // namespace pshelp
