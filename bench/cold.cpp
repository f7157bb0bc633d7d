// bench_cold: what a new pshelp process costs before and while it prints, on the corpus
// store and on that store replicated ten times, against the start of a trivial program
// linked to the engine's shared library (the floor), all alternated in one run (median of
// several rounds each). Also times a host's Init with the catalog snapshot against Init
// without it, GetHelp of a page not yet read, and the peak memory of a cold `pshelp show`.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_system.h"
#include "engine/store/store_index.h"
#include "engine/store/store_names.h"
#include "median.h"
#include "platform/process_state.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

// The children are spawned with this environment, which is how the data home set by UseDataHome
// reaches them.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pshelp::String;
using pshelp::StringArray;

constexpr int kRounds = 15;
const std::string kBin = PSHELP_BIN_DIR;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One finished child. The status stays -1 when the program could not be spawned or waited for, and
// also when a signal ended it; in the first two cases the time and the memory stay 0.
struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Starts the program with its output thrown away and waits for it.
Run Start(const std::vector<std::string>& args) {
    // The array points into the strings of args, so they must stay alive until the spawn returns.
    // The const_cast only satisfies the signature, as posix_spawn does not write to the arguments.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    // The span runs from before the spawn until the child has been reaped, so it covers process
    // creation, loading of shared libraries, the work itself and the exit.
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    // posix_spawn takes a path and does not search PATH, so the first argument must be the
    // program's full path, as the callers build it from kBin.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        // wait4 reports the resource use of this one child. The totals getrusage keeps for
        // children would give the largest peak of all children so far and hide a small one that
        // follows a big one.
        if (::wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = Seconds(start);
            run.maxRssKb = usage.ru_maxrss;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

fs::path StoreOf(const fs::path& home) { return home / "Quendra/Folioscope/Content/PowerShell"; }

// Ten times the store: each bundle, item list and about page nine more times under other
// names, the bundles entered in the store index; then an import rewrites the snapshot.
bool Replicate(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // Leftovers of an earlier copy go first, so the result holds nothing but the source store and
    // its replicas.
    fs::remove_all(to, error);
    fs::copy(from, to, fs::copy_options::recursive, error);
    if (error) return false;
    const fs::path store = StoreOf(to);
    const String index = bench::WidePath(store / pshelp::text::Utf16ToUtf8(pshelp::kStoreIndexFileName));
    // The list is read once, before any replica is entered. Read again inside the loop, it would
    // contain the replicas too, and the store would grow far beyond ten times.
    const StringArray bundles = pshelp::ReadStoreIndex(index);
    // Copies 1 to 9 join the original, which makes ten.
    for (int copy = 1; copy < 10; ++copy) {
        const std::string suffix = ".r" + std::to_string(copy);
        for (const String& bundle : bundles) {
            const std::string name = pshelp::text::Utf16ToUtf8(bundle);
            // The last dot is cut, so Module.dll-Help.html has the title Module.dll-Help. Its
            // first replica becomes Module.dll-Help.r1.html with Module.dll-Help.r1.index beside
            // it; the pair must share a title.
            const std::string title = name.substr(0, name.rfind('.'));
            fs::copy_file(store / name, store / (title + suffix + ".html"), error);
            fs::copy_file(store / (title + ".index"), store / (title + suffix + ".index"), error);
            if (!pshelp::EnterInStoreIndex(index, pshelp::text::Utf8ToUtf16(title + suffix + ".html")))
                return false;
        }
        // The walk goes over the source store while the new files are written to the other one, so
        // the loop does not meet its own replicas.
        for (const auto& entry : fs::directory_iterator(from == to ? store : StoreOf(from))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("about_", 0) != 0 || entry.path().extension() != ".html") continue;
            // Here the suffix goes before the first dot, so that everything after it is kept:
            // about_Aliases.help.html becomes about_Aliases_r1.help.html.
            fs::copy_file(entry.path(),
                          store / (name.substr(0, name.find('.')) + "_r" + std::to_string(copy) +
                                   name.substr(name.find('.'))),
                          error);
        }
    }
    // The child inherits the data home, so it has to be switched before the import. It stays
    // switched afterwards, and whoever times a store next must set it again.
    bench::UseDataHome(to);
    return Start({kBin + "/pshelp", "import-aliases"}).status == 0;
}

// A timed command line. The first argument is the program's path, and the target is compared with
// the ratio to the floor, not with a time.
struct Command {
    const char* what;
    std::vector<std::string> args;
    double target;  // at most this many times the floor
};

// The results for one store, as medians over the rounds. The entries of medians follow the order
// of the commands passed in, so main can pair them by index.
struct StoreFigures {
    std::vector<double> medians;  // per command
    double fullLoadShow = 0;      // the first command with the snapshot moved aside
    double floor = 0;
    long showRssKb = 0;
    long floorRssKb = 0;
};

// The first command must be the show command, because the memory figure and the run without the
// snapshot are both taken from commands[0].
StoreFigures TimeCommands(const fs::path& home, const std::vector<Command>& commands) {
    bench::UseDataHome(home);
    // The lookup index is there before the rounds (a reader builds it once after a change).
    Start({kBin + "/pshelp", "search", "remote session"});
    std::vector<std::vector<double>> times(commands.size());
    std::vector<double> floors;
    std::vector<double> showRss, floorRss, fullLoad;
    const fs::path snapshot = StoreOf(home) / pshelp::text::Utf16ToUtf8(pshelp::kCatalogSnapshotFileName);
    const fs::path aside = snapshot.string() + ".aside";
    for (int round = 0; round < kRounds; ++round) {
        // The floor is measured anew in each round, next to the commands, so that a change in the
        // machine's load falls on both sides of the ratios.
        const Run floor = Start({kBin + "/pshelp_trivial_host"});
        floors.push_back(floor.seconds);
        floorRss.push_back(static_cast<double>(floor.maxRssKb));
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Run run = Start(commands[c].args);
            times[c].push_back(run.seconds);
            if (c == 0) showRss.push_back(static_cast<double>(run.maxRssKb));
        }
        // With the snapshot renamed, the command has to do the full load. It must be back under
        // its name before the next round, or the ordinary runs would be timed without it too. A
        // rename within one folder moves no data, and this overload throws if the snapshot is
        // missing.
        fs::rename(snapshot, aside);
        fullLoad.push_back(Start(commands[0].args).seconds);
        fs::rename(aside, snapshot);
    }
    StoreFigures figures;
    for (const auto& t : times) figures.medians.push_back(Median(t));
    figures.floor = Median(floors);
    figures.fullLoadShow = Median(fullLoad);
    figures.showRssKb = static_cast<long>(Median(showRss));
    figures.floorRssKb = static_cast<long>(Median(floorRss));
    return figures;
}

}  // namespace

