// ModuleMap.h: the four name lists of one PowerShell module, read by the host directly.
#pragma once

#include "pshelp/export.h"
#include "pshelp/types.h"

namespace pshelp {

// Filled from a module map file ("[CmdLets]", "[Functions]", "[Aliases]", "[Workflows]"
// sections). Owned by the manager; valid until its ClearMap or destruction.
class PSHELP_API CModuleMap {
public:
    CModuleMap();
    ~CModuleMap();

    StringArray m_CmdLets;
    StringArray m_Functions;
    StringArray m_Aliases;
    StringArray m_Workflows;
};

}  // namespace pshelp
