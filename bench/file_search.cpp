// bench_file_search: CSearchFiles::Search over a generated tree of 20,000 files of about
// 8 KB (ASCII and UTF-16 files in nested folders, some holding the text), against grep -rlF
// (case-sensitive), grep -rliF (without case) and grep -rlFw (whole words) on a warm cache.
// Prints one ratio per comparison and checks that both find the same files.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pshelp/SearchFiles.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20000;
// Generated text reaches at least this many characters. A UTF-16 file is cut to half as many
// characters, so both kinds take about 8 KB on disk.
constexpr std::size_t kFileSize = 8 * 1024;
const char kNeedle[] = "Invoke-Frobnicate";

// What a generated file holds of the text, and so which searches find it.
enum class Holds { Nothing, Exact, Lower, InsideWord };

// No entry contains the needle or its lower-case form, so a file holds the text only where
// MakeText inserts it.
const char* const kWords[] = {
    "the",
    "pipeline",
    "object",
    "parameter",
    "value",
    "returns",
    "command",
    "string",
    "path",
    "item",
    "provider",
    "module",
    "Get-ChildItem",
    "Set-Location",
    "-Recurse",
    "filter",
    "of",
    "and",
    "to",
    "in",
    "a",
    "is",
    "that",
    "for",
    "with",
    "as",
    "PowerShell",
    "script",
    "block",
    "$input",
    "{",
    "}",
    "(",
    ")",
    "=",
    "|",
    "Where-Object",
    "ForEach-Object",
    "variable",
};

std::string MakeText(std::mt19937& random, Holds holds) {
    std::string text;
    // Both bounds of the distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> word(0, sizeof(kWords) / sizeof(kWords[0]) - 1);
    std::size_t line = 0;
    while (text.size() < kFileSize) {
        const char* w = kWords[word(random)];
        text += w;
        // Counts the word and the separator after it; the line is broken once this passes 72, so
        // lines may run a little longer than that.
        line += std::char_traits<char>::length(w) + 1;
        if (line > 72) {
            text += "\r\n";
            line = 0;
        } else {
            text += ' ';
        }
    }
    // Puts the text at the start, at one third or at two thirds. With 8,195 characters these are
    // 0, 2,731 and 5,462. The place can lie inside a word, which is why the inserted strings bring
    // their own spaces.
    const std::size_t at = text.size() / 3 * (random() % 3);
    switch (holds) {
        case Holds::Nothing:
            break;
        case Holds::Exact:
            text.insert(at, std::string(" ") + kNeedle + " ");
            break;
        case Holds::Lower:
            text.insert(at, " invoke-frobnicate ");
            break;
        case Holds::InsideWord:
            // The X before and the _1 after are word characters, so a plain search finds this text
            // and a whole-word search does not.
            text.insert(at, std::string(" X") + kNeedle + "_1 ");
            break;
    }
    return text;
}

// Writes the byte order mark FF FE, then each character followed by a zero high byte. This is
// right for ASCII input only, which is all the generator makes.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// The sets hold the paths as they were built; main passes them through Normal before it compares
// them with the results.
struct Tree {
    fs::path root;
    // The UTF-16 files that hold the text, which grep cannot see, by search kind.
    std::set<std::string> utf16Exact, utf16NoCase, utf16Word;
};

