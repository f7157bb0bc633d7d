// commands.h: the commands of `pshelp`: the command table (command_table.cpp), the function
// that runs each, the help texts built from it, and the exit statuses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // nothing found, or the engine reported false
constexpr int kExitUsage = 2;   // a fault in the command line

using Arguments = std::vector<std::string>;
using CommandFunction = int (*)(const Arguments& args);

struct CommandInfo {
    const char* name;
    const char* synopsis;  // "pshelp get TYPE NAME [--text]"
    const char* summary;   // one line for the overview
    const char* help;      // the rest of `pshelp COMMAND --help`: details and examples
    CommandFunction run;
};

// The command table (command_table.cpp), in the order the overview lists the commands.
extern const CommandInfo kCommands[];
extern const std::size_t kCommandCount;

// The command of that name, or null.
const CommandInfo* FindCommand(const std::string& name);
// The command whose name a mistyped one is close to ("shwo" gives "show"), or "".
std::string CloseCommandName(const std::string& typed);

// `pshelp --help`.
std::string OverviewHelp();
// `pshelp --version`: the version of pshelp and of the library it runs on.
std::string VersionText();
// `pshelp COMMAND --help`.
std::string CommandHelp(const CommandInfo& command);

int RunImport(const Arguments& args);
int RunImportAbout(const Arguments& args);
int RunImportAliases(const Arguments& args);
int RunImportTree(const Arguments& args);
int RunList(const Arguments& args);
int RunModule(const Arguments& args);
int RunGet(const Arguments& args);
int RunSearch(const Arguments& args);
int RunFind(const Arguments& args);
int RunNote(const Arguments& args);
int RunRoot(const Arguments& args);
int RunDemo(const Arguments& args);
int RunShow(const Arguments& args);
int RunCompletion(const Arguments& args);
int RunServe(const Arguments& args);

}  // namespace cli
