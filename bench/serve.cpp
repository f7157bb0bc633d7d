// bench_serve: `pshelp serve` on the imported corpus, warm (the catalog loaded once): the
// time to the first byte of a command page against a static file server's answer for the
// same page's bytes (python3 -m http.server), each over a new connection; and a search
// answer (/api/search) at p50 and p95 over reader queries and page words. Skips with a
// message when the corpus or python3 is not there.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_system.h"
#include "help_server.h"
#include "help_site.h"
#include "median.h"
#include "pshelp/PowerShellHelpManager.h"
#include "serve_pages.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank value of a sorted copy. With 300 timings and a share of 0.95 the index is 285, the
// 286th smallest. The min keeps a share of 1 on the last element. The list must not be empty:
// size() - 1 would wrap round, so main checks for that before it prints.
double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// Sends a GET over a new connection; the milliseconds until the first byte of the answer and
// the whole answer, or a negative time when the server could not be reached.
double FirstByte(int port, const std::string& path, std::string* answer = nullptr) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The clock starts before connect, so each timing includes setting up the connection as well
    // as the server's work.
    const Clock::time_point start = Clock::now();
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    // Connection: close asks the server to end the answer by closing, which is what lets the read
    // loop below finish without parsing a length.
    const std::string request = "GET " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    // A partial send counts as a failure, because the server would go on waiting for the rest of
    // the request.
    if (::send(s, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        ::close(s);
        return -1;
    }
    char buffer[65536];
    ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    // The time is taken after the first recv; the rest is read outside the measurement, even when
    // the caller wants no text, so the server can finish sending before the socket closes.
    const double first = Milliseconds(Clock::now() - start);
    while (n > 0) {
        if (answer) answer->append(buffer, static_cast<std::size_t>(n));
        n = ::recv(s, buffer, sizeof buffer, 0);
    }
    ::close(s);
    return first;
}

// Runs its requests one after another, never in parallel. Failed ones are dropped, so the result
// can hold fewer than count values, or none.
std::vector<double> Samples(int port, const std::string& path, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double t = FirstByte(port, path);
        if (t >= 0) times.push_back(t);
    }
    return times;
}

}  // namespace

