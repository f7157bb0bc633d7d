// cli_runner.h: runs the built pshelp as a subprocess, the way a user or a script does, with
// a content root of the test's own.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pshelp {
namespace test_support {

struct RunResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;

    // The lines of standard output / error, without their line feeds.
    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

// Runs `program` with `args`; XDG_DATA_HOME is `dataHome` (left out when empty), COLUMNS
// and NO_COLOR are removed, `env` adds or replaces variables; `input` is standard input;
// `workDir` the working folder (empty: the current one).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& dataHome, const std::string& input = {},
                     const std::map<std::string, std::string>& env = {},
                     const std::string& workDir = {});

// pshelp of this build.
std::string PshelpPath();

// Runs the built pshelp.
RunResult Pshelp(const std::vector<std::string>& args, const std::string& dataHome,
                 const std::string& input = {});

// The content root the engine makes below a data home.
std::string ContentRootOf(const std::string& dataHome);

// Fills a data home as a user would: imports the samples' help file and about topics with
// pshelp and copies the samples' library content into the content root. Returns an empty
// string on success, otherwise what failed.
std::string ImportSamples(const std::string& dataHome);

// Where the samples are.
std::string SamplesDir();

}  // namespace test_support
}  // namespace pshelp