int main() {
    const fs::path corpus = PSHELP_CORPUS_DIR;
    if (!fs::is_directory(corpus / "maml")) {
        std::printf("no corpus at %s: nothing to time\n", corpus.string().c_str());
        return 0;
    }
    const fs::path work = fs::temp_directory_path() / ("pshelp-bench-cold-" + bench::ProcessId());
    const fs::path one = work / "one";
    const fs::path ten = work / "ten";
    fs::create_directories(one);
    bench::UseDataHome(one);
    // The order matters: the short-circuit lets Replicate copy the small store only after both
    // imports into it have succeeded.
    if (Start({kBin + "/pshelp", "import-tree", corpus.string(), "--culture", "en-US"}).status != 0 ||
        Start({kBin + "/pshelp", "import-aliases"}).status != 0 || !Replicate(one, ten)) {
        std::fprintf(stderr, "bench_cold: cannot make the stores\n");
        return 1;
    }

    const std::string pshelp = kBin + "/pshelp";
    const std::vector<Command> commands = {
        {"show Get-ChildItem", {pshelp, "show", "Get-ChildItem"}, 3},
        {"get command Get-ChildItem", {pshelp, "get", "command", "Get-ChildItem"}, 3},
        {"list commands", {pshelp, "list", "commands"}, 3},
        {"search \"remote session\"", {pshelp, "search", "remote session"}, 4},
    };
    // Every check is and-ed into this flag, so one missed target decides the exit status while all
    // the remaining figures are still measured and printed.
    bool met = true;
    // TimeCommands leaves the data home at the store it timed. After this loop that is the larger
    // one, hence the switch back before Init is measured.
    for (const auto& [label, home] : {std::pair<const char*, fs::path>{"corpus store", one},
                                      std::pair<const char*, fs::path>{"ten times the store", ten}}) {
        const StoreFigures figures = TimeCommands(home, commands);
        std::printf("%s: trivial program linked to the library %.2f ms\n", label,
                    figures.floor * 1e3);
        for (std::size_t c = 0; c < commands.size(); ++c) {
            // A floor of 2 ms and a command of 5 ms give 2.5, which meets a target of 3. Dividing
            // by the floor makes the targets less dependent on the machine's speed.
            const double ratio = figures.medians[c] / figures.floor;
            std::printf("ratio cold pshelp %s / trivial program (%s): %.2f (target <= %.0f)  [%.2f ms]\n",
                        commands[c].what, label, ratio, commands[c].target,
                        figures.medians[c] * 1e3);
            met &= ratio <= commands[c].target;
        }
        std::printf("  without the snapshot (the full load): pshelp %s %.2f times the floor [%.2f ms]\n",
                    commands[0].what, figures.fullLoadShow / figures.floor,
                    figures.fullLoadShow * 1e3);
        std::printf("peak memory of a cold pshelp show (%s): %.1f MB (trivial program %.1f MB)%s\n",
                    label, figures.showRssKb / 1024.0, figures.floorRssKb / 1024.0,
                    home == one ? " (target <= 8 MB)" : "");
        // The memory limit applies to the corpus store alone; the figure for the larger store is
        // printed for information.
        if (home == one) met &= figures.showRssKb <= 8 * 1024;
    }

    // A host's Init on the corpus store, with the snapshot and without it, alternated.
    bench::UseDataHome(one);
    const fs::path snapshot = StoreOf(one) / pshelp::text::Utf16ToUtf8(pshelp::kCatalogSnapshotFileName);
    const fs::path aside = snapshot.string() + ".aside";
    std::vector<double> withSnapshot, without, firstReads;
    for (int round = 0; round < kRounds; ++round) {
        // Both managers of a round live in this process, so the process-wide caches are reset
        // before each Init. Otherwise the second could profit from what the first had loaded.
        pshelp::platform::ResetProcessCaches();
        {
            pshelp::CPowerShellHelpManager manager;
            const Clock::time_point start = Clock::now();
            manager.Init();
            withSnapshot.push_back(Seconds(start));
            // GetHelp of pages not yet read, each name once.
            StringArray names;
            manager.GetCmdLets(names);
            // Seeding with the round's number gives each round its own draws, and the same ones
            // whenever the benchmark is run on the same list.
            std::mt19937 random(static_cast<unsigned>(round));
            // The test for an empty list also guards the modulus below against division by zero.
            for (int i = 0; i < 50 && !names.empty(); ++i) {
                const String& name = names[random() % names.size()];
                const Clock::time_point at = Clock::now();
                // The listed name is cut at its first space. Without a space, find gives npos and
                // substr keeps the whole name.
                const String page = manager.GetHelp(2, name.substr(0, name.find(u' ')));
                firstReads.push_back(Seconds(at));
            }
        }
        // The first manager is gone by now, and the file comes back after the second Init, so the
        // next round again starts with the snapshot in place.
        fs::rename(snapshot, aside);
        pshelp::platform::ResetProcessCaches();
        {
            pshelp::CPowerShellHelpManager manager;
            const Clock::time_point start = Clock::now();
            manager.Init();
            without.push_back(Seconds(start));
        }
        fs::rename(aside, snapshot);
    }
    const double initRatio = Median(withSnapshot) / Median(without);
    std::printf("Init with the snapshot %.2f ms, without it (the full load) %.2f ms\n",
                Median(withSnapshot) * 1e3, Median(without) * 1e3);
    std::printf("ratio Init with snapshot / full load: %.3f (target <= 0.25)\n", initRatio);
    std::printf("GetHelp of a page not yet read, median: %.3f ms (target <= 0.1 ms)\n",
                Median(firstReads) * 1e3);
    // The times are in seconds, so 0.1e-3 is the limit of 0.1 ms.
    met &= initRatio <= 0.25 && Median(firstReads) <= 0.1e-3;

    std::error_code ignored;
    // Setting PSHELP_BENCH_KEEP to any value keeps both stores for a look afterwards.
    if (!std::getenv("PSHELP_BENCH_KEEP")) fs::remove_all(work, ignored);
    return met ? 0 : 1;
}
