// bench_help_search: a repeated help search over the command and provider pages of the
// whole imported corpus, against a plain std::search over the concatenated page HTML in
// the same process. The first search makes the page texts; the second and later ones are
// measured. Skips with a message when the corpus or the imports are not available.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_system.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

// The using-declarations make these two members of the base public, so main can count the pages
// and join their HTML into the reference text.
class BenchManager : public pshelp::CPowerShellHelpManager {
  public:
    using pshelp::CPowerShellHelpManager::m_ItemPages;
    using pshelp::CPowerShellHelpManager::ItemPages;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Returns the shortest of the runs, the one least disturbed by other work on the machine. The
// starting value of 1e9 seconds only has to exceed a real run, and comes back unchanged if runs is
// 0.
template <typename F>
double Best(int runs, F&& f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

}  // namespace

int main() {
    const fs::path corpus = fs::path(PSHELP_CORPUS_DIR) / "maml";
    if (!fs::is_directory(corpus)) {
        std::printf("skipped: no corpus at %s\n", bench::PathText(corpus).c_str());
        return 0;
    }
    const fs::path home = fs::temp_directory_path() / ("pshelp_bench_help_" + bench::ProcessId());
    fs::create_directories(home);
    bench::UseDataHome(home);
    int pages = 0;
    {
        // The manager lives in this inner block so that it is destroyed before its home is
        // removed.
        BenchManager manager;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path());
        }
        // Directory iteration has no specified order, so sorting makes the imports run in the same
        // order each time.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) manager.ImportFile(bench::WidePath(file), 0);
        // Init comes after the imports, and the pages are counted only then. Results of single
        // imports are not checked; having no pages at all is what ends the run early.
        manager.Init();
        pages = static_cast<int>(manager.m_ItemPages.size());
        if (pages == 0) {
            std::printf("skipped: the import gave no command or provider pages yet\n");
            fs::remove_all(home);
            return 0;
        }
        pshelp::String all;
        for (const pshelp::String& page : manager.ItemPages()) all += page;

        // The absent text forces a scan to the very end with no hit, while the common one adds the
        // cost of handling many hits.
        struct Needle {
            const char* label;
            pshelp::String text;
        } needles[] = {
            {"absent", u"Zqxj-NotInAnyPage"},
            {"common", u"pipeline"},
        };
        for (const Needle& n : needles) {
            // The reference: every page's HTML scanned by std::search, as one text.
            std::size_t occurrences = 0;
            const double reference = Best(5, [&] {
                // The count restarts in each of the five runs, so it ends as the number for one
                // scan and not five times that.
                occurrences = 0;
                for (auto it = all.begin();;) {
                    it = std::search(it, all.end(), n.text.begin(), n.text.end());
                    if (it == all.end()) break;
                    ++occurrences;
                    // Moving on by one unit counts overlapping matches as well: "aa" occurs twice
                    // in "aaa".
                    ++it;
                }
            });
            const auto firstStart = std::chrono::steady_clock::now();
            // The page texts are made by the first search of the process, so this time includes
            // that work for the absent text but not for the common one.
            const int firstHits = manager.Search(n.text, 0, 0, 0, 1, 0, 0);
            const double first = Seconds(std::chrono::steady_clock::now() - firstStart);
            int hits = 0;
            // The three timed forms differ in two arguments: the second is 1 for the exact-case
            // search, the third is 1 for the whole-word one. All write to hits, so the number
            // printed below comes from the last form, while firstHits is the plain search ignoring
            // case.
            const double exact = Best(5, [&] { hits = manager.Search(n.text, 1, 0, 0, 1, 0, 0); });
            const double noCase = Best(5, [&] { hits = manager.Search(n.text, 0, 0, 0, 1, 0, 0); });
            const double word = Best(5, [&] { hits = manager.Search(n.text, 0, 1, 0, 1, 0, 0); });
            std::printf(
                "ratio search-repeat/std-search (%s): %.2f (target <= 3) [%.4f s vs %.4f s]\n",
                n.label, exact / reference, exact, reference);
            std::printf("ratio search-repeat-nocase/std-search (%s): %.2f (target <= 3)\n", n.label,
                        noCase / reference);
            std::printf("ratio search-repeat-word-nocase/std-search (%s): %.2f (target <= 3)\n",
                        n.label, word / reference);
            // A UTF-16 unit takes two bytes, so 1,000,000 units are shown as 1953 KB.
            std::printf(
                "  %d pages, %zu KB HTML, first search %.3f s, %d/%d hits, %zu HTML occurrences\n",
                pages, all.size() * 2 / 1024, first, firstHits, hits, occurrences);
        }
    }
    fs::remove_all(home);
    return 0;
}
