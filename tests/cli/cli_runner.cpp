// cli_runner.cpp: subprocess runs of pshelp for the command-line tests.
#include "cli_runner.h"

#include <filesystem>

#include "platform/platform.h"
#include "support/bytes.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace test_support {

// Each call here ends in RunInDataHome, which describes one subprocess in a ProgramCall and hands
// it to RunProgram. Pshelp fixes the program to the built binary, and ImportSamples chains two
// such runs and a folder copy. No state is kept in memory between runs, so the data home folder is
// what carries an import over to the next call.
RunResult RunInDataHome(const std::string& program, const std::vector<std::string>& args,
                        const std::string& dataHome, const std::string& input,
                        const std::map<std::string, std::string>& env, const std::string& workDir) {
    ProgramCall call;
    call.program = program;
    call.args = args;
    call.unset = {"XDG_DATA_HOME", "PSHELP_COMMON_APPDATA", "COLUMNS", "NO_COLOR"};
    if (!dataHome.empty()) {
        call.set["XDG_DATA_HOME"] = dataHome;
        call.set["PSHELP_COMMON_APPDATA"] = dataHome;
    }
    // Comes after the data home, so an entry of the same name replaces it.
    for (const auto& [name, value] : env) call.set[name] = value;
    call.input = input;
    call.workDir = workDir;
    return RunProgram(call);
}

std::string PshelpPath() { return PSHELP_BIN_DIR "/pshelp"; }

RunResult Pshelp(const std::vector<std::string>& args, const std::string& dataHome,
                 const std::string& input) {
    return RunInDataHome(PshelpPath(), args, dataHome, input);
}

std::string EnginePath(const std::string& folder, const std::string& relative) {
    String path = Wide(folder);
    std::size_t start = 0;
    // The bound includes size() so that an empty last part is still joined. For "a/b", start goes
    // 0, 2, 4, and 4 > 3 ends the loop.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        path = platform::JoinPath(path, Wide(relative.substr(start, end - start)));
        start = end + 1;
    }
    return Utf8(path);
}

std::string ContentRootOf(const std::string& dataHome) {
    return EnginePath(dataHome, "Quendra/Folioscope/Content");
}

std::string SamplesDir() { return PSHELP_SOURCE_DIR "/samples"; }

std::string ImportSamples(const std::string& dataHome) {
    const std::string en = SamplesDir() + "/Larkspur.Inventory/en-US";
    RunResult run = Pshelp({"import", en + "/Larkspur.Inventory.dll-Help.xml"}, dataHome);
    if (run.status != 0) return "import: " + run.err;
    run = Pshelp({"import-about", en}, dataHome);
    if (run.status != 0) return "import-about: " + run.err;
    // With an error code, a failed copy becomes a returned text instead of an exception. The copy
    // creates its target folder but not the folders above it, so those must exist by now.
    std::error_code error;
    fs::copy(SamplesDir() + "/content", ContentRootOf(dataHome),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return "copy: " + error.message();
    return {};
}

}  // namespace test_support
}  // namespace pshelp
