// bench_maml_import: imports every MAML file of the corpus, one ImportFile per file into a
// fresh store as `pshelp import` does, against parsing the same files with pugixml alone
// (load_file, default options), both in this process. Each round parses, then imports; the
// ratio judged is the median over the rounds of import time / parse time in that round,
// which a machine whose speed drifts from moment to moment affects least. The best times
// are printed too. Then the peak memory of one import is measured: the peak resident set of
// `pshelp import` of the largest file (or of the file PSHELP_BENCH_PEAK_FILE names) over that
// of a pshelp that imports nothing, printed as a multiple of the file's size; and the same
// for a generated file of many small commands (20,000 of about 1.4 KB each), the shape whose
// pages and index outweigh its text the most.
// Skips with a message when the corpus is absent.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "median.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The peak resident set (kB) of `pshelp ARGS` with the data home given, or -1.
long PshelpPeakKb(const std::vector<std::string>& args, const fs::path& home) {
    std::vector<std::string> strings{PSHELP_BIN_DIR "/pshelp"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : strings) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// PshelpPeakKb measured from a fresh process (this program run again with --peak-of): the
// kernel keeps the peak of a process's memory before exec, so a child forked from this
// process, which has imported the corpus many times, would report this process's own peak.
long FreshPeakKb(const std::vector<std::string>& args, const fs::path& home) {
    std::vector<std::string> strings{"/proc/self/exe", "--peak-of", home.string()};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : strings) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[32] = {};
    const ssize_t n = child > 0 ? ::read(fds[0], text, sizeof text - 1) : -1;
    ::close(fds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return n > 0 ? std::atol(text) : -1;
}

// How much more memory than a pshelp that does nothing a `pshelp import` of the file takes
// at its peak (kB) in a fresh store; -1 when it cannot be measured.
long ImportPeakKb(const fs::path& file, const fs::path& home) {
    fs::create_directories(home);
    const long idle = FreshPeakKb({"root"}, home);
    const long import = FreshPeakKb({"import", file.string()}, home);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return idle >= 0 && import >= 0 ? import - idle : -1;
}

// A MAML file of `count` small commands, each with a synopsis, a description, one
// parameter and one example; false when it cannot be written.
bool WriteSmallCommands(const fs::path& path, int count) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<helpItems schema=\"maml\" xmlns=\"http://msh\">\n",
        out);
    for (int i = 0; i < count; ++i) {
        std::fprintf(
            out,
            "<command:command xmlns:maml=\"http://schemas.microsoft.com/maml/2004/10\" "
            "xmlns:command=\"http://schemas.microsoft.com/maml/dev/command/2004/10\" "
            "xmlns:dev=\"http://schemas.microsoft.com/maml/dev/2004/10\">\n"
            "<command:details><command:name>Get-Thing%d</command:name>"
            "<command:verb>Get</command:verb><command:noun>Thing%d</command:noun>\n"
            "<maml:description><maml:para>Gets thing number %d.</maml:para></maml:description>"
            "</command:details>\n"
            "<maml:description><maml:para>The Get-Thing%d command gets a thing.</maml:para>"
            "</maml:description>\n"
            "<command:syntax><command:syntaxItem><maml:name>Get-Thing%d</maml:name>\n"
            "<command:parameter required=\"false\" position=\"0\"><maml:name>Path</maml:name>"
            "<command:parameterValue required=\"true\">String</command:parameterValue>"
            "</command:parameter>\n</command:syntaxItem></command:syntax>\n"
            "<command:parameters><command:parameter required=\"false\" position=\"0\" "
            "pipelineInput=\"False\"><maml:name>Path</maml:name><maml:description><maml:para>"
            "The path.</maml:para></maml:description><command:parameterValue required=\"true\">"
            "String</command:parameterValue><dev:type><maml:name>String</maml:name></dev:type>"
            "</command:parameter></command:parameters>\n"
            "<command:examples><command:example><maml:title>Example 1</maml:title>"
            "<dev:code>Get-Thing%d -Path C:\\</dev:code><dev:remarks><maml:para>Gets it."
            "</maml:para></dev:remarks></command:example></command:examples>\n"
            "</command:command>\n",
            i, i, i, i, i, i);
    }
    std::fputs("</helpItems>\n", out);
    return std::fclose(out) == 0;
}

