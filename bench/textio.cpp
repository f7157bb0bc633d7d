// textio.cpp: reading a 100 MB ASCII file with CR LF line ends, against the system's tools:
// CTextFileRead::ReadAll with "\r\n" against `wc -l FILE`, and LoadWholeText against
// `cat FILE > /dev/null`, run as those command lines through the shell (the same commands
// started without a shell are shown too). Each figure is the median of three runs, after
// one warm-up run; the reader's string is reused between runs, as a caller reading many
// files does (the first runs, into new strings, are shown apart).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "median.h"
#include "text/utf8.h"
#include "textio/text_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileBytes = 100u * 1024 * 1024;

double Seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a program with its standard output sent to /dev/null, without a shell.
bool RunQuiet(const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The command line run through the shell; its output is discarded.
bool RunShell(const std::string& commandLine) {
    return std::system((commandLine + " > /dev/null").c_str()) == 0;
}

// The path quoted for the shell.
std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Lines of 0 to 120 characters, words and spaces, every one ended by CR LF.
bool WriteTestFile(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const char* words[] = {"Get-ChildItem", "-Path", "the",          "parameter", "value", "of",
                           "PowerShell",    "help",  "about_Topics", "42",        "and",   "x"};
    std::string block;
    std::size_t written = 0;
    unsigned seed = 12345;
    while (written < kFileBytes) {
        block.clear();
        while (block.size() < 1 << 20) {
            seed = seed * 1103515245u + 12345u;
            std::size_t length = (seed >> 16) % 121;
            std::string line;
            while (line.size() < length) {
                seed = seed * 1103515245u + 12345u;
                if (!line.empty()) line += ' ';
                line += words[(seed >> 16) % 12];
            }
            block += line.substr(0, length);
            block += "\r\n";
        }
        const std::size_t n = std::min(block.size(), kFileBytes - written);
        if (std::fwrite(block.data(), 1, n, out) != n) {
            std::fclose(out);
            return false;
        }
        written += n;
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pshelp_bench_textio_XXXXXX";
    if (!mkdtemp(&folder[0])) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string file = folder + "/crlf.txt";
    const pshelp::String path = pshelp::text::Utf8ToUtf16(file);
    int status = 0;
    if (!WriteTestFile(file)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        status = 1;
    }
    const std::uint64_t size = kFileBytes;

    pshelp::String readAllText, wholeText;
    const auto readAll = [&] {
        pshelp::CTextFileRead reader(path);
        if (!reader.ReadAll(readAllText, u"\r\n")) status = 1;
    };
    const auto loadWhole = [&] {
        pshelp::CTextFileRead reader(path);
        if (!reader.LoadWholeText(wholeText)) status = 1;
    };
    const auto wc = [&] {
        if (!RunShell("wc -l " + Quoted(file))) status = 1;
    };
    const auto cat = [&] {
        if (!RunShell("cat " + Quoted(file))) status = 1;
    };
    const auto wcDirect = [&] {
        if (!RunQuiet({"wc", "-l", file})) status = 1;
    };
    const auto catDirect = [&] {
        if (!RunQuiet({"cat", file})) status = 1;
    };

    if (status == 0) {
        // Warm the file cache and the strings, and check the results once.
        cat();
        double coldReadAll = Seconds(readAll);
        double coldLoad = Seconds(loadWhole);
        if (readAllText.size() != size || wholeText.size() != size) {
            std::fprintf(stderr, "wrong result: %zu and %zu units for %llu bytes\n",
                         readAllText.size(), wholeText.size(),
                         static_cast<unsigned long long>(size));
            status = 1;
        }
        std::vector<double> tWc, tCat, tWcDirect, tCatDirect, tReadAll, tLoad;
        for (int round = 0; round < 3; ++round) {
            tWc.push_back(Seconds(wc));
            tWcDirect.push_back(Seconds(wcDirect));
            tReadAll.push_back(Seconds(readAll));
            tCat.push_back(Seconds(cat));
            tCatDirect.push_back(Seconds(catDirect));
            tLoad.push_back(Seconds(loadWhole));
        }
        const double wcS = Median(tWc), catS = Median(tCat);
        const double readAllS = Median(tReadAll), loadS = Median(tLoad);
        std::printf("ReadAll %.4f s, wc -l %.4f s, LoadWholeText %.4f s, cat %.4f s (100 MB)\n",
                    readAllS, wcS, loadS, catS);
        std::printf("without a shell: wc -l %.4f s, cat %.4f s\n", Median(tWcDirect),
                    Median(tCatDirect));
        std::printf("first runs, into new strings: ReadAll %.4f s, LoadWholeText %.4f s\n",
                    coldReadAll, coldLoad);
        std::printf("ratio ReadAll/wc-l: %.2f (target <= 4)\n", readAllS / wcS);
        std::printf("ratio LoadWholeText/cat: %.2f (target <= 2)\n", loadS / catS);
    }
    std::remove(file.c_str());
    rmdir(folder.c_str());
    return status;
}
