// manifests.cpp: reading every module manifest of the shared formats folder, against one
// import of the corpus's smallest MAML help file (ImportFile into an empty content root, its
// reload included). Rounds alternate the two; the figure is the median ratio of the rounds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_system.h"
#include "import/module_manifest.h"
#include "median.h"
#include "pshelp/PowerShellHelpManager.h"

namespace fs = std::filesystem;

namespace {

// Collects the manifests and picks the smallest help file, then times reading all of the former
// against importing the latter, nine times over. Each round gets its own data home, set before the
// manager is created, so no import finds the pages of an earlier one. The best times are only
// printed for information; the judged figure comes from the ratios within the rounds.
double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}


}  // namespace

int main() {
    const fs::path corpus = PSHELP_CORPUS_DIR;
    // The formats folder is a sibling of the corpus folder, so the corpus path must not end in a
    // separator: parent_path would then give the corpus itself.
    const fs::path folder = corpus.parent_path() / "formats" / "manifests";
    if (!fs::is_directory(folder) || !fs::is_directory(corpus / "maml")) {
        std::printf("skipped: no manifests at %s or no corpus at %s\n", folder.string().c_str(),
                    corpus.string().c_str());
        return 0;
    }
    std::vector<fs::path> manifests;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".psd1") continue;
        manifests.push_back(entry.path());
        bytes += entry.file_size();
    }
    fs::path smallest;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "maml")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        // The empty test comes first so that file_size isn't asked about an empty path. On equal
        // sizes the file met first stays.
        if (smallest.empty() || entry.file_size() < fs::file_size(smallest)) smallest = entry.path();
    }
    const fs::path base = fs::temp_directory_path() / ("pshelp-bench-manifests-" + std::to_string(std::rand()));
    constexpr int kRounds = 9;
    std::vector<double> ratios;
    double bestRead = 1e9;
    double bestImport = 1e9;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (const fs::path& path : manifests) {
            pshelp::ModuleManifest manifest;
            // A new manifest object per file keeps values of one from carrying over into the next.
            pshelp::ReadModuleManifestFile(bench::WidePath(path), manifest);
        }
        const double read = Seconds(std::chrono::steady_clock::now() - start);

        const fs::path home = base / std::to_string(round);
        fs::create_directories(home);
        bench::UseDataHome(home);
        // The clock restarts here to leave out the making of the folder. The block below ends
        // before it is read, so creating and destroying the manager count as part of the import.
        start = std::chrono::steady_clock::now();
        {
            pshelp::CPowerShellHelpManager manager;
            if (!manager.ImportFile(bench::WidePath(smallest), 0)) ++failures;
        }
        const double import = Seconds(std::chrono::steady_clock::now() - start);
        bestRead = std::min(bestRead, read);
        bestImport = std::min(bestImport, import);
        // Both times come from the same round, so a slow moment tends to affect both. Reading in 2
        // ms against importing in 8 ms gives 0.25.
        ratios.push_back(read / import);
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    std::printf("manifests %zu, %.1f kB; read all %.2f ms; import of %s (%.1f kB) %.2f ms "
                "(best of %d rounds)\n",
                manifests.size(), static_cast<double>(bytes) / 1024, bestRead * 1000,
                smallest.filename().string().c_str(),
                static_cast<double>(fs::file_size(smallest)) / 1024, bestImport * 1000, kRounds);
    if (failures) std::printf("failed imports: %d\n", failures);
    std::printf("ratio every-manifest-read/smallest-MAML-import: %.2f, median of %d rounds "
                "(target <= 1)\n",
                Median(ratios), kRounds);
    // Only a failed import changes the exit code; a missed target is just printed.
    return failures ? 1 : 0;
}