Tree Generate(const fs::path& root) {
    Tree tree{root, {}, {}, {}};
    // A fixed seed repeats the same sequence of choices, so runs with the same standard library
    // search the same tree.
    std::mt19937 random(12345);
    fs::remove_all(root);
    for (int i = 0; i < kFiles; ++i) {
        const fs::path folder = root / ("d" + std::to_string(i % 20)) /
                                ("s" + std::to_string(i % 7)) / ("t" + std::to_string(i % 3));
        // 20, 7 and 3 share no factor, so the first 20 * 7 * 3 = 420 indexes reach each folder
        // combination exactly once. After that all folders exist and the call can be skipped.
        if (i < 420) fs::create_directories(folder);
        // Of 100 values, 0 and 1 mean exact, 2 lower case and 3 inside a word, so about four files
        // in a hundred hold the text in some form.
        const int kind = static_cast<int>(random() % 100);
        Holds holds = Holds::Nothing;
        if (kind < 2)
            holds = Holds::Exact;
        else if (kind < 3)
            holds = Holds::Lower;
        else if (kind < 4)
            holds = Holds::InsideWord;
        const bool utf16 = random() % 10 == 0;
        const fs::path path = folder / ("f" + std::to_string(i) + (utf16 ? ".u16" : ".txt"));
        std::string text = MakeText(random, holds);
        if (utf16) {
            // Keeps the first 4,096 characters, which become 8,192 bytes plus the mark. Text
            // inserted at two thirds is always lost by this cut.
            text = Utf16Le(text.substr(0, kFileSize / 2));
            // substr(2) drops the byte order mark from the pattern, because the mark stands only
            // at the start of a file and would prevent a match in the middle.
            if (text.find(Utf16Le(kNeedle).substr(2)) == std::string::npos &&
                text.find(Utf16Le("invoke-frobnicate").substr(2)) == std::string::npos) {
                holds = Holds::Nothing;  // the cut left the text out
            }
            const std::string name = path.string();
            // The sets follow the three searches: matching case finds the exact and the
            // inside-word form, ignoring case finds all three, and whole words with case finds
            // only the exact one.
            if (holds == Holds::Exact || holds == Holds::InsideWord) tree.utf16Exact.insert(name);
            if (holds != Holds::Nothing) tree.utf16NoCase.insert(name);
            if (holds == Holds::Exact) tree.utf16Word.insert(name);
        }
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the searches read it.
        std::ofstream(path, std::ios::binary) << text;
    }
    return tree;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Collapses repeated slashes so that paths from both searches compare equal as strings. Each pass
// looks from the start again, so a run of three also shrinks to one: a///b becomes a//b, then a/b.
std::string Normal(std::string path) {
    for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    return path;
}

// Runs grep with `flags`; returns the best time of three runs and fills `files`.
double TimeGrep(const Tree& tree, const char* flags, std::set<std::string>& files) {
    // The output goes next to the searched tree, not into it, so grep does not read its own
    // results.
    const fs::path out = tree.root.parent_path() / "grep.out";
    // The C locale makes grep compare bytes without decoding a multibyte encoding, and -- ends the
    // options before the pattern.
    const std::string command = std::string("LC_ALL=C grep ") + flags + " -- '" + kNeedle + "' '" +
                                tree.root.string() + "' > '" + out.string() + "'";
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Negative means the shell could not be started. Grep's own status 1, for no match, is not
        // an error here. The time includes starting the shell and grep.
        if (std::system(command.c_str()) < 0) return -1;
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    std::ifstream in(out);
    files.clear();
    for (std::string line; std::getline(in, line);) files.insert(Normal(line));
    return best;
}

// One search object serves all three runs. The file names are read from it after the last run,
// outside the measured time.
double TimeSearch(const Tree& tree, int matchCase, int wholeWord, std::set<std::string>& files) {
    double best = 1e9;
    pshelp::CSearchFiles search;
    int count = 0;
    const pshelp::String folder = pshelp::text::Utf8ToUtf16(tree.root.string());
    const pshelp::String needle = pshelp::text::Utf8ToUtf16(kNeedle);
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        count = search.Search(needle, folder, u"*", matchCase, wholeWord);
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    files.clear();
    for (int i = 0; i < count; ++i) {
        files.insert(Normal(pshelp::text::Utf16ToUtf8(search.GetSearchResultEntry(i))));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // A folder can be given as the first argument. It is kept at the end, while the default
    // temporary folder is removed; the tree folder inside it is generated anew in either case.
    const fs::path base =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("pshelp_bench_files_" + std::to_string(::getpid()));
    fs::create_directories(base);
    std::printf("generating %d files of %zu bytes in %s\n", kFiles, kFileSize, base.c_str());
    Tree tree = Generate(base / "tree");
    {
        std::set<std::string> warm;
        TimeGrep(tree, "-rlF", warm);  // warms the cache
    }
    struct Comparison {
        const char* label;
        const char* flags;
        int matchCase;
        int wholeWord;
        // Points into tree, which must outlive this table.
        const std::set<std::string>* utf16;
    } comparisons[] = {
        {"search/grep-rlF", "-rlF", 1, 0, &tree.utf16Exact},
        {"search-nocase/grep-rliF", "-rliF", 0, 0, &tree.utf16NoCase},
        {"search-word/grep-rlFw", "-rlFw", 1, 1, &tree.utf16Word},
    };
    int status = 0;
    for (const Comparison& c : comparisons) {
        std::set<std::string> grepFiles, ourFiles;
        const double grepTime = TimeGrep(tree, c.flags, grepFiles);
        const double ourTime = TimeSearch(tree, c.matchCase, c.wholeWord, ourFiles);
        // What the search must find: grep's files plus the UTF-16 files recorded while generating,
        // which grep misses because of the zero bytes between the letters.
        std::set<std::string> expected = grepFiles;
        for (const std::string& name : *c.utf16) expected.insert(Normal(name));
        const bool same = expected == ourFiles;
        std::printf("ratio %s: %.2f (target <= 1.0) [%.3f s vs %.3f s, %zu files, %s]\n", c.label,
                    ourTime / grepTime, ourTime, grepTime, ourFiles.size(),
                    same ? "same files" : "DIFFERENT FILES");
        if (!same) {
            // Only a difference in the files found makes the benchmark fail; a ratio above the
            // target does not.
            status = 1;
            int shown = 0;
            for (const std::string& f : expected) {
                if (!ourFiles.count(f) && shown++ < 5) std::printf("  missing: %s\n", f.c_str());
            }
            for (const std::string& f : ourFiles) {
                if (!expected.count(f) && shown++ < 10) std::printf("  extra: %s\n", f.c_str());
            }
        }
    }
    if (argc <= 1) fs::remove_all(base);
    return status;
}
