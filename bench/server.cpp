// Signed game requests per second through the local server, against a
// plain HTTPS server on the same HTTP library (cpp-httplib) with
// TCP_NODELAY that answers the same request with the same reply bytes and
// does nothing else, in the same process, alternately. One and eight
// clients, each on its own thread with a kept-alive connection (TLS
// verified against the server's own authority, TCP_NODELAY, as the game's
// HTTP client sets it), sending the daily-task poll ("get_dailytask" of
// "task"), which reads and stores the player's state. Both servers keep a
// connection for the same number of requests. A last row fetches the
// updater's version file (no game work on either side), which shows what
// the connections cost alone.
// Run from a release build:  bench_server [--rounds N]
#include <httplib.h>
#include <json/reader.h>
#include <json/value.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Alternate.h"
#include "LocalServer.h"
#include "data/global/GlobalData.h"
#include "net/MessageMgr.h"

namespace fs = std::filesystem;

namespace {

const int kRequestsPerClient[] = {400, 150};   // one client, eight clients

struct Account {
    std::string body;   // the signed form body of one poll
};

class Client {
public:
    Client(int port, const std::string& ca, bool keepAlive = true) : m_http("127.0.0.1", port) {
        m_http.set_ca_cert_path(ca.c_str());
        m_http.enable_server_certificate_verification(true);
        m_http.set_keep_alive(keepAlive);
        m_http.set_tcp_nodelay(true);
        m_http.set_read_timeout(30, 0);
    }
    bool post(const std::string& body, std::string* reply = nullptr) {
        auto res = m_http.Post("/game", body, "application/x-www-form-urlencoded");
        if (!res || res->status != 200) return false;
        if (reply) *reply = res->body;
        return true;
    }
    httplib::Result get(const std::string& path) { return m_http.Get(path.c_str()); }
    bool fetch(const std::string& path) {
        auto res = m_http.Get(path.c_str());
        return res && res->status == 200;
    }

private:
    httplib::SSLClient m_http;
};

Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// The server list and login query of an account, then its signed body,
// built by the client's own request layer.
Account logIn(localserver::LocalServer& server, const std::string& name) {
    Client c(server.port(), server.certs().caCert);
    auto list = c.get("/serverlist?name=" + name);
    const std::string openId = list ? parse(list->body)["openid"].asString() : std::string();
    auto login = c.get("/login?openkey=k&act=login&openid=" + openId + "&user=%7B%7D&openkey_qq=&name=" + name +
                       "&friends=&headpic=");
    const Json::Value data = login ? parse(login->body)["data"] : Json::Value();
    CGlobalData* session = CGlobalData::GetInst();
    session->m_nUid = data["uid"].asInt();
    session->m_strOpenId = openId;
    session->m_strAuthKey = data["auth_key"].asString();
    session->m_uAuthTime = data["auth_time"].asUInt64();
    CMessageMgr* codec = CMessageMgr::GetNewInst(false);
    Account a;
    a.body = codec->buildPostBody(1, "get_dailytask", "task", "{}", static_cast<int>(time(nullptr)));
    codec->release();
    return a;
}

// One side: a server and its kept-alive clients.
class Side {
public:
    Side(int port, const std::string& ca, const std::vector<Account>& accounts, bool keepAlive)
        : m_accounts(accounts) {
        for (size_t i = 0; i < accounts.size(); ++i) m_clients.emplace_back(new Client(port, ca, keepAlive));
    }
    // Requests per second with n clients each sending `each` requests (a
    // GET of `path` when one is given, else the signed poll).
    double rate(size_t n, int each, const char* path = nullptr) {
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                for (int k = 0; k < each; ++k)
                    if (!(path ? m_clients[i]->fetch(path) : m_clients[i]->post(m_accounts[i].body))) ++failed;
            });
        for (std::thread& t : threads) t.join();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        if (failed) std::fprintf(stderr, "bench_server: %d requests failed\n", failed.load());
        return static_cast<double>(n) * each / d.count();
    }

private:
    const std::vector<Account>& m_accounts;
    std::vector<std::unique_ptr<Client>> m_clients;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("server", argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("server-bench-" + std::to_string(getpid()));
    localserver::ServerOptions options;
    options.dataDir = dir.string();
    options.log = [](const std::string&) {};
    localserver::LocalServer server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "bench_server: %s\n", error.c_str());
        return 1;
    }
    std::vector<Account> accounts;
    for (int i = 0; i < 8; ++i) accounts.push_back(logIn(server, "bench" + std::to_string(i)));

    // The reply the peer sends: what the local server answers the same poll.
    std::string reply;
    {
        Client probe(server.port(), server.certs().caCert);
        if (!probe.post(accounts[0].body, &reply) || parse(reply)["code"].asInt() != 0) {
            std::fprintf(stderr, "bench_server: the poll is refused: %s\n", reply.c_str());
            return 1;
        }
    }
    httplib::SSLServer peer(server.certs().serverCert.c_str(), server.certs().serverKey.c_str());
    peer.set_tcp_nodelay(true);
    peer.set_keep_alive_max_count(options.limits.requestsPerConnection);
    peer.set_keep_alive_timeout(static_cast<time_t>(options.limits.keepAlive.count()));
    peer.Post("/game", [&reply](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "application/json; charset=utf-8");
    });
    // The updater's version file: the same bytes, and no game work on
    // either side, so the figure is the connections' alone.
    std::string versionFile;
    {
        Client probe(server.port(), server.certs().caCert);
        auto res = probe.get("/content/version.json");
        if (res) versionFile = res->body;
    }
    peer.Get("/content/version.json", [&versionFile](const httplib::Request&, httplib::Response& res) {
        res.set_content(versionFile, "application/json; charset=utf-8");
    });
    const int peerPort = peer.bind_to_any_port("127.0.0.1");
    std::thread peerThread([&peer] { peer.listen_after_bind(); });
    while (!peer.is_running()) std::this_thread::yield();

    const size_t clients[] = {1, 8};
    for (bool keepAlive : {false, true}) {
        Side project(server.port(), server.certs().caCert, accounts, keepAlive);
        Side plain(peerPort, server.certs().caCert, accounts, keepAlive);
        for (int c = 0; c < 2; ++c) {
            const size_t n = clients[c];
            const int each = kRequestsPerClient[c] / (keepAlive ? 1 : 4);
            const std::string what = std::to_string(n) + (n == 1 ? " client, " : " clients, ") +
                                     (keepAlive ? "kept-alive connections" : "a connection per request");
            run.compare(what, "requests/s", bench::Higher, [&] { return project.rate(n, each); },
                        [&] { return plain.rate(n, each); });
        }
    }
    for (bool keepAlive : {false, true}) {
        Side project(server.port(), server.certs().caCert, accounts, keepAlive);
        Side plain(peerPort, server.certs().caCert, accounts, keepAlive);
        const char* file = "/content/version.json";
        const int each = keepAlive ? 2000 : 100;
        run.compare(std::string("1 client, ") + (keepAlive ? "kept-alive" : "a connection per request") +
                        ", version file",
                    "requests/s", bench::Higher, [&] { return project.rate(1, each, file); },
                    [&] { return plain.rate(1, each, file); });
    }
    run.note("peer: cpp-httplib SSLServer, TCP_NODELAY, same certificate, a fixed reply of the same bytes");
    peer.stop();
    peerThread.join();
    server.stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run.finish();
}
