// Slow and idle clients against the server's listener: a client that is
// answered while 200 others hold connections open, the time limit of each
// phase of a request (on a clock the test moves), the limits of open
// connections per client address and in all (a connection over them is
// answered 503 or waits, never reset), and kept-alive connections that
// hold no worker between requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server_kit.h"

using namespace servertest;
using Clock = localserver::ListenerLimits::Clock;

namespace {

// A TLS record header that promises a ClientHello which never comes.
const char kHelloStart[] = "\x16\x03\x01\x00\xc8";
const char kHeadStart[] = "POST /game HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Ty";
const char kHeadWithBody[] =
    "POST /game HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 4000\r\n\r\nseq=1&uid=";

// Raw connections to the server, closed at the end.
class Attack {
public:
    explicit Attack(int port) : m_port(port), m_tls(SSL_CTX_new(TLS_client_method())) {
        SSL_CTX_set_verify(m_tls, SSL_VERIFY_NONE, nullptr);
    }
    ~Attack() {
        for (SSL* s : m_sessions) SSL_free(s);
        for (int fd : m_fds) close(fd);
        SSL_CTX_free(m_tls);
    }

    // A TCP connection from the given loopback address that sends nothing.
    int silent(const char* from) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, from, &a.sin_addr);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << from;
        a.sin_port = htons(static_cast<uint16_t>(m_port));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        m_fds.push_back(fd);
        return fd;
    }
    int sending(const char* from, const std::string& bytes) {
        int fd = silent(from);
        EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        return fd;
    }
    // A finished TLS handshake, then these bytes of a request and no more.
    int tls(const char* from, const std::string& bytes) {
        int fd = silent(from);
        SSL* s = SSL_new(m_tls);
        m_sessions.push_back(s);
        SSL_set_fd(s, fd);
        EXPECT_EQ(SSL_connect(s), 1) << "a free worker takes the handshake";
        EXPECT_EQ(SSL_write(s, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
        return fd;
    }

private:
    int m_port;
    SSL_CTX* m_tls;
    std::vector<int> m_fds;
    std::vector<SSL*> m_sessions;
};

// The peer has not closed: nothing to read yet, or bytes (such as TLS
// session tickets) that are not the end.
bool stillOpen(int fd) {
    char buf[512];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Reads until the server closes; false when it does not within the safety
// limit (a hang, not a timing).
bool closedByServer(int fd) {
    char buf[512];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    }
    return false;
}

// Waits until the listener's counts satisfy the condition (the server
// works on its own threads); false after the safety limit.
template <class Condition>
bool reaches(localserver::Listener& listener, Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    localserver::Listener::Counts n;
    while (!condition(n = listener.counts())) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "open " << n.open << ", serving " << n.serving << ", ready " << n.ready << ", refused "
                          << n.refused << ", expired " << n.expired << ", preempted " << n.preempted;
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The listener's clock stands still until the test moves it past the
// grace, so the slow connections hold every worker until then.
TEST(ServerSlowClients, AnswersWhile200ConnectionsAreHeldOpen) {
    std::atomic<Clock::time_point> now{Clock::now()};
    ServerKit kit;
    kit.limits.clock = [&now] { return now.load(); };
    kit.start();
    localserver::Listener& listener = kit.server->listener();
    const localserver::ListenerLimits limits = listener.limits();
    Attack attack(kit.port);
    int held = 0;
    // From another address, slow requests that keep as many workers as one
    // address may: headers cut short, or a body that stops.
    for (size_t i = 0; i < limits.servingPerAddress; ++i, ++held)
        attack.tls("127.0.0.2", i % 2 ? kHeadStart : kHeadWithBody);
    // From the address the answer goes to: handshakes that stop after the
    // record header, then connections that send nothing.
    for (int i = 0; i < 60; ++i, ++held) attack.sending("127.0.0.1", kHelloStart);
    for (; held < 200; ++held) attack.silent("127.0.0.1");
    // Every worker is taken and every connection accepted (held, or closed
    // to make room for a newer one from its address).
    const size_t taken = std::min(limits.workers, 2 * limits.servingPerAddress);
    ASSERT_TRUE(reaches(listener, [&](const localserver::Listener::Counts& n) {
        return n.serving == taken && n.open + n.refused == 200;
    }));

    const auto start = std::chrono::steady_clock::now();
    ServerKit::Answer a;
    // Read before the client starts: it may be waiting already by the next line.
    const size_t waiting = listener.counts().ready;
    std::thread client([&] { a = kit.get("/content/version.json"); });
    ASSERT_TRUE(reaches(listener, [&](const localserver::Listener::Counts& n) { return n.ready == waiting + 1; }));
    now = now.load() + limits.grace;
    listener.sweepNow();
    client.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(a.status, 200) << a.body;
    // The listener's clock stands still, so an answer that waited for the
    // slow connections would never come; the cap is generous for a busy
    // machine under the sanitizers.
    EXPECT_LT(took.count(), 10.0) << "safety cap: the answer waited for the slow connections";
    EXPECT_GT(listener.counts().open, 100u) << "the silent connections are still held";
}

// Each phase ends at its limit, on the listener's clock; one millisecond
// before it the connection is still open.
TEST(ServerSlowClients, EachPhaseEndsAtItsLimit) {
    enum Kind { Silent, HalfHello, HalfHeaders, HalfBody };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"a connection that sends nothing", Silent},
        {"a handshake that stops", HalfHello},
        {"headers that stop", HalfHeaders},
        {"a body that stops", HalfBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<Clock::time_point> now{Clock::now()};
        ServerKit kit;
        kit.limits.clock = [&now] { return now.load(); };
        kit.start();
        localserver::Listener& listener = kit.server->listener();
        const localserver::ListenerLimits& limits = listener.limits();
        Attack attack(kit.port);
        int fd = -1;
        std::chrono::milliseconds limit{};
        switch (c.kind) {
        case Silent:
            fd = attack.silent("127.0.0.1");
            ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.open == 1; }));
            limit = limits.firstByte;
            break;
        case HalfHello:
            fd = attack.sending("127.0.0.1", kHelloStart);
            ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.serving == 1; }));
            limit = limits.head;
            break;
        case HalfHeaders:
            fd = attack.tls("127.0.0.1", kHeadStart);
            limit = limits.head;
            break;
        case HalfBody:
            fd = attack.tls("127.0.0.1", kHeadWithBody);
            ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.inBody == 1; }));
            limit = limits.body;
            break;
        }
        now = now.load() + limit - std::chrono::milliseconds(1);
        listener.sweepNow();
        EXPECT_TRUE(stillOpen(fd));
        now = now.load() + std::chrono::milliseconds(2);
        listener.sweepNow();
        EXPECT_TRUE(closedByServer(fd));
        EXPECT_EQ(listener.counts().expired, 1u);
    }
}

