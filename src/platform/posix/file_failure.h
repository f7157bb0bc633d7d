// file_failure.h: the FileFailure of an errno value, for the POSIX file functions.
#pragma once

#include "platform/platform.h"

namespace pshelp {
namespace platform {
namespace posix {

FileFailure FailureOfErrno(int error);
// Records the failure of errno as the thread's last file failure.
void NoteErrno(int error);

}  // namespace posix
}  // namespace platform
}  // namespace pshelp
