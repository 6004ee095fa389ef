// Signed game requests per second through the local server, against a
// plain HTTPS server on cpp-httplib with TCP_NODELAY that answers the same
// request with the same reply bytes and does nothing else, in the same
// process, alternately. One and eight clients, each on its own thread with
// a kept-alive connection (TLS verified against the server's own
// authority, TCP_NODELAY, as the game's HTTP client sets it), sending the
// daily-task poll ("get_dailytask" of "task"), which reads the player's
// state in a store transaction (after the first poll it changes nothing,
// so nothing is written). Both servers keep a connection for the same
// number of requests. A last row fetches the updater's version file (no
// game work on either side), which shows what the connections cost alone.
// Run from a release build:  bench_server [--rounds N]
//
// bench_server --load [--clients N] [--seconds S] is a load test instead:
// the server in a child process, N clients (50) from the loopback address,
// each on its kept-alive connection, alternating a chat line (a write with
// content of its own) and the daily-task poll for S seconds (60). It prints
// the requests, their rate and latencies, and every failure by kind
// (transport errors: no reply at all). Then the clients write again, the
// server is killed with SIGKILL under that load and started again on its
// folder, and every acknowledged line is looked for in its database.
#include <httplib.h>
#include <json/reader.h>
#include <json/value.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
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
        auto res = postRaw(body);
        if (!res || res->status != 200) return false;
        if (reply) *reply = res->body;
        return true;
    }
    httplib::Result postRaw(const std::string& body) {
        return m_http.Post("/game", body, "application/x-www-form-urlencoded");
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

// The server list and login query of an account; the session the
// client's request layer signs with is then that account's.
void signIn(int port, const std::string& ca, const std::string& name) {
    Client c(port, ca);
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
}

// An account's signed body, built by the client's own request layer.
Account logIn(localserver::LocalServer& server, const std::string& name) {
    signIn(server.port(), server.certs().caCert, name);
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

// --- the load test ------------------------------------------------------------------

typedef std::chrono::steady_clock Clock;

// The server in a child process on a free port, over `dir`.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dir) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(out[0]);
            const std::string log = dir + "/server.log";   // its request lines, off the terminal
            if (!freopen(log.c_str(), "a", stderr)) _exit(1);
            localserver::ServerOptions options;
            options.dataDir = dir;
            localserver::LocalServer server(options);
            std::string error;
            if (!server.start(error)) {
                std::fprintf(stderr, "bench_server: %s\n", error.c_str());
                _exit(1);
            }
            const std::string line = std::to_string(server.port()) + " " + server.certs().caCert + "\n";
            if (write(out[1], line.data(), line.size()) < 0) _exit(1);
            for (;;) pause();   // until the kill
        }
        close(out[1]);
        char buf[1024] = {0};
        const ssize_t n = read(out[0], buf, sizeof buf - 1);
        close(out[0]);
        char ca[900] = {0};
        if (n <= 0 || std::sscanf(buf, "%d %899s", &port, ca) != 2) port = 0;
        caFile = ca;
    }
    ~ServerProcess() { kill9(); }
    void kill9() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    int port = 0;
    std::string caFile;

private:
    pid_t m_pid = 0;
};

// What the clients saw.
struct Tally {
    std::mutex mutex;
    std::vector<double> latencies;   // ms, of every answered request
    long transport = 0, badStatus = 0, refused = 0, requests = 0;
    std::vector<std::string> acknowledged;   // chat lines answered with code 0
    std::string firstFailure;
};

int codeOf(const std::string& body) {
    Json::Value v;
    if (!Json::Reader().parse(body, v) || !v.isObject() || !v["code"].isInt()) return -1;
    return v["code"].asInt();
}

// Each client alternates a chat line of its own and the daily-task poll
// until `until`; with `stopAtFailure` it stops at its first request that
// gets no reply (the kill).
void loadClients(int port, const std::string& ca, const std::vector<Account>& writes, const std::vector<Account>& polls,
                 Clock::time_point until, bool stopAtFailure, const std::string& tag, Tally& tally) {
    std::vector<std::thread> threads;
    for (size_t k = 0; k < writes.size(); ++k) {
        threads.emplace_back([&, k] {
            Client http(port, ca);
            std::vector<double> latencies;
            std::vector<std::string> acked;
            long transport = 0, badStatus = 0, refused = 0, requests = 0;
            std::string failure;
            const size_t mark = writes[k].body.find("XCONTENTX");
            for (long i = 0; Clock::now() < until; ++i) {
                const bool write = i % 2 == 0;
                const std::string content = tag + std::to_string(k) + "n" + std::to_string(i);
                std::string body = write ? writes[k].body : polls[k].body;
                if (write) body.replace(mark, 9, content);
                const Clock::time_point start = Clock::now();
                httplib::Result res = http.postRaw(body);
                ++requests;
                if (!res) {
                    ++transport;
                    if (failure.empty()) failure = "no reply: " + httplib::to_string(res.error());
                    if (stopAtFailure) break;
                    continue;
                }
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (res->status != 200) {
                    ++badStatus;
                    if (failure.empty()) failure = "status " + std::to_string(res->status) + ": " + res->body;
                } else if (codeOf(res->body) != 0) {
                    ++refused;
                    if (failure.empty()) failure = "code: " + res->body;
                } else if (write) {
                    acked.push_back(content);
                }
            }
            std::lock_guard<std::mutex> lock(tally.mutex);
            tally.latencies.insert(tally.latencies.end(), latencies.begin(), latencies.end());
            tally.acknowledged.insert(tally.acknowledged.end(), acked.begin(), acked.end());
            tally.transport += transport, tally.badStatus += badStatus, tally.refused += refused;
            tally.requests += requests;
            if (tally.firstFailure.empty()) tally.firstFailure = failure;
        });
    }
    for (std::thread& t : threads) t.join();
}

