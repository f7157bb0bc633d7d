// catalog_loading.cpp: Init and the catalog list getters (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

bool CPowerShellHelpManager::Init() {
    m_bInitialized = true;
    return true;
}
int CPowerShellHelpManager::GetCmdLets(StringArray& items) { items.clear(); return 0; }
int CPowerShellHelpManager::GetAboutItems(StringArray& items) { items.clear(); return 0; }
int CPowerShellHelpManager::GetProviderHelp(StringArray& items) { items.clear(); return 0; }
int CPowerShellHelpManager::GetAliasItems(StringArray& items) { items.clear(); return 0; }
int CPowerShellHelpManager::GetModules(StringArray& items) { items.clear(); return -1; }
CModuleMap* CPowerShellHelpManager::GetModuleMap(const String&) { return nullptr; }
void CPowerShellHelpManager::ReadIndexFile(const String&) {}
void CPowerShellHelpManager::ReadContent(const String&) {}
void CPowerShellHelpManager::ReadAliasFile(const String&) {}
void CPowerShellHelpManager::ReadMap(int, const String&, const String&) {}
String CPowerShellHelpManager::ExtractShortDescription(String&) { return String(); }

}  // namespace pshelp