// At its limit of open connections, an address's new connection replaces
// its oldest silent one.
TEST(ServerSlowClients, ANewConnectionReplacesTheOldestSilentOneAtTheLimit) {
    ServerKit kit;
    kit.limits.openPerAddress = 3;
    kit.start();
    localserver::Listener& listener = kit.server->listener();
    Attack attack(kit.port);
    const int oldest = attack.silent("127.0.0.1");
    attack.silent("127.0.0.1");
    attack.silent("127.0.0.1");
    ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.open == 3; }));
    EXPECT_EQ(kit.get("/content/version.json").status, 200);
    EXPECT_TRUE(closedByServer(oldest));
    EXPECT_GE(listener.counts().refused, 1u);
}

}  // namespace

namespace {

const char kVersionGet[] = "GET /content/version.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// A connection between two requests holds no worker: with one worker, a
// second client is answered while the first one's connection stays open,
// and the first is answered again on it.
TEST(ServerSlowClients, AKeptAliveConnectionHoldsNoWorkerBetweenRequests) {
    ServerKit kit;
    kit.limits.workers = 1;
    kit.start();
    RawClient first(kit.port);
    ASSERT_TRUE(first.send(kVersionGet));
    EXPECT_EQ(first.read().status, 200);
    RawClient second(kit.port);
    ASSERT_TRUE(second.connected());
    ASSERT_TRUE(second.send(kVersionGet));
    EXPECT_EQ(second.read().status, 200);
    ASSERT_TRUE(first.send(kVersionGet));
    EXPECT_EQ(first.read().status, 200);
}

// Connections that wait on their clients past the grace give way only to
// a connection that cannot get a worker: with workers free, a newcomer
// takes one and they keep theirs.
TEST(ServerSlowClients, SlowConnectionsKeepTheirTurnWhileWorkersAreFree) {
    std::atomic<Clock::time_point> now{Clock::now()};
    ServerKit kit;
    kit.limits.clock = [&now] { return now.load(); };
    kit.start();
    localserver::Listener& listener = kit.server->listener();
    RawClient a(kit.port), b(kit.port);
    ASSERT_TRUE(a.connected() && b.connected());
    now = now.load() + 2 * listener.limits().grace;
    for (int i = 0; i < 20; ++i) {
        RawClient newcomer(kit.port);
        ASSERT_TRUE(newcomer.send(kVersionGet));
        EXPECT_EQ(newcomer.read().status, 200);
    }
    listener.sweepNow();
    EXPECT_EQ(listener.counts().preempted, 0u);
    ASSERT_TRUE(a.send(kVersionGet));
    EXPECT_EQ(a.read().status, 200);
}

// At its limit of open connections, with none silent to replace, an
// address's next connection is answered 503 with Retry-After and a reason;
// the connections it holds go on.
TEST(ServerSlowClients, OverTheAddressLimitANewConnectionIsAnswered503) {
    ServerKit kit;
    kit.limits.openPerAddress = 2;
    kit.start();
    RawClient a(kit.port), b(kit.port);
    ASSERT_TRUE(a.connected() && b.connected());
    RawClient over(kit.port);
    ASSERT_TRUE(over.send(kVersionGet));
    const RawClient::Reply reply = over.read();
    EXPECT_EQ(reply.status, 503) << reply.head;
    EXPECT_EQ(reply.header("Retry-After"), "1");
    EXPECT_EQ(std::string(parse(reply.body)->getItemStringValue("desc")),
              "GET /content/version.json refused: the connections of 127.0.0.1 are at the limit (2); "
              "try again in a second");
    EXPECT_TRUE(over.closedByServer());
    EXPECT_EQ(kit.server->listener().counts().refused, 1u);
    ASSERT_TRUE(a.send(kVersionGet));
    EXPECT_EQ(a.read().status, 200);
}

// With as many connections open as the server takes, a new one waits
// (unaccepted, not reset) until one closes, then it is served.
TEST(ServerSlowClients, OverTheServersLimitANewConnectionWaitsForRoom) {
    std::atomic<Clock::time_point> now{Clock::now()};
    ServerKit kit;
    kit.limits.clock = [&now] { return now.load(); };
    kit.limits.maxOpen = 2;
    kit.start();
    localserver::Listener& listener = kit.server->listener();
    Attack attack(kit.port);
    attack.silent("127.0.0.1");
    attack.silent("127.0.0.1");
    ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.open == 2; }));
    const int waiting = attack.silent("127.0.0.1");
    listener.sweepNow();   // a pass that would have accepted it
    EXPECT_EQ(listener.counts().open, 2u);
    now = now.load() + listener.limits().firstByte;
    listener.sweepNow();   // the two silent ones end; there is room
    ASSERT_TRUE(reaches(listener, [](const localserver::Listener::Counts& n) { return n.open == 1; }));
    EXPECT_TRUE(stillOpen(waiting));
    const localserver::Listener::Counts n = listener.counts();
    EXPECT_EQ(n.refused, 0u);
    EXPECT_EQ(n.expired, 2u);
}

}  // namespace