// Every chat line the database holds.
std::set<std::string> storedLines(const std::string& path) {
    std::set<std::string> lines;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT content FROM chat", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                lines.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return lines;
}

// The signed bodies of an account's chat line (its content "XCONTENTX",
// replaced per request: the signature does not cover the arguments) and
// of its poll.
void signFor(int port, const std::string& ca, const std::string& name, Account& write, Account& poll) {
    signIn(port, ca, name);
    CMessageMgr* codec = CMessageMgr::GetNewInst(false);
    const int now = static_cast<int>(time(nullptr));
    write.body = codec->buildPostBody(1, "legiontalk", "message", "{\"name\":\"l\",\"content\":\"XCONTENTX\"}", now);
    poll.body = codec->buildPostBody(1, "get_dailytask", "task", "{}", now);
    codec->release();
}

void printTally(const char* what, Tally& t, double seconds) {
    std::sort(t.latencies.begin(), t.latencies.end());
    auto at = [&](double q) {
        if (t.latencies.empty()) return 0.0;
        return t.latencies[std::min(t.latencies.size() - 1, static_cast<size_t>(q * t.latencies.size()))];
    };
    std::printf("%s: %ld requests in %.1f s (%.0f/s), latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what,
                t.requests, seconds, t.requests / seconds, at(0.5), at(0.99), at(1.0));
    std::printf("%s: transport errors %ld, error statuses %ld, refused %ld, writes acknowledged %zu\n", what,
                t.transport, t.badStatus, t.refused, t.acknowledged.size());
    if (!t.firstFailure.empty()) std::printf("%s: first failure: %s\n", what, t.firstFailure.substr(0, 200).c_str());
    std::fflush(stdout);
}

int loadTest(int clients, int seconds) {
    signal(SIGPIPE, SIG_IGN);   // the client library writes with plain writes
    const fs::path dir = fs::temp_directory_path() / ("server-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::unique_ptr<ServerProcess> server(new ServerProcess(dir.string()));
    if (!server->port) {
        std::fprintf(stderr, "bench_server: the server did not start (see %s/server.log)\n", dir.c_str());
        return 1;
    }
    std::vector<Account> writes(clients), polls(clients);
    for (int k = 0; k < clients; ++k)
        signFor(server->port, server->caFile, "load" + std::to_string(k), writes[k], polls[k]);

    std::printf("load: %d clients from 127.0.0.1, each on a kept-alive connection, a chat line and a poll in turn, "
                "for %d s\n", clients, seconds);
    std::fflush(stdout);
    Tally steady;
    Clock::time_point start = Clock::now();
    loadClients(server->port, server->caFile, writes, polls, start + std::chrono::seconds(seconds), false, "a", steady);
    printTally("load", steady, std::chrono::duration<double>(Clock::now() - start).count());

    // The same load, and SIGKILL in the middle of it.
    const int killAfter = std::max(2, seconds / 10);
    Tally killed;
    start = Clock::now();
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(killAfter));
        server->kill9();
    });
    loadClients(server->port, server->caFile, writes, polls, start + std::chrono::seconds(2 * killAfter), true, "k",
                killed);
    killer.join();
    std::printf("kill: SIGKILL under load after %d s; %zu writes acknowledged in that run\n", killAfter,
                killed.acknowledged.size());
    server.reset(new ServerProcess(dir.string()));
    if (!server->port) {
        std::fprintf(stderr, "bench_server: the server does not start again (see %s/server.log)\n", dir.c_str());
        return 1;
    }
    const std::set<std::string> stored = storedLines((dir / "state.sqlite").string());
    size_t lost = 0, total = 0;
    for (const Tally* t : {&steady, &killed})
        for (const std::string& line : t->acknowledged) ++total, lost += stored.count(line) ? 0 : 1;
    std::printf("kill: started again; of %zu acknowledged writes, %zu lost\n", total, lost);
    server.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return steady.transport == 0 && steady.badStatus == 0 && steady.refused == 0 && lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--load") == 0) {
        int clients = 50, seconds = 60;
        for (int i = 2; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--clients") == 0) clients = std::max(1, std::atoi(argv[i + 1]));
            if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
        }
        return loadTest(clients, seconds);
    }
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
