// help_info.h: a module's HelpInfo.xml (<Module>_<GUID>_HelpInfo.xml, beside the archives
// Save-Help leaves): the cultures its help is there in, each with its version.
//
//   HelpInfo info;
//   if (ReadHelpInfoFile(path, info)) for (const HelpInfoCulture& c : info.cultures) ...
#pragma once

#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct HelpInfoCulture {
    String name;     // UICultureName ("en-US")
    String version;  // UICultureVersion ("5.0.2.0"), "" when missing
};

struct HelpInfo {
    std::vector<HelpInfoCulture> cultures;  // in the file's order; those without a name left out
};

// Reads HelpInfo/SupportedUICultures/UICulture (element names in any letter case). False
// when the file cannot be read or is no well-formed XML with a HelpInfo element.
bool ReadHelpInfoFile(const String& path, HelpInfo& info);

// The parts of a HelpInfo file's name, <Module>_<GUID>_HelpInfo.xml; false for another name.
bool ParseHelpInfoName(const String& fileName, String& module, String& guid);

}  // namespace pshelp
