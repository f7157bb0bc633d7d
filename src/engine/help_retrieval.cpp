// help_retrieval.cpp: GetHelp and its helpers (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

String CPowerShellHelpManager::GetHelp(int, const String&) { return String(); }
String CPowerShellHelpManager::ResolveShortcut(const String&, String&) { return String(); }
String CPowerShellHelpManager::FindAboutArticle(const String&) { return String(); }
String CPowerShellHelpManager::TranslateAlias(const String&) { return String(); }

}  // namespace pshelp
