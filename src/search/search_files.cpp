// search_files.cpp: the plain-text file search (not yet built).
#include "pshelp/SearchFiles.h"

namespace pshelp {

CSearchFiles::CSearchFiles() = default;
CSearchFiles::~CSearchFiles() = default;
int CSearchFiles::Search(const String&, const String&, const String&, int, int) { return 0; }
String CSearchFiles::GetSearchResultEntry(int) { return String(); }
char16_t* CSearchFiles::stristr(char16_t*, const char16_t*) { return nullptr; }

}  // namespace pshelp
