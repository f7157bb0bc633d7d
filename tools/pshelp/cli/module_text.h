// module_text.h: what `pshelp show MODULE` prints: the module's version and description, its
// commands, its aliases with the commands they stand for, and its about topics.
//
//   Out(ModuleText(manager, u"PSReadLine", *manager.GetModuleMap(u"PSReadLine")));
#pragma once

#include <string>

#include "pshelp/ModuleMap.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

// The module's sections, each heading followed by its lines indented by four blanks; a
// section with nothing to say is left out, COMMANDS stands even when empty. The about topics
// are those named after the module: about_<Name>, or about_<last part of a dotted Name>,
// alone or followed by '_'.
std::string ModuleText(pshelp::CPowerShellHelpManager& manager, const pshelp::String& name,
                       const pshelp::CModuleMap& map);

}  // namespace cli
