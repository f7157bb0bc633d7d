// html_file.h: one HTML page, given as text or read from a file (.htm, .html, .mht), that
// answers whether its visible text contains a piece of text, and gives its title.
//
//   CHTMLFile page;
//   page.SetHTML(html);
//   if (page.FindTextW(u"Get-Item", 0, 0)) hit(page.GetTitle());
#pragma once

#include "pshelp/types.h"

namespace pshelp {

class CHTMLFile {
  public:
    CHTMLFile();
    // Reads the page from a file; a missing or unreadable file is an empty page.
    explicit CHTMLFile(const String& path);
    ~CHTMLFile();
    CHTMLFile(const CHTMLFile&) = delete;
    CHTMLFile& operator=(const CHTMLFile&) = delete;

    // An integer option the help search sets to 1; it changes nothing.
    int m_Option;

    void SetHTML(const String& html);
    // Reads the page from a file path (.mht/.mhtml as MIME, others as HTML text).
    void SetURL(const String& path);
    // Nonzero when the visible text contains `text`: exactly when matchCase is nonzero,
    // else without regard to case; with wholeWord nonzero only where no word character
    // touches the occurrence on either side.
    int FindTextW(const String& text, int matchCase, int wholeWord);
    // The text of the first TITLE element, decoded and trimmed.
    String GetTitle();
    // The visible text: title and body, tags removed, references decoded.
    const String& GetText();

  private:
    void Parse();

    String m_Html;
    String m_Text;
    String m_Title;
    bool m_Parsed;
};

// The search rule of FindTextW over a page's visible text, for callers that keep the text:
// `upperText` may hold the text upper-cased by text::ToUpper (same length). An empty needle finds
// nothing.
int PageTextContains(const String& text, const String* upperText, const String& needle,
                     int matchCase, int wholeWord);

}  // namespace pshelp