int main() {
    const fs::path corpus = fs::path(PSHELP_CORPUS_DIR);
    if (!fs::is_directory(corpus / "maml")) {
        std::printf("skipped: no corpus at %s\n", bench::PathText(corpus).c_str());
        return 0;
    }
    // The shell returns a non-zero status when python3 is missing, and the benchmark then skips
    // with exit status 0.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) {
        std::printf("skipped: no python3 for the static file server\n");
        return 0;
    }
    const fs::path home = fs::temp_directory_path() / ("pshelp_bench_serve_" + bench::ProcessId());
    fs::remove_all(home);
    bench::UseDataHome(home);
    pshelp::CPowerShellHelpManager manager;
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(corpus / "maml"))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory iteration has no fixed order; sorting imports the files in the same order on
        // every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) manager.ImportFile(bench::WidePath(file), 0);
        for (const auto& entry : fs::directory_iterator(corpus / "about"))
            if (entry.is_directory()) manager.ImportAboutFiles(bench::WidePath(entry.path()), 0);
    }
    manager.Init();
    manager.Lookup(u"", 1);
    cli::HelpSite site(manager, {false, "0123456789abcdef0123456789abcdef"});
    cli::HelpServer server(site);
    std::string error;
    // The port asked for is 0; the one in use is read back through server.Port().
    if (!server.Bind(0, error)) {
        std::printf("failed: %s\n", error.c_str());
        return 1;
    }
    // Run has a thread of its own so that main can act as the client. From here every return must
    // first call Stop and join, since destroying a joinable std::thread terminates the program.
    std::thread running([&server] { server.Run(); });
    while (!server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const std::string page = "/show/Get-ChildItem";
    std::string answer;
    FirstByte(server.Port(), page, &answer);
    // The 12 characters compared are the protocol and status code. An answer left empty by a
    // failed connection differs too, so it ends here as well.
    if (answer.compare(0, 12, "HTTP/1.1 200") != 0) {
        std::printf("failed: %s does not answer 200\n", page.c_str());
        server.Stop();
        running.join();
        return 1;
    }
    // Only the body after the blank line is saved, under show/Get-ChildItem, so the same request
    // path fetches the same bytes from both servers.
    const std::size_t bodyAt = answer.find("\r\n\r\n");
    const fs::path root = home / "static";
    fs::create_directories(root / "show");
    std::ofstream(root / "show" / "Get-ChildItem", std::ios::binary)
        << answer.substr(bodyAt == std::string::npos ? 0 : bodyAt + 4);

    // The static peer on a port of its own, started through the shell and ended by its id.
    const int staticPort = server.Port() + 1;
    const fs::path pidFile = home / "static.pid";
    // The trailing & puts python in the background, and $! is its process id, written to the file
    // that is read back at the end.
    const std::string start = "python3 -m http.server " + std::to_string(staticPort) +
                              " --bind 127.0.0.1 --directory '" + root.string() +
                              "' >/dev/null 2>&1 & echo $! > '" + pidFile.string() + "'";
    std::system(start.c_str());
    bool staticUp = false;
    // Tries for about 5 seconds (200 waits of 25 ms) until a connection succeeds. If none does,
    // peer stays empty and no ratio is printed.
    for (int i = 0; i < 200 && !staticUp; ++i) {
        staticUp = FirstByte(staticPort, page) >= 0;
        if (!staticUp) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }

    constexpr int kRounds = 300;
    Samples(server.Port(), page, 20);  // warm both before measuring
    std::vector<double> ours = Samples(server.Port(), page, kRounds);
    std::vector<double> peer;
    if (staticUp) {
        Samples(staticPort, page, 20);
        peer = Samples(staticPort, page, kRounds);
    }

    // The queries go into the URL exactly as written, so a space must already be a +. Misspelt
    // names such as Get-Procss are timed along with exact ones.
    const char* queries[] = {"get-childitem",    "ChildItem",      "pipelines",     "arrays",
                             "redirection",      "-LiteralPath",   "Get-ChildItm",  "Invok-Command",
                             "about_Pipline",    "remote+session", "scheduled+job", "hash+table",
                             "splatting",        "Get-Procss",     "where-objet",   "format+table",
                             "execution+policy", "wildcards",      "-ComputerName", "copy+file"};
    std::vector<double> search;
    // 15 rounds of the 20 queries give up to 300 timings, with the queries interleaved rather than
    // repeated back to back.
    for (int round = 0; round < 15; ++round)
        for (const char* q : queries) {
            const double t =
                FirstByte(server.Port(), std::string("/api/search?q=") + q + "&limit=12");
            if (t >= 0) search.push_back(t);
        }

    server.Stop();
    running.join();
    std::ifstream pidIn(pidFile);
    long pid = 0;
    // pid stays 0 when the file is missing or unreadable. The check matters because kill 0 would
    // signal the whole process group, this benchmark included.
    if (pidIn >> pid && pid > 0) std::system(("kill " + std::to_string(pid)).c_str());
    fs::remove_all(home);

    if (ours.empty() || search.empty()) {
        std::printf("failed: the server did not answer\n");
        return 1;
    }
    std::printf("first byte of %s: median %.3f ms, p95 %.3f ms (target <= 5 ms)\n", page.c_str(),
                Median(ours), Percentile(ours, 0.95));
    if (!peer.empty()) {
        std::printf("static file server, same page: median %.3f ms, p95 %.3f ms\n", Median(peer),
                    Percentile(peer, 0.95));
        // Above 1 means the help server is slower: medians of 0.6 ms and 0.4 ms print 1.50.
        std::printf("ratio first-byte serve/static (median): %.2f\n", Median(ours) / Median(peer));
    } else {
        std::printf("static file server did not start: no ratio\n");
    }
    std::printf("search answer: median %.3f ms, p95 %.3f ms (target p95 <= 5 ms)\n", Median(search),
                Percentile(search, 0.95));
    return 0;
}
