// trivial_host: the floor of a cold start, a program linked to the engine's shared library
// that asks it for its version and exits.
#include <cstdio>

#include "pshelp/HelpExports.h"

int main() {
    std::printf("%s\n", Help_GetVersion());
    return 0;
}