// Prints the peak memory of one import of `file` as a multiple of its size.
void PrintImportPeak(const char* label, const fs::path& file, const fs::path& home) {
    const long peakKb = ImportPeakKb(file, home);
    const double size = static_cast<double>(fs::file_size(file));
    if (peakKb >= 0) {
        std::printf(
            "peak memory of one import (%s): %.1f MB over %.1f MB of %s: %.2f times its size "
            "(target <= 3 + a constant)\n",
            label, peakKb / 1024.0, size / (1024 * 1024), file.filename().c_str(),
            peakKb * 1024.0 / size);
    } else {
        std::printf("peak memory of one import (%s): not measured\n", label);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--peak-of") {
        std::printf("%ld\n",
                    PshelpPeakKb(std::vector<std::string>(argv + 3, argv + argc), argv[2]));
        return 0;
    }
    const fs::path corpus = fs::path(PSHELP_CORPUS_DIR) / "maml";
    if (!fs::is_directory(corpus)) {
        std::printf("skipped: no corpus at %s\n", corpus.c_str());
        return 0;
    }
    std::vector<fs::path> files;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            files.push_back(entry.path());
            bytes += entry.file_size();
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<pshelp::String> widePaths;
    for (const fs::path& file : files)
        widePaths.push_back(pshelp::text::Utf8ToUtf16(file.string()));

    const fs::path base =
        fs::temp_directory_path() / ("pshelp_bench_maml_" + std::to_string(::getpid()));
    // PSHELP_BENCH_ROUNDS sets the counted rounds (for a run under a profiler, say).
    int rounds = 15;
    if (const char* wanted = std::getenv("PSHELP_BENCH_ROUNDS"))
        rounds = std::max(1, std::atoi(wanted));
    double bestParse = 1e9;
    double bestImport = 1e9;
    std::vector<double> ratios;
    int failures = 0;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the file cache and is not counted.
        auto start = std::chrono::steady_clock::now();
        for (const fs::path& file : files) {
            pugi::xml_document document;
            if (!document.load_file(file.c_str())) ++failures;
        }
        const double parse = Seconds(std::chrono::steady_clock::now() - start);

        const fs::path home = base / std::to_string(round);
        fs::create_directories(home);
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        double import = 0;
        {
            pshelp::CPowerShellHelpManager manager;
            start = std::chrono::steady_clock::now();
            for (const pshelp::String& path : widePaths) {
                if (!manager.ImportFile(path, 0)) ++failures;
            }
            import = Seconds(std::chrono::steady_clock::now() - start);
        }
        std::error_code ignored;
        fs::remove_all(home, ignored);
        if (round == 0) continue;
        bestParse = std::min(bestParse, parse);
        bestImport = std::min(bestImport, import);
        ratios.push_back(import / parse);
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);

    const double median = Median(ratios);
    const auto range = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("files %zu, %.1f MB; pugixml parse %.1f ms, import %.1f ms (best of %d rounds)\n",
                files.size(), static_cast<double>(bytes) / (1024 * 1024), bestParse * 1000,
                bestImport * 1000, rounds);
    if (failures) std::printf("failed imports or parses: %d\n", failures);
    std::printf("ratio of the best times: %.2f; of the rounds: %.2f to %.2f\n",
                bestImport / bestParse, *range.first, *range.second);
    std::printf("ratio import/pugixml-parse: %.2f, median of %d rounds (target <= 3)\n", median,
                rounds);

    fs::path largest = files.front();
    for (const fs::path& file : files) {
        if (fs::file_size(file) > fs::file_size(largest)) largest = file;
    }
    if (const char* wanted = std::getenv("PSHELP_BENCH_PEAK_FILE")) largest = wanted;
    PrintImportPeak("largest corpus file", largest, base / "peak");
    fs::create_directories(base);
    const fs::path small = base / "small-commands.xml";
    if (WriteSmallCommands(small, 20000)) {
        PrintImportPeak("many small commands", small, base / "peak");
    } else {
        std::printf("peak memory of one import (many small commands): not measured\n");
    }
    fs::remove_all(base, ignored);
    return failures ? 1 : 0;
}
