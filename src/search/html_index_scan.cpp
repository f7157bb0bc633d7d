// html_index_scan.cpp: scanning the indexed VBScript pages for a text (not yet built).
#include "search/html_index.h"

namespace pshelp {

int CHTMLIndex::ScanHelpFiles(const String&, StringArray& titles, StringArray& files) {
    titles.clear();
    files.clear();
    return 0;
}

}  // namespace pshelp
