// notes.cpp: the user's notes (not yet built).
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

String CPowerShellHelpManager::GetNotes(int, const String&, const String&) { return String(); }
void CPowerShellHelpManager::SetNotes(int, const String&, const String&, const String&) {}

}  // namespace pshelp
