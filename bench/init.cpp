// bench_init: builds a store of 50 bundles with 5,000 pages (about 100 MB of UTF-16) in a
// temporary content root, then times a fresh manager's Init on it against `cat` of the same
// files to /dev/null, both measured in this run (median of several runs each). Also prints
// the time of a reload with nothing changed and the median time of GetHelp(2, name).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/store/bundle_writer.h"
#include "engine/store/content_root.h"
#include "import/help_importer.h"
#include "median.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace {

using pshelp::String;
using pshelp::StringArray;
using Clock = std::chrono::steady_clock;

// 50 bundles of 100 pages make 5,000 pages; at 10,000 units of two bytes each, that is the 100 MB
// of the store.
constexpr int kBundles = 50;
constexpr int kPagesPerBundle = 100;
constexpr std::size_t kPageChars = 10000;  // 20 KB of UTF-16 per page

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each char becomes one UTF-16 unit, which is correct for ASCII only. The names and paths built
// here are all ASCII.
String Wide(const std::string& text) { return String(text.begin(), text.end()); }

// A page of HTML-like lines of varying length, each ending in LF.
String MakePage(const String& name, std::mt19937& random) {
    String page = u"<HTML><HEAD><TITLE>" + name + u"</TITLE></HEAD>\n<BODY>\n";
    static const char16_t kWords[][16] = {u"Gets",     u"the",   u"items",     u"<B>child</B>",
                                          u"location", u"-Path", u"parameter", u"&lt;x&gt;"};
    // The loop stops once the page has 9,960 units. The last paragraph may run past that, so pages
    // end slightly below or above kPageChars.
    while (page.size() < kPageChars - 40) {
        page += u"<P CLASS=\"indented\">";
        // Between 4 and 15 words per line.
        const int words = 4 + static_cast<int>(random() % 12);
        for (int w = 0; w < words; ++w) {
            page += kWords[random() % 8];
            page += u' ';
        }
        page += u"</P>\n";
    }
    page += u"</BODY></HTML>\n";
    return page;
}

}  // namespace

int main() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array. The returned
    // pointer refers to it, and home is valid only as long as the array is.
    char pattern[] = "/tmp/pshelp-bench-init-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (home == nullptr) return 1;
    ::setenv("XDG_DATA_HOME", home, 1);

    std::vector<String> names;
    std::string files;
    {
        // The fixed seed produces the same pages in every run, so figures from different runs
        // refer to the same store.
        std::mt19937 random(7);
        pshelp::CHelpImporter importer;
        // Resolved only after XDG_DATA_HOME is set, so that the store is built below the temporary
        // folder and not in the user's own data.
        importer.m_PowerShellFolder = pshelp::ResolvePowerShellFolder();
        for (int b = 0; b < kBundles; ++b) {
            importer.m_SourceFile = Wide("/bench/Module" + std::to_string(b) + ".dll-Help.xml");
            // The importer is reused for all bundles, so both lists are emptied together; they
            // must stay parallel, with each name at the index of its page.
            importer.m_ItemNames.clear();
            importer.m_ItemPages.clear();
            for (int p = 0; p < kPagesPerBundle; ++p) {
                // The x keeps names unique: bundle 1 page 23 gives Get-Item1x23 and bundle 12 page
                // 3 gives Get-Item12x3, where plain digits would give Get-Item123 for both.
                const String name = Wide("Get-Item" + std::to_string(b) + "x" + std::to_string(p));
                importer.m_ItemNames.push_back(name);
                importer.m_ItemPages.push_back(MakePage(name, random));
                names.push_back(name);
            }
            pshelp::CommandBundle bundle;
            bundle.folder = importer.m_PowerShellFolder;
            bundle.title = Wide("Module" + std::to_string(b) + ".dll-Help");
            bundle.names = importer.m_ItemNames;
            bundle.pages = importer.m_ItemPages;
            if (!pshelp::WriteCommandBundle(std::move(bundle))) {
                std::fprintf(stderr, "bench_init: cannot write the store\n");
                return 1;
            }
            const std::string stem = pshelp::text::Utf16ToUtf8(pshelp::platform::JoinPath(
                importer.m_PowerShellFolder, Wide("Module" + std::to_string(b) + ".dll-Help")));
            // Each bundle's two files are added in single quotes, as the list goes through a
            // shell. Naming them here limits cat to the bundles' own files.
            files += " '" + stem + ".html' '" + stem + ".index'";
        }
    }
    std::uintmax_t bytes = 0;
    // This path must agree with the folder the importer resolved, or the iterator throws. The sum
    // takes in everything in that folder, not just the files given to cat.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::string(home) + "/Quendra/Folioscope/Content/PowerShell")) {
        bytes += entry.file_size();
    }

    const std::string cat = "cat" + files + " > /dev/null";
    if (std::system(cat.c_str()) != 0) return 1;  // also warms the page cache

    constexpr int kRuns = 7;
    std::vector<double> catTimes;
    std::vector<double> initTimes;
    std::vector<double> reloadTimes;
    std::size_t pages = 0;
    for (int run = 0; run < kRuns; ++run) {
        Clock::time_point start = Clock::now();
        if (std::system(cat.c_str()) != 0) return 1;
        // This time includes starting the shell and cat as well as reading the files.
        catTimes.push_back(Seconds(start));

        // A new manager in each run has nothing loaded, so its first Init does the whole load. The
        // second Init below, on the same manager with the files untouched, is the reload.
        pshelp::CPowerShellHelpManager manager;
        start = Clock::now();
        manager.Init();
        initTimes.push_back(Seconds(start));
        StringArray commands;
        pages = static_cast<std::size_t>(manager.GetCmdLets(commands));

        start = Clock::now();
        manager.Init();
        reloadTimes.push_back(Seconds(start));
    }

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    std::mt19937 random(11);
    std::vector<double> lookups;
    std::size_t found = 0;
    // 20,000 draws from 5,000 names mean that at least 15,000 ask for a page requested before, so
    // the median describes repeated lookups rather than first reads.
    for (int i = 0; i < 20000; ++i) {
        const String& name = names[random() % names.size()];
        const Clock::time_point start = Clock::now();
        const String page = manager.GetHelp(2, name);
        lookups.push_back(Seconds(start));
        // An empty page counts as not found. Every drawn name was written to the store, so each
        // lookup is expected to succeed.
        found += page.empty() ? 0 : 1;
    }

    const double catTime = Median(catTimes);
    const double initTime = Median(initTimes);
    std::printf("store: %d bundles, %zu listed pages, %.1f MB\n", kBundles, pages,
                static_cast<double>(bytes) / 1e6);
    std::printf("cat: %.1f ms, Init: %.1f ms, reload unchanged: %.1f ms\n", catTime * 1e3,
                initTime * 1e3, Median(reloadTimes) * 1e3);
    std::printf("GetHelp(2, name) median: %.2f us (%zu of %zu found)\n", Median(lookups) * 1e6,
                found, lookups.size());
    std::printf("ratio Init/cat: %.2f (target <= 4)\n", initTime / catTime);

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    // Success needs both the ratio within its target and a page for every lookup, so a fast Init
    // that lost pages still fails.
    return initTime / catTime <= 4 && found == lookups.size() ? 0 : 1;
}
