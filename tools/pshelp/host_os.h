// host_os.h: the few operating-system services the command line needs beside the engine:
// terminal tests, the environment, and the arguments as UTF-8. One file with a POSIX and
// a Windows branch, since the host links only the engine's public interface.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// Puts the standard streams in binary mode where the platform translates line ends, so
// that page text leaves the program byte for byte.
void PrepareStandardStreams();

// The program's arguments after its name, as UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// True when `stream` is an interactive terminal.
bool IsTerminal(std::FILE* stream);

// The width of the terminal behind standard output: $COLUMNS when it holds a sensible
// number, else what the terminal reports, else 80.
int TerminalColumns();

// Sets an environment variable of this process (and of programs it starts).
bool SetEnvironment(const char* name, const std::string& value);

// The value of an environment variable, or empty.
std::string GetEnvironment(const char* name);

}  // namespace cli
