// bench_markdown_import: one module in two forms: the platyPS markdown of
// Microsoft.PowerShell.Management (one ImportMarkdownFiles of its folder) against the MAML of
// the same module's Save-Help cab (one ImportFile, the cab unpacked by bsdtar first), each into
// a fresh store, alternated round by round, both in this process. The ratio judged (target at
// most 1.5) is that of the whole imports: the median over the rounds of the markdown import's
// time over the MAML import's. The two are different releases and hold different numbers of
// commands (61 and 89), so the ratio per command imported, (markdown time / its commands) /
// (MAML time / its commands), is printed beside it. Skips with a message when the formats
// folder or bsdtar is absent.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "median.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

const char kManagementCab[] =
    "updatable-help/PowerShell-PowerShell/"
    "Microsoft.PowerShell.Management_eefcb906-b326-4e99-9f54-8b4bb6ef3c6d_en-US_helpcontent.cab";
const char kManagementMarkdown[] =
    "markdown/PowerShell-Docs/reference/7.6/Microsoft.PowerShell.Management";

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Unpacks the cab into `folder` with bsdtar (no shell); true when it ran and succeeded.
bool Unpack(const fs::path& cab, const fs::path& folder) {
    std::vector<std::string> strings{PSHELP_BSDTAR, "-xf", cab.string(), "-C", folder.string()};
    std::vector<char*> argv;
    for (std::string& arg : strings) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

int CommandCount() {
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    pshelp::StringArray names;
    return manager.GetCmdLets(names);
}

}  // namespace

int main() {
    const fs::path formats(PSHELP_FORMATS_DIR);
    const fs::path markdown = formats / kManagementMarkdown;
    if (!fs::is_directory(markdown) || !fs::is_regular_file(formats / kManagementCab)) {
        std::printf("skipped: no formats folder at %s\n", PSHELP_FORMATS_DIR);
        return 0;
    }
    if (std::string(PSHELP_BSDTAR).empty()) {
        std::printf("skipped: bsdtar was not found when the build was configured\n");
        return 0;
    }
    const fs::path base =
        fs::temp_directory_path() / ("pshelp_bench_markdown_" + std::to_string(::getpid()));
    const fs::path unpacked = base / "cab";
    fs::create_directories(unpacked);
    if (!Unpack(formats / kManagementCab, unpacked)) {
        std::printf("bsdtar could not unpack %s\n", kManagementCab);
        return 1;
    }
    pshelp::String maml;
    std::uintmax_t mamlBytes = 0;
    for (const auto& entry : fs::directory_iterator(unpacked)) {
        if (entry.path().extension() == ".xml") {
            maml = pshelp::text::Utf8ToUtf16(entry.path().string());
            mamlBytes = entry.file_size();
        }
    }
    pshelp::StringArray pages;
    std::uintmax_t markdownBytes = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(markdown)) {
        if (entry.is_regular_file() && entry.path().extension() == ".md")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        pages.push_back(pshelp::text::Utf8ToUtf16(file.string()));
        markdownBytes += fs::file_size(file);
    }

    // PSHELP_BENCH_ROUNDS sets the counted rounds (for a run under a profiler, say).
    int rounds = 15;
    if (const char* wanted = std::getenv("PSHELP_BENCH_ROUNDS"))
        rounds = std::max(1, std::atoi(wanted));
    std::vector<double> perCommand;
    std::vector<double> whole;
    double bestMaml = 1e9;
    double bestMarkdown = 1e9;
    int mamlCommands = 0;
    int markdownCommands = 0;
    int failures = 0;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the file cache and is not counted; odd rounds import the markdown first.
        double seconds[2] = {0, 0};  // MAML, markdown
        int commands[2] = {0, 0};
        for (int step = 0; step < 2; ++step) {
            const int form = (round % 2 == 0) ? step : 1 - step;
            const fs::path home = base / ("home" + std::to_string(form));
            fs::create_directories(home);
            ::setenv("XDG_DATA_HOME", home.c_str(), 1);
            {
                pshelp::CPowerShellHelpManager manager;
                const auto start = std::chrono::steady_clock::now();
                if (form == 0) {
                    if (!manager.ImportFile(maml, 0)) ++failures;
                } else {
                    for (const pshelp::ImportResult& result : manager.ImportMarkdownFiles(pages, 0))
                        if (!result.Succeeded()) ++failures;
                }
                seconds[form] = Seconds(std::chrono::steady_clock::now() - start);
            }
            commands[form] = CommandCount();
            std::error_code ignored;
            fs::remove_all(home, ignored);
        }
        mamlCommands = commands[0];
        markdownCommands = commands[1];
        if (round == 0 || commands[0] == 0 || commands[1] == 0) continue;
        bestMaml = std::min(bestMaml, seconds[0]);
        bestMarkdown = std::min(bestMarkdown, seconds[1]);
        whole.push_back(seconds[1] / seconds[0]);
        perCommand.push_back((seconds[1] / commands[1]) / (seconds[0] / commands[0]));
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (perCommand.empty()) {
        std::printf("nothing imported (failed imports: %d)\n", failures);
        return 1;
    }

    std::printf(
        "MAML: %d commands, %.1f MB, import %.1f ms; markdown: %zu files, %d commands, %.1f MB, "
        "import %.1f ms (best of %d rounds)\n",
        mamlCommands, static_cast<double>(mamlBytes) / (1024 * 1024), bestMaml * 1000,
        files.size(), markdownCommands, static_cast<double>(markdownBytes) / (1024 * 1024),
        bestMarkdown * 1000, rounds);
    if (failures) std::printf("failed imports: %d\n", failures);
    std::printf(
        "ratio markdown/MAML of the whole imports: %.2f, median of %d rounds (target <= 1.5)\n",
        Median(whole), rounds);
    std::printf("ratio markdown/MAML per command imported: %.2f, median of %d rounds\n",
                Median(perCommand), rounds);
    return failures ? 1 : 0;
}
