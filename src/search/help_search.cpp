// help_search.cpp: Search and its result getters (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

int CPowerShellHelpManager::Search(const String&, int, int, int, int, int, int) { return 0; }
String CPowerShellHelpManager::GetSearchResultEntry(int) { return String(); }
int CPowerShellHelpManager::GetSearchResultType(int) { return 0; }

}  // namespace pshelp
