// main.cpp: pshelp, the command-line host of the engine: finds the command, hands it its
// arguments and turns usage faults and escaped engine exceptions into exit statuses.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "cli_args.h"
#include "commands.h"
#include "completion.h"
#include "host_os.h"
#include "output.h"

namespace {

int UsageFault(const std::string& message, const std::string& command) {
    cli::Message(message);
    std::fprintf(stderr, "try 'pshelp %s--help'\n", command.empty() ? "" : (command + " ").c_str());
    return cli::kExitUsage;
}

int Run(const cli::Arguments& args) {
    if (args.empty()) return UsageFault("no command given", "");
    const std::string& name = args[0];
    const cli::Arguments rest(args.begin() + 1, args.end());
    if (name == "--help" || name == "-h") {
        cli::Out(cli::OverviewHelp());
        return cli::kExitOk;
    }
    if (name == "__complete") {  // what the completion scripts ask; not in the overview
        return cli::RunComplete(rest);
    }
    if (name == "--version") {
        cli::Out(cli::VersionText());
        return cli::kExitOk;
    }
    if (name == "help") {
        if (rest.empty() || cli::WantsHelp(rest)) {
            cli::Out(cli::OverviewHelp());
            return cli::kExitOk;
        }
        const cli::CommandInfo* command = cli::FindCommand(rest[0]);
        if (command == nullptr || rest.size() > 1) {
            return UsageFault("no help for '" + rest[0] + "': not a command", "");
        }
        cli::Out(cli::CommandHelp(*command));
        return cli::kExitOk;
    }
    const cli::CommandInfo* command = cli::FindCommand(name);
    if (command == nullptr) {
        if (name.size() > 1 && name[0] == '-')
            return UsageFault("unknown option '" + name + "'", "");
        // Any other word is the name of an item: `pshelp Get-ChildItem` shows its help. With
        // a further argument that is not an option it is rather a mistyped command.
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == "--parameter") {
                ++i;
            } else if (rest[i] == "--" || rest[i].empty() || rest[i][0] != '-') {
                const std::string near = cli::CloseCommandName(name);
                return UsageFault("unknown command '" + name + "'" +
                                      (near.empty() ? "" : "; did you mean '" + near + "'?"),
                                  "");
            }
        }
        command = cli::FindCommand("show");
        if (cli::WantsHelp(rest)) {
            cli::Out(cli::CommandHelp(*command));
            return cli::kExitOk;
        }
        try {
            const int status = command->run(args);
            // A word that names no item may be a mistyped command.
            const std::string near = cli::CloseCommandName(name);
            if (status == cli::kExitFailed && !near.empty())
                cli::Message("or did you mean the command 'pshelp " + near + "'?");
            return status;
        } catch (const cli::UsageError& error) {
            return UsageFault(error.what(), error.Command());
        }
    }
    if (cli::WantsHelp(rest)) {
        cli::Out(cli::CommandHelp(*command));
        return cli::kExitOk;
    }
    try {
        return command->run(rest);
    } catch (const cli::UsageError& error) {
        return UsageFault(error.what(), error.Command());
    }
}

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    cli::PrepareStandardStreams();
    int status;
    try {
        status = Run(cli::CommandLineArguments(argc, argv));
    } catch (const std::bad_alloc&) {
        cli::Message("out of memory");
        status = cli::kExitFailed;
    } catch (const std::exception& error) {
        cli::Message(std::string("error: ") + error.what());
        status = cli::kExitFailed;
    }
    if (cli::OutputFailed()) {
        std::fprintf(stderr, "pshelp: cannot write to standard output\n");
        if (status == cli::kExitOk) status = cli::kExitFailed;
    }
    return status;
}
