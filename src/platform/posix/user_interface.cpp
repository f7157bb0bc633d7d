// user_interface.cpp: POSIX has no host window and no progress window of its own; a host
// that wants progress installs its presenter.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

void* HostMainWindow() { return nullptr; }

ProgressPresenter* DefaultProgressPresenter() { return nullptr; }

}  // namespace platform
}  // namespace pshelp
