// cli_runner.cpp: subprocess runs of pshelp for the command-line tests.
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/bytes.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace pshelp {
namespace test_support {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> RunResult::OutLines() const { return SplitLines(out); }
std::vector<std::string> RunResult::ErrLines() const { return SplitLines(err); }

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& dataHome, const std::string& input,
                     const std::map<std::string, std::string>& env, const std::string& workDir) {
    TempFolder io("pshelp-cli-io-");
    const std::string inPath = io.Path("in");
    const std::string outPath = io.Path("out");
    const std::string errPath = io.Path("err");
    WriteBytes(inPath, input);

    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr)
            variables[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
    }
    variables.erase("XDG_DATA_HOME");
    variables.erase("COLUMNS");
    variables.erase("NO_COLOR");
    if (!dataHome.empty()) variables["XDG_DATA_HOME"] = dataHome;
    for (const auto& [name, value] : env) variables[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : variables) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    RunResult result;
    if (spawned != 0) {
        result.err = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

std::string PshelpPath() { return PSHELP_BIN_DIR "/pshelp"; }

RunResult Pshelp(const std::vector<std::string>& args, const std::string& dataHome,
                 const std::string& input) {
    return RunProgram(PshelpPath(), args, dataHome, input);
}

std::string ContentRootOf(const std::string& dataHome) {
    return dataHome + "/Quendra/Folioscope/Content";
}

std::string SamplesDir() { return PSHELP_SOURCE_DIR "/samples"; }

std::string ImportSamples(const std::string& dataHome) {
    const std::string en = SamplesDir() + "/Larkspur.Inventory/en-US";
    RunResult run = Pshelp({"import", en + "/Larkspur.Inventory.dll-Help.xml"}, dataHome);
    if (run.status != 0) return "import: " + run.err;
    run = Pshelp({"import-about", en}, dataHome);
    if (run.status != 0) return "import-about: " + run.err;
    std::error_code error;
    fs::copy(SamplesDir() + "/content", ContentRootOf(dataHome),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return "copy: " + error.message();
    return {};
}

}  // namespace test_support
}  // namespace pshelp
