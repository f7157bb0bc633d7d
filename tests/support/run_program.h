// run_program.h: runs a program as a child process, the way a user or a script starts it,
// and captures what it writes, with a bounded wait.
//
//     ProgramCall call{"/usr/bin/env", {"-u", "HOME"}};
//     call.set["LANG"] = "C";
//     const ProgramResult run = RunProgram(call);  // run.status, run.out, run.err
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pshelp {
namespace test_support {

struct ProgramCall {
    std::string program;                     // a path (UTF-8), not looked up on the PATH
    std::vector<std::string> args;           // after the program's name, each passed as it is
    std::map<std::string, std::string> set;  // variables added or replaced
    std::vector<std::string> unset;          // variables removed (before `set` applies)
    std::string input;                       // the whole of standard input
    std::string workDir;                     // the working folder; empty: this process's own
    double timeoutSeconds = 300;             // the child is killed when it runs longer
};

struct ProgramResult {
    int status = -1;        // exit status; -1 when the program did not exit normally
    bool timedOut = false;  // killed for running past the bound
    std::string out;        // standard output, byte for byte
    std::string err;        // standard error, byte for byte (or why it could not start)

    // The lines of standard output / error, without their line feeds.
    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

// Runs `call.program` and waits for it to end (or kills it past the bound). Standard input
// is `call.input`; standard output and error go to files read after the child ends, so no
// amount of output can block it. A program that cannot be started gives status -1 and says
// why in `err`.
ProgramResult RunProgram(const ProgramCall& call);

}  // namespace test_support
}  // namespace pshelp
