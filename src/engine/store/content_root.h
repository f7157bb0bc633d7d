// content_root.h: where the engine's content lives.
#pragma once

#include "pshelp/types.h"

namespace pshelp {

// The common data folder + "Quendra/Folioscope/Content", each level created; the fixed
// fallback root when that folder cannot be determined (its parents are then not created).
// The root itself is created in both cases. No trailing separator.
String ResolveContentRoot();

// The content root's PowerShell folder, which holds the imported help, created (the root as
// ResolveContentRoot makes it). Each import resolves it afresh. No trailing separator.
String ResolvePowerShellFolder();

}  // namespace pshelp
