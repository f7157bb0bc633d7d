// html_index.h: the VBScript help index PSHelp.idx in memory: title, keyword and page file
// of every topic, read from the file, rebuilt by the index tool, looked up by name and
// scanned for a text.
//
//   CHTMLIndex index;
//   if (index.ReadIndex(folder)) index.FindItems(u"abs", titles, files);
#pragma once

#include "pshelp/types.h"

namespace pshelp {

class CHTMLIndex {
  public:
    CHTMLIndex() = default;
    virtual ~CHTMLIndex() = default;

    // Appends the topics of folder/PSHelp.idx (UTF-8 or UTF-16 after a byte order mark, as the
    // VBScript listing reads it, else the text stream's 8-bit text); false (lists unchanged)
    // when it cannot open.
    bool ReadIndex(const String& folder);
    // Runs the index tool on the folder and waits for it (bounded); true when it started.
    bool RebuildIndex(const String& folder);
    // Topics whose keyword, else title, holds the name as a whole word (lower case).
    int FindItems(const String& name, StringArray& titles, StringArray& files);
    // Topics whose page contains the text (match options 0 and 1), with a progress window.
    int ScanHelpFiles(const String& text, StringArray& titles, StringArray& files);

    const StringArray& Files() const { return m_Files; }
    const StringArray& Titles() const { return m_Titles; }
    const StringArray& Keywords() const { return m_Keywords; }

    // Seconds RebuildIndex waits for the tool before stopping it (default 120).
    static void SetToolTimeoutSeconds(int seconds);
    static int ToolTimeoutSeconds();

  private:
    StringArray m_Files;
    StringArray m_Titles;
    StringArray m_Keywords;
};

}  // namespace pshelp
