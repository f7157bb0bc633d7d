// bench_lookup: the ranked lookup on the imported corpus and on the corpus replicated to
// 10,000 command pages (every name made unique): building its index against Init, one
// lookup (p50, p95 over 1,000 queries from page words and reader queries), the engine's
// Search against the lookup for the same texts, the index's memory against the pages'
// text, and a cold `pshelp search` against `pshelp list commands`; beside it SQLite's FTS5
// on the same pages' text (build, size, per query, and on the corpus the share of the
// lookup's quality table each meets, by category). Skips with a message when the corpus is
// not there.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_system.h"
#include "fts5_peer.h"
#include "htmlpage/help_page.h"
#include "htmlpage/html_text.h"
#include "median.h"
#include "pshelp/PowerShellHelpManager.h"
#include "search/lookup_quality_rows.h"
#include "text/case.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

// Times the lookup twice, on an imported corpus and on an enlarged copy of it. The entry point
// imports the corpus into a temporary data home, has the figures taken from that store, writes
// many renamed copies of its bundles into a second data home and measures again. The data home in
// force decides which store a manager works on, so it has to be switched before the manager is
// created. The measuring step deletes and rebuilds the index file in that store, and its timings,
// queries and sizes are then handed to the SQLite comparison, where that is built in. The manager
// subclass only opens inherited members, so that pages and names can be read directly.
class BenchManager : public pshelp::CPowerShellHelpManager {
  public:
    using pshelp::CPowerShellHelpManager::m_AboutNames;
    using pshelp::CPowerShellHelpManager::m_AboutPages;
    using pshelp::CPowerShellHelpManager::m_ItemIndex;
    using pshelp::CPowerShellHelpManager::m_ItemPages;
    using pshelp::CPowerShellHelpManager::AboutPages;
    using pshelp::CPowerShellHelpManager::ItemPages;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs f once against the monotonic clock. Whatever f returns is dropped, so callers that need a
// result capture a variable by reference.
template <typename F>
double Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Takes its own copy because it sorts. The position is share times the count, rounded down: for
// 1,000 values 0.5 picks position 500 and 0.95 picks 950. The cap keeps a share of 1.0 on the last
// value. The list must not be empty, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// Mixes exact names, partial names, parameter names, plain phrases and misspellings such as
// Get-ChildItm, so the timings also cover queries that match no name exactly.
const char16_t* const kReaderQueries[] = {
    u"get-childitem", u"ChildItem",        u"pipelines",     u"arrays",        u"redirection",
    u"-LiteralPath",  u"Get-ChildItm",     u"Invok-Command", u"about_Pipline", u"remote session",
    u"scheduled job", u"hash table",       u"splatting",     u"Get-Procss",    u"where-objet",
    u"format table",  u"execution policy", u"wildcards",     u"-ComputerName", u"copy file",
};

// Queries: the reader queries, then words of the pages (every 97th word of the visible
// text, some as two-word queries), 1,000 in all.
std::vector<pshelp::String> MakeQueries(const pshelp::StringArray& pages) {
    std::vector<pshelp::String> queries(std::begin(kReaderQueries), std::end(kReaderQueries));
    std::vector<pshelp::String> words;
    // Takes every third page. The limit of 4,000 is tested between pages only, so the last page
    // read may carry the list past it.
    for (std::size_t p = 0; p < pages.size() && words.size() < 4000; p += 3) {
        pshelp::String title, text;
        pshelp::ExtractVisibleText(pages[p], title, text);
        pshelp::String word;
        std::size_t n = 0;
        // The added space ends a word that runs up to the end of the text; without it that word
        // would be lost.
        for (char16_t c : text + u" ") {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-') {
                word += c;
            } else {
                // The order of the tests matters: n advances only for words of three characters or
                // more. It starts again on each page, so a page gives its 97th, 194th and so on,
                // and a page with fewer than 97 such words gives none.
                if (word.size() >= 3 && ++n % 97 == 0) words.push_back(word);
                word.clear();
            }
        }
    }
    // The reader queries already fill the first 20 places, so this adds 980. The empty test also
    // keeps the remainder below from dividing by zero; a short word list is simply gone through
    // again.
    for (std::size_t i = 0; queries.size() < 1000 && !words.empty(); ++i) {
        const pshelp::String& word = words[i % words.size()];
        // Every fifth query has two words. At i = 4 the second is word (4 * 7 + 3) = 31, wrapped
        // round when the list is shorter, so the pair are seldom neighbours in the text.
        queries.push_back(i % 5 == 4 ? word + u" " + words[(i * 7 + 3) % words.size()] : word);
    }
    return queries;
}

