// temporary_files.h: the names of the temporary files that hold a new version of a file
// until it is renamed into place, and how a leftover one is known.
//
//   const long writer = detail::WriterOfTemporaryName(u".index.dat.4711.0.tmp");  // 4711
#pragma once

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace detail {

// The id of this process (each backend has its own).
unsigned long CurrentProcessId();
// The process id in a name of TemporaryFileName's form, or 0 when the name has another form.
long WriterOfTemporaryName(const String& name);

}  // namespace detail
}  // namespace platform
}  // namespace pshelp
