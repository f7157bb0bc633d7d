// serve_command.cpp: `pshelp serve [--port N] [--open] [--notes]`: the help of the current
// data home in a browser, on the loopback only, until Ctrl-C.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "browser_launch.h"
#include "cli_args.h"
#include "commands.h"
#include "help_texts.h"
#include "output.h"
#include "text/utf8.h"

#if PSHELP_HAVE_SERVE
#include "help_server.h"
#include "help_site.h"
#include "serve_security.h"
#endif

namespace cli {

// Runs the browser view of the help until it is interrupted. RunServe checks the arguments,
// prepares the manager, the site and the server, binds the port and prints the address, then
// blocks in Run while a second thread waits for the interrupt flag and stops the server. In a
// build without the server the arguments are still checked, then a message and the failure code
// follow.
const char kServeHelpText[] =
    "Serves the help of the content root in a browser: every page `pshelp show` opens, at\n"
    "/show/NAME, with its help links working; lists of commands, about topics, modules,\n"
    "providers and aliases; a search box that answers as you type (press / to reach it,\n"
    "arrows to move, Enter to open). It listens on 127.0.0.1 (and ::1) only, answers only\n"
    "requests addressed to that name, and reads the store without changing it. Ctrl-C stops\n"
    "it.\n"
    "\n"
    "Options:\n"
    "  --port N   the port to listen on (default: a free one)\n"
    "  --open     open the address in the user's browser\n"
    "  --notes    let the pages edit the notes of items (only through the printed address,\n"
    "             which holds the server's token)\n"
    "\n"
    "Examples:\n"
    "  pshelp serve --open\n"
    "  pshelp serve --port 8080\n";

namespace {

const char kServeSynopsis[] = "pshelp serve [--port N] [--open] [--notes]";

// Written by the signal handler and by RunServe, read by the watcher thread, hence atomic.
std::atomic<bool> g_Interrupted{false};

// Only sets the flag; stopping the server is more than a signal handler may do, so that is left to
// the watcher.
extern "C" void OnInterrupt(int) { g_Interrupted = true; }

// Gives -1 for anything but a port. Five digits at most keep the number below 100000, so it cannot
// overflow; "00080" gives 80, while "0" and "65536" are refused.
int PortArgument(const std::string& text) {
    if (text.empty() || text.size() > 5) return -1;
    int port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535 ? port : -1;
}

}  // namespace

int RunServe(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("serve", kServeSynopsis, args, {{"--port", true}, {"--open"}, {"--notes"}}, 0, 0);
    // Stays 0 without --port, which asks for a free port.
    int port = 0;
    if (parsed.Has("--port")) {
        port = PortArgument(parsed.Value("--port"));
        if (port < 0)
            throw UsageError(
                "--port takes a number from 1 to 65535, not '" + parsed.Value("--port") + "'",
                "serve");
    }
#if PSHELP_HAVE_SERVE
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    manager.Lookup(u"", 1);  // builds the lookup's index before the first request
    HelpSite site(manager, {parsed.Has("--notes"), NewToken()});
    HelpServer server(site);
    std::string error;
    // Must precede Address(), as a free port is known only once it is bound.
    if (!server.Bind(port, error)) {
        Message(error);
        return kExitFailed;
    }
    const std::string address = server.Address();
    OutLine("Serving the help of " + pshelp::text::Utf16ToUtf8(manager.ContentRoot()) + " at");
    OutLine("  " + address);
    OutLine(parsed.Has("--notes") ? "Notes can be edited through that address. Ctrl-C stops."
                                  : "Ctrl-C stops.");
    // Run blocks next, so without this the address could sit in the buffer when the output is a
    // pipe.
    std::fflush(stdout);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // Holds a reference to the server and so has to be joined before the server goes out of scope.
    std::thread watcher([&server] {
        while (!g_Interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    if (parsed.Has("--open") && !OpenInBrowser(address))
        Message("could not start a browser; open the address above");
    server.Run();
    // Releases the watcher when Run returned without a signal; otherwise the join would wait
    // forever.
    g_Interrupted = true;
    watcher.join();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    OutLine("Stopped.");
    return kExitOk;
#else
    (void)port;
    Message("this build of pshelp has no server (it was built without cpp-httplib)");
    return kExitFailed;
#endif
}

}  // namespace cli
