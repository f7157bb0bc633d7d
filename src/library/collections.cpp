// collections.cpp: the library collections (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

int CPowerShellHelpManager::GetChapters(const String&, StringArray& items) { items.clear(); return 0; }
int CPowerShellHelpManager::GetBooksmarks(const String&, StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetVBScriptItems(StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetManuals(StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetEBooks(StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetQuickGuides(StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetBookmarkCategories(StringArray& items) { return static_cast<int>(items.size()); }
int CPowerShellHelpManager::GetVideos(StringArray& items) { return static_cast<int>(items.size()); }

}  // namespace pshelp
