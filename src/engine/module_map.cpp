// module_map.cpp: the module map object; its four lists are filled by the catalog loader.
#include "pshelp/ModuleMap.h"

namespace pshelp {

CModuleMap::CModuleMap() = default;
CModuleMap::~CModuleMap() = default;

}  // namespace pshelp
