// serve_http_test.cpp: `pshelp serve` over plain HTTP, in process on the samples: the pages
// and the search answer, and what it refuses: a foreign Host, paths that try to leave the
// catalog, a 10 MB request, a write without the token; 200 clients at once are all answered
// or refused cleanly and the server answers after them.
#if PSHELP_HAVE_SERVE

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "help_server.h"
#include "help_site.h"
#include "samples_catalog.h"
#include "support/bytes.h"

namespace pshelp {
namespace {

using test_support::Utf8;

// A server over the samples on a free loopback port, answering on a thread of its own.
class RunningServer {
  public:
    // The manager stays the caller's, so a test can ask it through GetNotes what a request really
    // stored. The token is fixed, 32 characters long, so that tests can put the right one in a
    // form or build a wrong one of the same length.
    RunningServer(CPowerShellHelpManager& manager, bool notesWritable)
        : m_Site(manager, {notesWritable, "0123456789abcdef0123456789abcdef"}), m_Server(m_Site) {
        std::string error;
        // Port 0 lets the system choose a free port, so test processes running side by side do not
        // collide. Clients have to ask Port() for the number.
        m_Bound = m_Server.Bind(0, error);
        // A fatal assertion cannot be used in a constructor, so the failure is recorded and the
        // constructor returns by hand, before a thread is started on a server that has no port.
        EXPECT_TRUE(m_Bound) << error;
        if (!m_Bound) return;
        m_Thread = std::thread([this] { m_Server.Run(); });
        // Ready once every listener takes connections; Run never fails once bound.
        while (!m_Server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~RunningServer() {
        // Stop comes first, because join waits until Run returns. Destroying a thread that is
        // still joinable would end the process. After a failed Bind there is no thread, hence the
        // joinable check.
        m_Server.Stop();
        if (m_Thread.joinable()) m_Thread.join();
    }
    int Port() const { return m_Server.Port(); }
    const std::string& Token() const { return m_Site.Options().token; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
    // Each call makes a new client with a connection of its own, so threads need not share one.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", Port());
        client.set_url_encode(false);  // each path goes out byte for byte
        // A request that runs into one of these limits gives an empty Result, which the test with
        // many clients counts as refused.
        client.set_connection_timeout(30);
        client.set_read_timeout(30);
        client.set_write_timeout(30);
        return client;
    }

  private:
    // Declared before m_Server, which is built from it: members are built in this order and
    // destroyed in reverse, so the site outlives the server that uses it.
    cli::HelpSite m_Site;
    cli::HelpServer m_Server;
    bool m_Bound = false;
    std::thread m_Thread;
};

class ServeHttp : public test_support::SamplesCatalog {};

TEST_F(ServeHttp, PagesAndSearchAnswer) {
    RunningServer server(Manager(), false);
    httplib::Client client = server.Client();
    struct Case {
        const char* path;
        int status;
        const char* holds;  // in the body
    } cases[] = {
        {"/", 200, "href=\"/list/commands\""},
        {"/show/Get-LarkItem", 200, "href=\"/show/"},
        // The parts of a command page a reader jumps to: its sections and each parameter.
        {"/show/Get-LarkItem", 200, "<a href=\"#section-Examples\">Examples</a>"},
        {"/show/Get-LarkItem", 200, "<TR id=\"parameter-Bin\"><TD><P>-Bin"},
        {"/show/glk", 200, "Get-LarkItem"},
        {"/show/larkspur_bins", 200, "about_Larkspur_Bins"},
        {"/show/Larkspur.Inventory", 200, "href=\"/show/Get-LarkItem\""},
        {"/list/about", 200, "href=\"/show/about_Larkspur_Bins\""},
        {"/list/aliases", 200, "href=\"/show/glk\""},
        {"/list/modules", 200, "Larkspur.Inventory"},
        {"/list/nothing", 404, "no such list"},
        {"/show/Get-LarkItm", 404, "/show/Get-LarkItem"},
        {"/api/search?q=larkitem", 200, "[{\"kind\":\"command\",\"name\":\"Get-LarkItem\""},
        {"/api/search?parameter=Bin", 200, "\"url\":\"/show/"},
        {"/search?q=larkitem", 200, "href=\"/show/Get-LarkItem\""},
        {"/assets/pshelp.js", 200, "/api/search"},
    };
    // One client asks for all rows in turn. A row passes when the status matches and the text
    // occurs somewhere in the body, so unrelated changes to the markup do not break it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const httplib::Result result = client.Get(c.path);
        // Without an answer the Result holds no response to dereference, so the test has to end
        // here.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_NE(result->body.find(c.holds), std::string::npos) << result->body.substr(0, 400);
        // Checked for each row, so the 404 pages, the JSON answers and the script must carry the
        // policy as well as the help pages.
        EXPECT_NE(result->get_header_value("Content-Security-Policy").find("script-src 'self'"),
                  std::string::npos);
    }
    const httplib::Result json = client.Get("/api/search?q=larkitem");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(ServeHttp, RefusesForeignHostsAndPathsOutsideTheCatalog) {
    RunningServer server(Manager(), false);
    httplib::Client client = server.Client();
    // The port is known only once the server is bound, so the table cannot hold it; the row ending
    // in a colon has it added in the loop.
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* host;  // empty: ours
        const char* path;
        int status;
    } cases[] = {
        {"evil.example", "/", 403},
        {"evil.example:", "/show/Get-LarkItem", 403},
        {"127.0.0.1:1", "/", 403},
        {"localhost", "/", 403},
        {"", "/../../../../etc/passwd", 404},
        {"", "/show/../../../../etc/passwd", 404},
        {"", "/show/..%2F..%2F..%2F..%2Fetc%2Fpasswd", 404},
        {"", "/show/%2e%2e%2f%2e%2e%2fPowerShell%2fPowerShellIndex.idx", 404},
        {"", "/show/..\\..\\PowerShell\\Alias.table", 404},
        {"", "/show/%00", 400},
        {"", "/show/%ff%fe", 400},
        {"", "/assets/../show/Get-LarkItem", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.path);
        httplib::Headers headers;
        std::string host = c.host;
        if (host == "evil.example:") host += port;
        // When no Host is given, httplib sends its own, the address and port it connects to, which
        // the server accepts. The remaining rows therefore test the path alone.
        if (!host.empty()) headers.emplace("Host", host);
        const httplib::Result result = client.Get(c.path, headers);
        ASSERT_TRUE(result);
        // Paths that lead outside get 404 like an unknown name, whether their dots and slashes are
        // plain or percent-encoded. Bytes that cannot be a name, a NUL or invalid UTF-8, get 400.
        EXPECT_EQ(result->status, c.status);
        // The status alone would not show file text that slipped into an error page, so the body
        // is searched too; root: is how the first entry of /etc/passwd usually starts.
        EXPECT_EQ(result->body.find("root:"), std::string::npos);
        EXPECT_EQ(result->body.find("[InternetShortcut]"), std::string::npos);
    }
    // The names it answers to.
    for (const std::string& host : {"localhost:" + port, "LOCALHOST:" + port, server.Host()}) {
        // The port is part of the match, as plain localhost was refused above, while the case of
        // the name does not matter.
        const httplib::Result result = client.Get("/", {{"Host", host}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << host;
    }
}

TEST_F(ServeHttp, RefusesALargeRequestAndAnswersAfter) {
    RunningServer server(Manager(), true);
    httplib::Client client = server.Client();
    // 10 << 20 is 10,485,760 bytes of note text. The token is right and notes are switched on, so
    // only the size is left as a reason to refuse.
    const std::string body = "token=" + server.Token() + "&note=" + std::string(10 << 20, 'x');
    const httplib::Result large =
        client.Post("/notes/Get-LarkItem", body, "application/x-www-form-urlencoded");
    // Refused with 413, or the connection closed before the whole body was sent.
    if (large) {
        EXPECT_EQ(large->status, 413);
    }
    // Asked of the manager directly: not even the first part of the large note may have been
    // stored.
    EXPECT_EQ(Manager().GetNotes(2, u"Get-LarkItem", u""), u"");
    // A new client, because the server may have closed the first one's connection in the middle of
    // the body.
    const httplib::Result after = server.Client().Get("/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(ServeHttp, WritesNeedTheTokenAndNotesSwitchedOn) {
    // Form encoding writes a space as a plus sign, so this is stored as "checked by the test", the
    // text compared at the end.
    const std::string note = "note=checked+by+the+test";
    {
        RunningServer readOnly(Manager(), false);
        // The token is the right one, so the 403 can come only from notes being switched off.
        const httplib::Result result =
            readOnly.Client().Post("/notes/Find-LarkBin", "token=" + readOnly.Token() + "&" + note,
                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403);
    }
    RunningServer server(Manager(), true);
    httplib::Client client = server.Client();
    // Each row breaks one condition. The wrong token has the right length, so its length cannot
    // give it away, and the foreign origin comes with the right token, so the Origin header alone
    // must cause the refusal.
    struct Case {
        const char* name;
        std::string body;
        httplib::Headers headers;
    } refused[] = {
        {"no token", note, {}},
        {"wrong token", "token=" + std::string(32, '0') + "&" + note, {}},
        {"empty token", "token=&" + note, {}},
        {"foreign origin",
         "token=" + server.Token() + "&" + note,
         {{"Origin", "http://evil.example"}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const httplib::Result result = client.Post("/notes/Find-LarkBin", c.headers, c.body,
                                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403);
    }
    // Covers the read-only server's attempt too, since both servers write through the same
    // manager.
    EXPECT_EQ(Manager().GetNotes(2, u"Find-LarkBin", u""), u"");
    // The page shows the form only to a reader who holds the token.
    const httplib::Result without = client.Get("/show/Find-LarkBin");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->body.find(server.Token()), std::string::npos);
    const httplib::Result with = client.Get("/show/Find-LarkBin?token=" + server.Token());
    ASSERT_TRUE(with);
    EXPECT_NE(with->body.find("name=\"token\" value=\"" + server.Token() + "\""),
              std::string::npos);
    // With SameSite=Strict a browser leaves the cookie out of requests that come from other sites.
    EXPECT_NE(with->get_header_value("Set-Cookie").find("SameSite=Strict"), std::string::npos);

    // The same token and note as in the foreign origin row, now with the server's own address as
    // Origin. The httplib client keeps no cookies, so the token in the body has to be enough.
    const httplib::Result stored =
        client.Post("/notes/Find-LarkBin", {{"Origin", "http://" + server.Host()}},
                    "token=" + server.Token() + "&" + note, "application/x-www-form-urlencoded");
    ASSERT_TRUE(stored);
    // 303 makes the browser fetch the Location with GET, so reloading the page does not send the
    // form again. The address it is sent to does not repeat the token.
    EXPECT_EQ(stored->status, 303);
    EXPECT_EQ(stored->get_header_value("Location"), "/show/Find-LarkBin");
    EXPECT_EQ(Utf8(Manager().GetNotes(2, u"Find-LarkBin", u"")), "checked by the test");
}

TEST_F(ServeHttp, TwoHundredClientsAtOnceAreAnsweredOrRefusedCleanly) {
    RunningServer server(Manager(), false);
    constexpr int kClients = 200;
    // Atomic, because the client threads count at the same time.
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value, since the loop changes it while threads start. The
        // counters can be captured by reference because all threads are joined before they go out
        // of scope.
        clients.emplace_back([&server, &answered, &refused, &wrong, i] {
            httplib::Client client = server.Client();
            const httplib::Result result =
                client.Get(i % 2 ? "/show/Get-LarkItem" : "/api/search?q=bin");
            if (!result) {
                ++refused;  // connection refused or closed: clean, nothing half-answered
            } else if (result->status == 200 && !result->body.empty()) {
                ++answered;
            } else {
                ++wrong;
            }
        });
    }
    // The counters are final only after every client has been joined.
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(answered + refused, kClients);
    EXPECT_EQ(wrong, 0);
    // Without this, a server that refused all 200 would pass.
    EXPECT_GT(answered, 0);
    const httplib::Result after = server.Client().Get("/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace pshelp

#endif  // PSHELP_HAVE_SERVE
