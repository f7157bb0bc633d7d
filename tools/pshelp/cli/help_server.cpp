// help_server.cpp: `pshelp serve` over cpp-httplib: the loopback listeners, the checks every
// request passes (Host, size, token for writes), the headers every answer carries, and a pool
// of a bounded number of workers.
#include "help_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "ascii.h"
#include "serve_pages.h"
#include "serve_security.h"

namespace cli {
namespace {

// Serves a HelpSite over HTTP: Bind opens the sockets and records the port and accepted host
// names, Configure gives each listener its pool, limits and routes, and Run serves until Stop. A
// request meets the Host check first, then a route that weighs the token and passes path and
// parameters to the site, whose SiteResponse goes through Answer into the HTTP response. Pool
// threads read m_Port and m_Hosts without a lock, so Bind has to finish before Run starts
// accepting.
const char kIpv4Loopback[] = "127.0.0.1";
const char kIpv6Loopback[] = "::1";

// A fixed number of workers and a bounded line of connections waiting for them. When the line
// is full the accepting thread answers the connection itself, so that no further one is taken
// meanwhile: the system's listen queue holds them, and refuses what does not fit.
class BoundedPool : public httplib::TaskQueue {
  public:
    // The threads start in the body, when the queue, mutex and flag declared further down already
    // exist. Started from the initializer list, Work could touch members not yet constructed.
    BoundedPool(std::size_t workers, std::size_t waiting) : m_Waiting(waiting) {
        for (std::size_t i = 0; i < workers; ++i) m_Threads.emplace_back([this] { Work(); });
    }
    ~BoundedPool() override { shutdown(); }

    // With waiting = 256, a job that finds 256 others queued runs on the caller's thread. The same
    // happens once stopping has begun, when the workers may be gone and a queued job could be left
    // unanswered.
    void enqueue(std::function<void()> job) override {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Jobs.size() >= m_Waiting || m_Stopping) {
            // The job may last as long as its connection, and the workers need the mutex to take
            // their next job.
            lock.unlock();
            job();
            return;
        }
        m_Jobs.push_back(std::move(job));
        lock.unlock();
        m_Wake.notify_one();
    }

    void shutdown() override {
        {
            // Setting the flag under the mutex keeps a worker from missing the wake-up between
            // testing its condition and falling asleep.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        // May run twice, once explicitly and once from the destructor: a joined thread is no
        // longer joinable and is passed over.
        for (std::thread& thread : m_Threads)
            if (thread.joinable()) thread.join();
    }

  private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
                if (m_Jobs.empty()) return;  // stopping, and every waiting connection answered
                // The job is moved out and the lock dropped before it runs, so the workers serve
                // connections side by side.
                job = std::move(m_Jobs.front());
                m_Jobs.pop_front();
            }
            job();
        }
    }

    const std::size_t m_Waiting;
    std::vector<std::thread> m_Threads;
    std::deque<std::function<void()>> m_Jobs;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
};

// The value of one cookie of a Cookie header, or "".
std::string CookieValue(const std::string& header, const std::string& name) {
    // For "a=1; k=abc" and the name k, the first part ends at index 3, the second starts at 4, its
    // blank is skipped, and "abc" is returned.
    std::size_t from = 0;
    while (from < header.size()) {
        std::size_t end = header.find(';', from);
        if (end == std::string::npos) end = header.size();
        std::size_t start = from;
        while (start < end && header[start] == ' ') ++start;
        // The search runs over the whole header, so the '=' found may belong to a later cookie;
        // the test against end rules that out.
        const std::size_t equals = header.find('=', start);
        if (equals != std::string::npos && equals < end &&
            header.compare(start, equals - start, name) == 0)
            return header.substr(equals + 1, end - equals - 1);
        from = end + 1;
    }
    return {};
}

// emplace keeps a key that is already there, so "q=a&q=b" gives q = "a".
SiteParams FirstValues(const httplib::Params& params) {
    SiteParams values;
    for (const auto& param : params) values.emplace(param.first, param.second);
    return values;
}

// The policy is made for each answer because it must name the style hashes of that very page.
void Answer(const SiteResponse& site, httplib::Response& response) {
    response.status = site.status;
    if (!site.location.empty()) response.set_header("Location", site.location);
    response.set_header("Content-Security-Policy", SecurityPolicy(site.styleHashes));
    response.set_content(site.body, site.contentType);
}

}  // namespace

struct HelpServer::Listener {
    httplib::Server server;
    std::string host;
};

HelpServer::HelpServer(HelpSite& site, ServerLimits limits) : m_Site(site), m_Limits(limits) {}

// Defined here, where Listener is a complete type; the unique_ptr members could not delete it from
// the header.
HelpServer::~HelpServer() = default;

