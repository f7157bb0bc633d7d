// host_os.h: the few operating-system services the command line needs beside the engine:
// terminal tests, the pager, the environment, the user's culture and the arguments as
// UTF-8. One file with a POSIX and a Windows branch, since the host links only the
// engine's public interface.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// Puts the standard streams in binary mode where the platform translates line ends, so
// that page text leaves the program byte for byte. On Windows a console is switched to
// UTF-8 until the program ends.
void PrepareStandardStreams();

// The program's arguments after its name, as UTF-8 (Windows: from wmain's wide arguments,
// so characters outside the ANSI code page arrive whole).
#if defined(_WIN32)
std::vector<std::string> CommandLineArguments(int argc, wchar_t** argv);
#else
std::vector<std::string> CommandLineArguments(int argc, char** argv);
#endif

// True when `stream` is an interactive terminal.
bool IsTerminal(std::FILE* stream);

// The width of the terminal behind standard output: $COLUMNS when it holds a sensible
// number, else what the terminal reports, else 80.
int TerminalColumns();

// Writes `utf8` through $PAGER (POSIX: else "less -R" when less is on the PATH) and waits
// for the pager to end. False, with nothing written, when there is no pager to use.
bool WriteThroughPager(const std::string& utf8);

// Sets an environment variable of this process (and of programs it starts); the value is
// UTF-8.
bool SetEnvironment(const char* name, const std::string& value);

// The value of an environment variable as UTF-8, or empty.
std::string GetEnvironment(const char* name);

// The variable that names the engine's data folder on this system: XDG_DATA_HOME on POSIX,
// PSHELP_COMMON_APPDATA on Windows.
const char* DataHomeVariable();

// A line of this system's shell that sets a variable: export NAME=VALUE (quoted for sh) on
// POSIX, set "NAME=VALUE" for cmd on Windows.
std::string SetVariableCommand(const char* name, const std::string& value);

// The folder of the running program as UTF-8 (POSIX: of /proc/self/exe; Windows: of
// GetModuleFileNameW), without a trailing separator; "" when the system cannot say.
std::string ExecutableFolder();

// The user's culture as the system's settings give it outside the locale variables
// ("de-AT"): the user's locale on Windows; "" on POSIX, where the locale variables are all.
std::string SystemCulture();

}  // namespace cli
