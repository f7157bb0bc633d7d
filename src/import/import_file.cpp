// import_file.cpp: ImportFile (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

bool CPowerShellHelpManager::ImportFile(const String&, int) { return false; }

}  // namespace pshelp