void HelpServer::Configure(Listener& listener) {
    httplib::Server& server = listener.server;
    const ServerLimits limits = m_Limits;
    // Each listener's server makes and owns a pool of its own, so with both addresses bound the
    // worker and waiting limits count twice.
    server.new_task_queue = [limits] { return new BoundedPool(limits.workers, limits.waiting); };
    server.set_payload_max_length(limits.largestRequestBody);
    server.set_read_timeout(limits.secondsPerRead, 0);
    server.set_write_timeout(limits.secondsPerRead, 0);
    server.set_keep_alive_timeout(limits.keepAliveSeconds);
    server.set_keep_alive_max_count(limits.requestsPerConnection);

    // The common headers are set before the Host check so that a refusal carries them too. m_Hosts
    // is read per request, which is why Bind may fill it after Configure.
    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Referrer-Policy", "no-referrer");
        response.set_header("Cache-Control", "no-store");
        if (!HostAllowed(request.get_header_value("Host"), m_Hosts)) {
            // A name that is not ours: a page elsewhere reaching us through DNS rebinding.
            Answer(ErrorResponse(403, "This server answers only to its own address."), response);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string& token = m_Site.Options().token;
        // Browsers do not separate cookies by port, so the port in the name keeps two servers on
        // one host from overwriting each other's token.
        const std::string cookie = "pshelp_token_" + std::to_string(m_Port);
        bool held = SameToken(CookieValue(request.get_header_value("Cookie"), cookie), token);
        // The first visit through Address() brings the token in the query; the cookie then spares
        // later links from carrying it.
        if (!held && SameToken(request.get_param_value("token"), token)) {
            held = true;
            response.set_header("Set-Cookie",
                                cookie + "=" + token + "; Path=/; HttpOnly; SameSite=Strict");
        }
        // Reading does not need the token: held only decides whether an item's page may carry the
        // note form.
        Answer(m_Site.Get(request.path, FirstValues(request.params), held), response);
    });

    server.Post(R"(/notes/(.+))", [this](const httplib::Request& request,
                                         httplib::Response& response) {
        const std::string origin = request.get_header_value("Origin");
        const bool ownOrigin =
            origin.empty() ||
            HostAllowed(
                origin.substr(origin.find("://") == std::string::npos ? 0 : origin.find("://") + 3),
                m_Hosts);
        // The token must come as a parameter; the cookie alone does not allow a write.
        if (!ownOrigin || !SameToken(request.get_param_value("token"), m_Site.Options().token)) {
            Answer(ErrorResponse(403, "Writing needs the token of the server's address."),
                   response);
            return;
        }
        Answer(m_Site.PostNote(request.matches[1], FirstValues(request.params)), response);
    });

    // Pages already filled by Answer are left alone; this dresses the refusals the library makes
    // itself, such as 413.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const SiteResponse page = ErrorResponse(response.status, "The request was refused.");
        response.set_header("Content-Security-Policy", SecurityPolicy({}));
        response.set_content(page.body, page.contentType);
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content("The server failed to answer.", "text/plain; charset=utf-8");
        });
}

bool HelpServer::Bind(int port, std::string& error) {
    auto v4 = std::make_unique<Listener>();
    v4->host = kIpv4Loopback;
    Configure(*v4);
    if (port == 0) {
        port = v4->server.bind_to_any_port(kIpv4Loopback);
        // The library reports failure with a negative number in place of the port.
        if (port <= 0) {
            error = "cannot listen on 127.0.0.1";
            return false;
        }
    } else if (!v4->server.bind_to_port(kIpv4Loopback, port)) {
        error =
            "cannot listen on 127.0.0.1 port " + std::to_string(port) + " (in use, or not allowed)";
        return false;
    }
    m_Port = port;
    m_Hosts = {std::string(kIpv4Loopback) + ":" + std::to_string(port),
               "localhost:" + std::to_string(port)};
    m_Listeners.push_back(std::move(v4));
    auto v6 = std::make_unique<Listener>();
    v6->host = kIpv6Loopback;
    Configure(*v6);
    // The IPv6 address is optional: when it cannot be had, v6 is dropped, its host name is not
    // accepted, and Bind still succeeds.
    if (v6->server.bind_to_port(kIpv6Loopback, port)) {
        m_Hosts.push_back("[::1]:" + std::to_string(port));
        m_Listeners.push_back(std::move(v6));
    }
    return true;
}

std::string HelpServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/?token=" + m_Site.Options().token;
}

bool HelpServer::Run() {
    if (m_Listeners.empty()) return false;
    std::vector<std::thread> threads;
    // An atomic cannot be moved, so each lives on the heap, where its address stays valid while
    // the vector grows.
    std::vector<std::unique_ptr<std::atomic<bool>>> ended;
    for (std::size_t i = 0; i < m_Listeners.size(); ++i) {
        ended.push_back(std::make_unique<std::atomic<bool>>(false));
        std::atomic<bool>* done = ended.back().get();
        threads.emplace_back([this, i, done] {
            m_Listeners[i]->server.listen_after_bind();
            *done = true;
        });
    }
    {
        std::unique_lock<std::mutex> lock(m_StopMutex);
        // The condition is tested before sleeping, so a Stop that came before Run is not lost.
        m_StopWake.wait(lock, [this] { return m_StopWanted; });
    }
    // A listener stops only once it has started: ask again until each has ended.
    for (std::size_t i = 0; i < m_Listeners.size(); ++i) {
        while (!*ended[i]) {
            m_Listeners[i]->server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    for (std::thread& thread : threads) thread.join();
    return true;
}

bool HelpServer::Running() const {
    for (const auto& listener : m_Listeners)
        if (!listener->server.is_running()) return false;
    return !m_Listeners.empty();
}

void HelpServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_StopMutex);
        m_StopWanted = true;
    }
    m_StopWake.notify_all();
}

}  // namespace cli
