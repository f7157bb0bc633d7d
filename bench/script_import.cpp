// bench_script_import: the comment-based help of every script and module file of the
// formats folder's comment-help/, one ImportScriptFile per file into a fresh store as
// `pshelp import-tree` does, against importing the MAML files of the corpus the same way,
// each as time per byte of its files; rounds alternate the two. The ratio judged (target at
// most 1) is the median over the rounds of the scan's seconds per byte (reading the help of
// every file held in memory: tokens, placement, param(), the MAML document) over the MAML
// import's. The whole script import's ratio is printed beside it: it writes a bundle and
// reloads the catalog per file, as every import does, and the files are small.
// Skips with a message when either folder is absent.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/script_help.h"
#include "import/script_maml.h"
#include "median.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Files {
    std::vector<pshelp::String> paths;
    std::uintmax_t bytes = 0;
};

Files FindFiles(const fs::path& folder, const std::vector<std::string>& extensions) {
    Files files;
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        found.push_back(entry.path());
        files.bytes += entry.file_size();
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& file : found)
        files.paths.push_back(pshelp::text::Utf8ToUtf16(file.string()));
    return files;
}

// Seconds to import every file into a fresh store below `home`.
template <typename Import>
double TimeImports(const Files& files, const fs::path& home, Import import) {
    fs::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    pshelp::CPowerShellHelpManager manager;
    const auto start = std::chrono::steady_clock::now();
    for (const pshelp::String& path : files.paths) import(manager, path);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    // --read-only: only the reading, many times over (for a profiler).
    const bool readOnly = argc > 1 && std::string(argv[1]) == "--read-only";
    const fs::path scripts = fs::path(PSHELP_CORPUS_DIR) / ".." / "formats" / "comment-help";
    const fs::path maml = fs::path(PSHELP_CORPUS_DIR) / "maml";
    if (!fs::is_directory(scripts) || !fs::is_directory(maml)) {
        std::printf("skipped: no formats folder or corpus beside %s\n", PSHELP_CORPUS_DIR);
        return 0;
    }
    const Files scriptFiles = FindFiles(scripts, {".ps1", ".psm1"});
    const Files mamlFiles = FindFiles(maml, {".xml"});
    std::vector<pshelp::String> texts;
    for (const pshelp::String& path : scriptFiles.paths) {
        pshelp::CTextFileRead reader;
        pshelp::String text;
        if (reader.Open(path)) reader.LoadScriptText(text);
        texts.push_back(std::move(text));
    }
    if (readOnly) {
        std::size_t commands = 0, documentSize = 0;
        for (int i = 0; i < 50; ++i) {
            for (const pshelp::String& text : texts) {
                const pshelp::ScriptHelp help = pshelp::ReadScriptHelp(text, u"x.ps1", true);
                commands += help.commands.size();
                documentSize += pshelp::ScriptMamlDocument(help.commands).size();
            }
        }
        std::printf("%zu commands, %zu characters of MAML\n", commands, documentSize);
        return 0;
    }
    const fs::path base =
        fs::temp_directory_path() / ("pshelp_bench_script_" + std::to_string(::getpid()));
    const int rounds = 7;
    std::vector<double> ratios, readRatios;
    int failures = 0;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the file cache and is not counted; the order alternates.
        double script = 0, mamlTime = 0;
        const auto importScripts = [&]() {
            script = TimeImports(scriptFiles, base / "s",
                                 [&](pshelp::CPowerShellHelpManager& m, const pshelp::String& p) {
                                     if (!m.ImportScriptFile(p, 0)) ++failures;
                                 });
        };
        const auto importMaml = [&]() {
            mamlTime = TimeImports(mamlFiles, base / "m",
                                   [&](pshelp::CPowerShellHelpManager& m, const pshelp::String& p) {
                                       if (!m.ImportFile(p, 0)) ++failures;
                                   });
        };
        if (round % 2 == 0) {
            importScripts();
            importMaml();
        } else {
            importMaml();
            importScripts();
        }
        auto start = std::chrono::steady_clock::now();
        std::size_t commands = 0;
        for (const pshelp::String& text : texts) {
            const pshelp::ScriptHelp help = pshelp::ReadScriptHelp(text, u"x.ps1", true);
            commands += help.commands.size();
            if (pshelp::ScriptMamlDocument(help.commands).empty()) ++failures;
        }
        const double read = Seconds(std::chrono::steady_clock::now() - start);
        if (commands == 0) ++failures;
        if (round == 0) continue;
        const double mamlPerByte = mamlTime / static_cast<double>(mamlFiles.bytes);
        ratios.push_back(script / static_cast<double>(scriptFiles.bytes) / mamlPerByte);
        readRatios.push_back(read / static_cast<double>(scriptFiles.bytes) / mamlPerByte);
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    std::printf("comment-help: %zu files, %ju bytes; MAML corpus: %zu files, %ju bytes\n",
                scriptFiles.paths.size(), scriptFiles.bytes, mamlFiles.paths.size(),
                mamlFiles.bytes);
    std::printf(
        "comment-help scan / MAML import, per byte: %.2f, median of %d rounds "
        "(target <= 1)\n",
        Median(readRatios), rounds);
    std::printf("whole script import / MAML import, per byte: %.2f\n", Median(ratios));
    if (failures > 0) {
        std::printf("%d imports failed\n", failures);
        return 1;
    }
    return 0;
}
