// import_about_files.cpp: ImportAboutFiles (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

bool CPowerShellHelpManager::ImportAboutFiles(const String&, int) { return false; }

}  // namespace pshelp
