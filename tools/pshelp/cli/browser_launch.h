// browser_launch.h: starts the user's browser on an address (xdg-open on POSIX, the shell's
// open verb on Windows), without a shell in between.
#pragma once

#include <string>

namespace cli {

// True when the browser (or the program that starts it) could be started.
bool OpenInBrowser(const std::string& address);

}  // namespace cli
