// cli_runner.h: runs the built pshelp as a subprocess, the way a user or a script does, with
// a content root of the test's own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace pshelp {
namespace test_support {

using RunResult = ProgramResult;

// Runs `program` with `args`; the engine's data folder is `dataHome` (XDG_DATA_HOME and
// PSHELP_COMMON_APPDATA, so on every system; both left out when it is empty), COLUMNS and
// NO_COLOR are removed, `env` adds or replaces variables; `input` is standard input;
// `workDir` the working folder (empty: the current one).
RunResult RunInDataHome(const std::string& program, const std::vector<std::string>& args,
                        const std::string& dataHome, const std::string& input = {},
                        const std::map<std::string, std::string>& env = {},
                        const std::string& workDir = {});

// pshelp of this build.
std::string PshelpPath();

// Runs the built pshelp.
RunResult Pshelp(const std::vector<std::string>& args, const std::string& dataHome,
                 const std::string& input = {});

// The content root the engine makes below a data home, with the engine's separators.
std::string ContentRootOf(const std::string& dataHome);

// `folder` and `relative` joined by the engine, each '/' of `relative` given as the engine's
// separator: the form in which the engine prints paths below a folder.
std::string EnginePath(const std::string& folder, const std::string& relative);

// Fills a data home as a user would: imports the samples' help file and about topics with
// pshelp and copies the samples' library content into the content root. Returns an empty
// string on success, otherwise what failed.
std::string ImportSamples(const std::string& dataHome);

// Where the samples are.
std::string SamplesDir();

}  // namespace test_support
}  // namespace pshelp
