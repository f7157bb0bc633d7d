// manager.cpp: construction of the manager (content root, default settings), destruction,
// the module map ownership and the setting methods.
#include "pshelp/PowerShellHelpManager.h"

#include "engine/manager_cache.h"
#include "engine/store/content_root.h"
#include "platform/platform.h"

namespace pshelp {

// Sets up the manager's starting state, keeps the font and indent settings, and frees the module
// maps. The settings are only stored here; SetUpImporter copies them into the importer at the
// start of an import, so a change affects later imports only. ClearMap drops the maps together
// with the details kept for them, and the destructor relies on it.
CPowerShellHelpManager::CPowerShellHelpManager()
    : m_ContentRoot(ResolveContentRoot()),
      m_bInitialized(false),
      m_HelpFontFace(u"Arial"),
      m_HelpFontSize(10),
      m_AboutFontFace(u"Courier New"),
      m_AboutFontSize(10),
      m_RightIndent(10),
      m_LeftIndent(20),
      m_Cache(new ManagerCache) {
    m_ItemIndex.reserve(17);
    m_ImportedNames.reserve(17);
    m_ModuleByName.reserve(17);
}

CPowerShellHelpManager::~CPowerShellHelpManager() { ClearMap(); }

void CPowerShellHelpManager::InitialSetup() {}

void CPowerShellHelpManager::ClearMap() {
    m_ModuleByName.clear();
    for (CModuleMap* map : m_ModuleMaps) delete map;  // null entries are skipped by delete
    // Dropping the deleted pointers keeps a second ClearMap, such as the destructor's, from
    // deleting them again.
    m_ModuleMaps.clear();
    if (m_Cache) m_Cache->moduleDetails.clear();
}

bool CPowerShellHelpManager::IsInitialized() { return m_bInitialized; }

void CPowerShellHelpManager::SetHelpFont(const String& face, int size) {
    m_HelpFontFace = face;
    m_HelpFontSize = size;
}

void CPowerShellHelpManager::SetAboutFont(const String& face, int size) {
    m_AboutFontFace = face;
    m_AboutFontSize = size;
}

// The right indent comes first, then the left one.
void CPowerShellHelpManager::SetIndent(int first, int second) {
    m_RightIndent = first;
    m_LeftIndent = second;
}

}  // namespace pshelp
