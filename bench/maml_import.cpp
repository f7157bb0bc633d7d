// bench_maml_import: imports every MAML file of the corpus, one ImportFile per file into a
// fresh store as `pshelp import` does, against parsing the same files with pugixml alone
// (load_file, default options), both in this process. Each round parses, then imports; the
// ratio judged is the median over the rounds of import time / parse time in that round,
// which a machine whose speed drifts from moment to moment affects least. The best times
// are printed too.
// Skips with a message when the corpus is absent.
#include <stdlib.h>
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

}  // namespace

int main() {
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
    return failures ? 1 : 0;
}
