// SearchFiles.h: searches the text files of a folder tree for a piece of text.
//
//   pshelp::CSearchFiles search;
//   int n = search.Search(u"Get-Item", u"/data/scripts/", u"*.ps1", 0, 1);
//   for (int i = 0; i < n; ++i) use(search.GetSearchResultEntry(i));
#pragma once

#include "pshelp/export.h"
#include "pshelp/types.h"

namespace pshelp {

class PSHELP_API CSearchFiles {
public:
    CSearchFiles();
    virtual ~CSearchFiles();

    // Searches every file matching `pattern` in `folder` and its sub-folders; returns the
    // number of files that contain `text` (case-sensitive when matchCase is nonzero, only
    // as a whole word when wholeWord is nonzero).
    int Search(const String& text, const String& folder, const String& pattern, int matchCase,
               int wholeWord);
    // Full path of match `index`; empty past the end; throws InvalidArgument below 0.
    String GetSearchResultEntry(int index);

protected:
    // First position of `needle` in `haystack` without regard to case, or null.
    char16_t* stristr(char16_t* haystack, const char16_t* needle);

private:
    StringArray m_Results;
};

}  // namespace pshelp
