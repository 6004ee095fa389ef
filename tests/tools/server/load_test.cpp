// Fifty clients at once from the game client's own address, each on its
// kept-alive connection: every request is answered (no reset, no dropped
// connection, no error status) and every acknowledged write is stored,
// also when the server is killed under load and started again.
//
// The waits here are safety caps on work that ends by itself, never
// timings.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server_kit.h"

using namespace servertest;

namespace {

const int kClients = 50;

// A signed chat line of an account, its content unique to the request.
struct Write {
    std::string content;
    std::string body;
};

// Logs each client's account in and signs its writes (the request layer
// is one per process: bodies are made here, before the threads start).
std::vector<std::vector<Write>> signWrites(ServerKit& kit, int writesPerClient) {
    std::vector<std::vector<Write>> all(kClients);
    for (int k = 0; k < kClients; ++k) {
        kit.login("load" + std::to_string(k));
        for (int i = 0; i < writesPerClient; ++i) {
            Write w;
            w.content = "c" + std::to_string(k) + "-" + std::to_string(i);
            w.body = kit.body("legiontalk", "message", "{\"name\": \"x\", \"content\": \"" + w.content + "\"}");
            all[k].push_back(w);
        }
    }
    return all;
}

std::unique_ptr<httplib::SSLClient> keptAlive(const ServerKit& kit) {
    std::unique_ptr<httplib::SSLClient> c(new httplib::SSLClient("127.0.0.1", kit.port));
    c->set_ca_cert_path(kit.caFile.c_str());
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_connection_timeout(60, 0);
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    return c;
}

// The code of a game reply, read on a client's thread (the client's own
// decoder is one per process); -1 when there is none.
int codeOf(const std::string& body) {
    Json::Value reply;
    if (!Json::Reader().parse(body, reply) || !reply.isObject() || !reply["code"].isInt()) return -1;
    return reply["code"].asInt();
}

// Every chat line the database at path holds.
std::set<std::string> storedLines(const std::string& path) {
    std::set<std::string> lines;
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT content FROM chat", -1, &stmt, nullptr)) << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        lines.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return lines;
}

// Each client sends three reads for each write (the content version file
// and its server list), the connection kept alive throughout (the server
// ends it every 100 requests; the client opens the next one).
// Every client here is healthy, so the slow-client defence (its own tests
// in slow_clients_test.cpp) must not take part: on a starved machine (two
// cores, sanitizers, fifty client threads) a healthy client's thread, or
// the worker reading it, may not run for a quarter of a second, which the
// server cannot tell from a client that stalls.
TEST(ServerLoad, FiftyKeptAliveClientsFromOneAddressSeeNoTransportError) {
    ServerKit kit;
    kit.limits.grace = std::chrono::seconds(30);
    kit.start();
    const int writes = 50;
    const std::vector<std::vector<Write>> signed_ = signWrites(kit, writes);
    std::atomic<int> transport{0}, badStatus{0}, refused{0}, acknowledged{0};
    std::mutex firstMutex;
    std::string first;   // the first failure, for the message
    auto failed = [&](std::atomic<int>& counter, const std::string& what) {
        ++counter;
        std::lock_guard<std::mutex> lock(firstMutex);
        if (first.empty()) first = what;
    };
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k) {
        clients.emplace_back([&, k] {
            QuietPipe quiet;
            std::unique_ptr<httplib::SSLClient> http = keptAlive(kit);
            const std::string list = "/serverlist?name=load" + std::to_string(k);
            for (int i = 0; i < writes * 4; ++i) {
                httplib::Result res = i % 4 == 0 ? http->Post("/game", signed_[k][i / 4].body,
                                                              "application/x-www-form-urlencoded")
                                      : i % 2  ? http->Get("/content/version.json")
                                               : http->Get(list.c_str());
                if (!res) {
                    failed(transport, "transport: " + httplib::to_string(res.error()));
                } else if (res->status != 200) {
                    failed(badStatus, "status " + std::to_string(res->status) + ": " + res->body);
                } else if (i % 4 == 0) {
                    if (codeOf(res->body) == 0) {
                        ++acknowledged;
                    } else {
                        failed(refused, res->body);
                    }
                }
            }
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(transport.load(), 0) << first;
    EXPECT_EQ(badStatus.load(), 0) << first;
    EXPECT_EQ(refused.load(), 0) << first;
    EXPECT_EQ(acknowledged.load(), kClients * writes);
    EXPECT_EQ(storedLines(kit.data.path() + "/state.sqlite").size(), static_cast<size_t>(kClients * writes));
    const localserver::Listener::Counts counts = kit.server->listener().counts();
    EXPECT_EQ(counts.refused, 0u);
    EXPECT_EQ(counts.expired, 0u);
    EXPECT_EQ(counts.preempted, 0u);
}

// The server process is killed with SIGKILL while fifty clients write;
// started again on the same folder, it holds every line it acknowledged.
TEST(ServerLoad, AcknowledgedWritesSurviveAKillUnderLoad) {
    testsupport::TempDir data;
    ServerKit kit;
    kit.session.now = time(nullptr);
    ServerChild child(data.path());
    ASSERT_GT(child.port, 0) << "the server printed no url line";
    kit.attach(child.port, child.caFile);
    const std::vector<std::vector<Write>> signed_ = signWrites(kit, 200);

    std::mutex m;
    std::condition_variable cv;
    size_t total = 0;
    std::vector<std::vector<std::string>> acked(kClients);
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k) {
        clients.emplace_back([&, k] {
            QuietPipe quiet;
            std::unique_ptr<httplib::SSLClient> http = keptAlive(kit);
            for (const Write& w : signed_[k]) {
                httplib::Result res = http->Post("/game", w.body, "application/x-www-form-urlencoded");
                if (!res || res->status != 200) return;   // the kill
                if (codeOf(res->body) != 0) continue;
                std::lock_guard<std::mutex> lock(m);
                acked[k].push_back(w.content);
                ++total;
                cv.notify_all();
            }
        });
    }
    {
        std::unique_lock<std::mutex> lock(m);
        EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(300), [&] { return total >= 1000; }))
            << total << " writes acknowledged";
    }
    child.kill9();
    for (std::thread& t : clients) t.join();

    ServerChild again(data.path());
    ASSERT_GT(again.port, 0) << "the server does not start on the folder it was killed over";
    const std::set<std::string> stored = storedLines(data.path() + "/state.sqlite");
    size_t lost = 0;
    std::string example;
    for (const auto& lines : acked)
        for (const std::string& line : lines)
            if (!stored.count(line)) ++lost, example = line;
    EXPECT_EQ(lost, 0u) << "for example " << example << " (of " << total << " acknowledged)";
    kit.attach(again.port, again.caFile);
    EXPECT_EQ(kit.request("legiontalk", "message", "{\"name\": \"x\", \"content\": \"after\"}")->getItemIntValue("code", -1),
              0);
}

}  // namespace