// Binary mode keeps the UTF-16 bytes and the line ends as they are stored. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary that closes at the end of the statement, so the file can be read back
// as soon as this returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Starts at byte 2 to pass over the byte order mark, which it doesn't check for, and drops an odd
// last byte. The casts to unsigned char stop sign extension: the bytes E9 00 must give 0x00E9, not
// 0xFFE9.
pshelp::String FromUtf16le(const std::string& bytes) {
    pshelp::String text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// The inverse of FromUtf16le: it puts the mark in front that the other skips, then the low byte of
// each unit first, so U+2013 is written as 13 20.
std::string ToUtf16le(const pshelp::String& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// The search resumes behind the inserted text. ReplicateStore replaces <TITLE> with <TITLE>R1,
// which contains the searched text, so resuming at the same place would never end. For the same
// reason `from` must not be empty.
void ReplaceAll(pshelp::String& text, const pshelp::String& from, const pshelp::String& to) {
    for (std::size_t at = text.find(from); at != pshelp::String::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A store of `copies` copies of every bundle of `source`; copy k > 0 prefixes every item
// name and title with "Rk".
void ReplicateStore(const fs::path& source, const fs::path& target, int copies) {
    fs::create_directories(target);
    std::vector<fs::path> bundles;
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        // Files whose names begin with "about" are left out here and copied once at the end, so
        // they don't multiply with the copies.
        if (entry.path().extension() == ".html" && name.rfind("about", 0) != 0)
            bundles.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the bundles the same numbers on every run.
    std::sort(bundles.begin(), bundles.end());
    pshelp::String index = u"[IDMAP]\r\n";
    int number = 0;
    for (int k = 0; k < copies; ++k) {
        // Copy 0 has an empty prefix and keeps the original names. In copy 2 the prefix is "R2",
        // and a bundle Foo.html becomes Foo_R2.html.
        const std::string prefix = k == 0 ? "" : "R" + std::to_string(k);
        const pshelp::String prefix16 = pshelp::text::Utf8ToUtf16(prefix);
        for (const fs::path& bundle : bundles) {
            const std::string title = bundle.stem().string() + (k == 0 ? "" : "_" + prefix);
            pshelp::String html = FromUtf16le(ReadBytes(bundle));
            if (k > 0) {
                // The opening and closing markers get the same prefix, so that they still pair up.
                ReplaceAll(html, u"<!-- ITEM:", u"<!-- ITEM:" + prefix16);
                ReplaceAll(html, u"<!-- END ITEM:", u"<!-- END ITEM:" + prefix16);
                ReplaceAll(html, u"<TITLE>", u"<TITLE>" + prefix16);
            }
            WriteBytes(target / (title + ".html"), ToUtf16le(html));
            // The names listed beside the bundle need the prefix that the markers received, or the
            // list and the page would disagree. Each line is written back with a newline, even a
            // last one that had none.
            std::istringstream lines(ReadBytes(fs::path(bundle).replace_extension(".index")));
            std::string list, line;
            while (std::getline(lines, line)) list += prefix + line + "\n";
            WriteBytes(target / (title + ".index"), list);
            // The number runs on across all copies and starts at 1, so no two bundles share a key.
            index +=
                pshelp::text::Utf8ToUtf16(std::to_string(++number) + "=" + title + ".html\r\n");
        }
    }
    WriteBytes(target / "PowerShellIndex.idx", ToUtf16le(index));
    // copy_file throws when the destination exists, so the target must not hold these files yet.
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().filename().string().rfind("about", 0) == 0)
            fs::copy_file(entry.path(), target / entry.path().filename());
    }
}

// Measures the shell and the whole process, start-up included. Only a failure to launch is
// reported; a command that exits with an error still yields a time.
double RunCommand(const std::string& command) {
    return Time([&] {
        if (std::system((command + bench::kQuiet).c_str()) == -1) std::perror("system");
    });
}

#if defined(PSHELP_BENCH_FTS5)
// The pages of the catalog as the peer takes them: name, synopsis and visible text.
std::vector<Fts5Peer::Page> PeerPages(BenchManager& manager) {
    std::vector<Fts5Peer::Page> pages;
    for (const auto& [name, index] : manager.m_ItemIndex) {
        // The index maps a name to a position in the page list. Entries that point outside the
        // list are passed over before the position is used.
        if (index < 0 || static_cast<std::size_t>(index) >= manager.m_ItemPages.size()) continue;
        const pshelp::String& html = manager.ItemPages()[static_cast<std::size_t>(index)];
        pshelp::String title, text;
        pshelp::ExtractVisibleText(html, title, text);
        pages.push_back({name, pshelp::PageSynopsis(html), text});
    }
    // Names and pages are parallel arrays matched by position, so the loop stops at the shorter
    // one. The title stands in the synopsis field for these pages.
    for (std::size_t i = 0; i < manager.m_AboutPages.size() && i < manager.m_AboutNames.size();
         ++i) {
        pshelp::String title, text;
        pshelp::ExtractVisibleText(manager.AboutPages()[i], title, text);
        pages.push_back({manager.m_AboutNames[i], title, text});
    }
    return pages;
}

// The lookup and the peer on the same pages: build, size, per query, and on the corpus the
// share of the quality table each meets, by category.
void ComparePeer(const char* label, BenchManager& manager, double lookupBuild,
                 std::size_t indexFileBytes, const std::vector<pshelp::String>& queries,
                 const std::vector<double>& lookups, bool quality) {
    const std::vector<Fts5Peer::Page> pages = PeerPages(manager);
    Fts5Peer peer;
    const std::size_t before = Fts5Peer::MemoryBytes();
    bool built = false;
    // The pages were extracted beforehand, so this time covers the peer's own build and not the
    // HTML parsing.
    const double build = Time([&] { built = peer.Build(pages); });
    if (!built) {
        std::printf("FTS5 peer (%s): skipped, this SQLite has no FTS5\n", label);
        return;
    }
    // The sizes are unsigned. Subtracting the smaller of the two readings gives 0 instead of a
    // huge number if memory use has dropped meanwhile.
    const std::size_t memory = Fts5Peer::MemoryBytes() - std::min(before, Fts5Peer::MemoryBytes());
    std::vector<double> peerTimes;
    // Uses the same queries and the same limit of 20 as the lookup times passed in, which is what
    // makes the percentiles comparable.
    for (const pshelp::String& query : queries)
        peerTimes.push_back(Time([&] { peer.Lookup(query, 20); }));
    const double p50 = Percentile(peerTimes, 0.5) * 1e3, p95 = Percentile(peerTimes, 0.95) * 1e3;
    const double ownP50 = Percentile(lookups, 0.5) * 1e3, ownP95 = Percentile(lookups, 0.95) * 1e3;
    std::printf(
        "FTS5 peer (%s): build %.3f s vs lookup index %.3f s; size %zu KB database (%zu KB of "
        "SQLite memory) vs %zu KB index file\n",
        label, build, lookupBuild, peer.DatabaseBytes() / 1024, memory / 1024,
        indexFileBytes / 1024);
    // The ratio is peer time over lookup time, so larger favours the lookup: 5 ms against 0.5 ms
    // gives 10 and just meets the target.
    std::printf(
        "FTS5 peer (%s): query p50 %.3f ms, p95 %.3f ms vs lookup %.3f ms, %.3f ms; ratio "
        "FTS5/lookup p50: %.1f, p95: %.1f (target >= 10)\n",
        label, p50, p95, ownP50, ownP95, p50 / ownP50, p95 / ownP95);
    if (!quality) return;
    using namespace pshelp::lookup_quality;
    constexpr std::size_t kKinds = std::size(kCategories);
    // The counters are indexed by the numeric value of the category, so the values must run from 0
    // to kKinds - 1. A new category has to appear in kCategories too.
    std::size_t rows[kKinds] = {}, own[kKinds] = {}, theirs[kKinds] = {};
    auto same = [](const pshelp::String& a, const pshelp::String& b) {
        return pshelp::text::ToUpper(a) == pshelp::text::ToUpper(b);
    };
    for (const Row& row : kRows) {
        const auto c = static_cast<std::size_t>(row.category);
        ++rows[c];
        // A row counts as met when its item is among the first row.within hits, at whatever rank.
        // The break makes it count once even if the name comes up again.
        for (const pshelp::LookupHit& hit : manager.Lookup(row.query, row.within).hits) {
            if (same(hit.name, row.item)) {
                ++own[c];
                break;
            }
        }
        for (const std::string& name : peer.Lookup(row.query, static_cast<int>(row.within))) {
            if (same(pshelp::text::Utf8ToUtf16(name), row.item)) {
                ++theirs[c];
                break;
            }
        }
    }
    std::size_t all = 0, ownAll = 0, theirsAll = 0;
    bool target = true;
    std::printf("quality table, rows met by the lookup vs FTS5 (%s):", label);
    for (Category category : kCategories) {
        const auto c = static_cast<std::size_t>(category);
        std::printf(" %s %zu vs %zu of %zu;", CategoryName(category), own[c], theirs[c], rows[c]);
        all += rows[c];
        ownAll += own[c];
        theirsAll += theirs[c];
        // One category in which the peer is ahead makes the whole target fail. The final line also
        // asks for a strictly larger total, so 40 against 40 is not met.
        target = target && own[c] >= theirs[c];
    }
    std::printf(
        " all %zu vs %zu of %zu (target: at least as many in every category, more in all: "
        "%s)\n",
        ownAll, theirsAll, all, target && ownAll > theirsAll ? "met" : "NOT met");
}
#endif

// Figures for the store below XDG_DATA_HOME, printed under `label`; the FTS5 comparison
// with the quality table when `quality`.
void Measure(const char* label, double maxP95Ms, bool quality) {
    // Init is timed as the full load of the store files, the base of the ratios below.
    {
        // This manager serves only to find the content root. The error code lets the removal pass
        // quietly when there is no snapshot.
        BenchManager manager;
        std::error_code ignored;
        fs::remove(fs::path(pshelp::text::Utf16ToUtf8(manager.ContentRoot())).make_preferred() /
                       "PowerShell" / "Catalog.snapshot",
                   ignored);
    }
    std::vector<double> inits, builds, loads;
    std::size_t pages = 0, textBytes = 0, indexBytes = 0, indexFileBytes = 0;
    std::vector<pshelp::String> queries;
    // Each round starts with a new manager, because one that has already answered a lookup would
    // have its index in memory. The medians of the three rounds are reported.
    for (int round = 0; round < 3; ++round) {
        BenchManager manager;
        inits.push_back(Time([&] { manager.Init(); }));
        const fs::path file =
            fs::path(pshelp::text::Utf16ToUtf8(manager.ContentRoot())).make_preferred() /
            "PowerShell" / "HelpLookup.idx";
        fs::remove(file);  // built from the catalog, not read from its file
        const std::size_t before = bench::ResidentBytes();
        // The first lookup makes the index, so its time is taken as the build time; the query
        // itself is as small as possible. The two memory readings must stay directly around it.
        builds.push_back(Time([&] { manager.Lookup(u"x", 1); }));
        const std::size_t after = bench::ResidentBytes();
        if (round == 0 && fs::exists(file)) indexFileBytes = fs::file_size(file);
        // A second manager has no index in memory, and by now the first has run its build, so this
        // lookup measures reading the index file. It has to follow the build.
        BenchManager reader;
        reader.Init();
        loads.push_back(Time([&] { reader.Lookup(u"x", 1); }));
        // Memory is taken from the first round only: later rounds can reuse heap that the process
        // already holds, which would make the resident growth look smaller.
        if (round == 0) {
            indexBytes = after - std::min(before, after);
            pages = manager.m_ItemPages.size();
            for (const auto* list : {&manager.ItemPages(), &manager.AboutPages()}) {
                for (const pshelp::String& page : *list) {
                    pshelp::String title, text;
                    pshelp::ExtractVisibleText(page, title, text);
                    // Counts two bytes per UTF-16 unit of visible text, without the markup, as the
                    // base of the memory ratio.
                    textBytes += text.size() * sizeof(char16_t);
                }
            }
            queries = MakeQueries(manager.ItemPages());
        }
    }
    BenchManager manager;
    manager.Init();
    // Makes the index ready before timing, so the first measured query doesn't carry the cost of
    // loading it.
    manager.Lookup(u"x", 1);
    std::vector<double> lookups;
    for (const pshelp::String& query : queries)
        lookups.push_back(Time([&] { manager.Lookup(query, 20); }));
    // The engine's Search over the same texts (its page texts made by a first search).
    manager.Search(u"warm", 0, 0, 1, 1, 1, 1);
    std::vector<double> searches, sameLookups;
    // With 1,000 queries the step is 40, which samples 25 of them: 0, 40, up to 960. There must be
    // at least 25 queries, since a smaller count would give a step of 0.
    for (std::size_t i = 0; i < queries.size(); i += queries.size() / 25) {
        searches.push_back(Time([&] { manager.Search(queries[i], 0, 0, 1, 1, 1, 1); }));
        // The lookup is timed again on just the sampled queries, so that both medians rest on the
        // same texts.
        sameLookups.push_back(Time([&] { manager.Lookup(queries[i], 20); }));
    }
    const double init = Median(inits), build = Median(builds), load = Median(loads);
    const double p50 = Percentile(lookups, 0.5) * 1e3, p95 = Percentile(lookups, 0.95) * 1e3;
    std::printf("%s: %zu item pages, %zu queries\n", label, pages, queries.size());
    std::printf("ratio index-build/Init (%s): %.2f (target <= 1.0) [%.3f s vs %.3f s]\n", label,
                build / init, build, init);
    std::printf("ratio index-file-read/Init (%s): %.2f [%.3f s]\n", label, load / init, load);
    std::printf("lookup p50 (%s): %.3f ms, p95: %.3f ms (target p95 <= %.0f ms)\n", label, p50, p95,
                maxP95Ms);
    std::printf("ratio Search/lookup (%s): %.0f (target >= 20) [%.2f ms vs %.3f ms, medians]\n",
                label, Median(searches) / Median(sameLookups), Median(searches) * 1e3,
                Median(sameLookups) * 1e3);
    std::printf(
        "ratio index-memory/page-text (%s): %.2f (target <= 1.0) [%zu KB resident growth vs "
        "%zu KB of visible text]\n",
        label, static_cast<double>(indexBytes) / static_cast<double>(textBytes), indexBytes / 1024,
        textBytes / 1024);
#if defined(PSHELP_BENCH_FTS5)
    ComparePeer(label, manager, build, indexFileBytes, queries, lookups, quality);
#else
    (void)quality;
    (void)indexFileBytes;
    std::printf("FTS5 peer (%s): skipped, built without SQLite\n", label);
#endif
}

}  // namespace

int main() {
    const fs::path corpus = fs::path(PSHELP_CORPUS_DIR);
    // A missing corpus ends the run with exit code 0, so it counts as skipped and not as failed.
    if (!fs::is_directory(corpus / "maml")) {
        std::printf("skipped: no corpus at %s\n", bench::PathText(corpus).c_str());
        return 0;
    }
    // The process id in the name keeps runs at the same time out of each other's stores.
    const fs::path home = fs::temp_directory_path() / ("pshelp_bench_lookup_" + bench::ProcessId());
    fs::create_directories(home);
    bench::UseDataHome(home);
    const std::string pshelp = bench::ProgramPath(PSHELP_BIN_DIR, "pshelp");
    fs::path store;
    {
        BenchManager manager;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(corpus / "maml")) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path());
        }
        // Sorting fixes the import order, which directory iteration leaves open.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) manager.ImportFile(bench::WidePath(file), 0);
        for (const auto& entry : fs::directory_iterator(corpus / "about")) {
            if (entry.is_directory()) manager.ImportAboutFiles(bench::WidePath(entry.path()), 0);
        }
        store = fs::path(pshelp::text::Utf16ToUtf8(manager.ContentRoot())).make_preferred() /
                "PowerShell";
        // Stopping here also guarantees that the page count used as a divisor further down isn't
        // zero.
        if (manager.m_ItemPages.empty()) {
            std::printf("skipped: the import gave no pages\n");
            fs::remove_all(home);
            return 0;
        }
    }
    // The usual built-in aliases, which the corpus does not bring, for the quality table.
    WriteBytes(store / "Alias.table", pshelp::lookup_quality::kAliasTable);
    Measure("corpus", 2, true);
    {
        BenchManager manager;
        manager.Init();
        manager.Lookup(u"x", 1);
        // Cold commands, alternately, in the same run.
        std::vector<double> search, list;
        // Alternating the two commands spreads any drift in machine speed over both medians.
        for (int i = 0; i < 5; ++i) {
            search.push_back(RunCommand(pshelp + " search Get-ChildItem --limit 20"));
            list.push_back(RunCommand(pshelp + " list commands"));
        }
        std::printf(
            "ratio cold pshelp-search/pshelp-list-commands (corpus): %.2f (target <= 1.5) "
            "[%.3f s vs %.3f s]\n",
            Median(search) / Median(list), Median(search), Median(list));
    }

    // The corpus replicated to 10,000 command pages.
    const fs::path bigHome = home / "big";
    std::size_t corpusPages = 0;
    {
        BenchManager manager;
        manager.Init();
        corpusPages = manager.m_ItemPages.size();
    }
    // Divides rounding up, so the total reaches at least 10,000. With 300 pages it is 10,299 / 300
    // = 34 copies, or 10,200 pages.
    const int copies = static_cast<int>((10000 + corpusPages - 1) / corpusPages);
    // Switched only after the corpus pages were counted. `store` still holds the path of the first
    // store, which the replication reads from.
    bench::UseDataHome(bigHome);
    {
        BenchManager manager;  // creates the content root
        ReplicateStore(store,
                       fs::path(pshelp::text::Utf16ToUtf8(manager.ContentRoot())).make_preferred() /
                           "PowerShell",
                       copies);
    }
    Measure("10,000 pages", 10, false);
    // The large store lies below this folder, so one call removes both.
    fs::remove_all(home);
    return 0;
}
