// help_server.h: the HTTP side of `pshelp serve`: listens on the loopback only (127.0.0.1,
// and ::1 where the system has it), answers only requests whose Host names the address and
// port it listens on, bounds request size, connections and time per request, sends a
// Content-Security-Policy that allows only its own script and style, and lets nothing
// write without the token of its address.
//
//   HelpServer server(site);
//   if (!server.Bind(0, error)) ...;
//   std::printf("%s\n", server.Address().c_str());   // http://127.0.0.1:PORT/?token=...
//   server.Run();                                    // until Stop() from another thread
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "help_site.h"

namespace cli {

struct ServerLimits {
    std::size_t largestRequestBody = 64 * 1024;  // bytes; more is answered 413
    std::size_t workers = 8;                     // connections served at once
    std::size_t waiting = 256;                   // accepted connections waiting for a worker
    int secondsPerRead = 5;                      // each read and write of a request
    int keepAliveSeconds = 2;
    std::size_t requestsPerConnection = 100;
};

class HelpServer {
  public:
    explicit HelpServer(HelpSite& site, ServerLimits limits = {});
    ~HelpServer();
    HelpServer(const HelpServer&) = delete;
    HelpServer& operator=(const HelpServer&) = delete;

    // Takes `port` (0: a free one) on 127.0.0.1, and the same port on ::1 when it can.
    // False, with the reason in `error`, when 127.0.0.1 cannot be had.
    bool Bind(int port, std::string& error);
    int Port() const { return m_Port; }
    // The start page's address with the token.
    std::string Address() const;

    // Answers requests until Stop, then waits for the requests being answered; false when
    // nothing was bound.
    bool Run();
    // True once every listener takes connections.
    bool Running() const;
    // Makes Run end: no new connection is taken. Safe from any thread, also before Run.
    void Stop();

  private:
    struct Listener;
    void Configure(Listener& listener);

    HelpSite& m_Site;
    ServerLimits m_Limits;
    int m_Port = 0;
    std::vector<std::string> m_Hosts;
    std::vector<std::unique_ptr<Listener>> m_Listeners;
    std::mutex m_StopMutex;
    std::condition_variable m_StopWake;
    bool m_StopWanted = false;
};

}  // namespace cli
