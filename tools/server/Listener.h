#pragma once
// The local server's own accept loop, in front of the HTTP library's
// connection handling. Left to itself, cpp-httplib hands every accepted
// connection to one of a few workers through an unbounded queue and keeps
// that worker until the client is done: a handful of idle or slow clients
// hold every worker and nobody else is answered. Here one thread accepts
// and watches instead:
//
// - every accepted socket gets TCP_NODELAY (a reply never waits for the
//   client's delayed acknowledgement) and per-call read and write limits;
// - a new connection waits on the accept thread, costing no worker, until
//   its first bytes arrive (a client that closes without sending is
//   dropped there);
// - then it goes through a bounded queue to a fixed pool of workers sized
//   for the machine, which run the TLS handshake and the requests;
// - one client address may keep `openPerAddress` connections open and
//   `servingPerAddress` of them on workers (always fewer than the workers).
//   At the open limit, a new connection from that address replaces its
//   oldest one that has sent nothing yet, or is closed when there is none;
// - connections wait for a worker newest first (a flood of older ones
//   cannot keep a new client out), at most `queue` of them; while one
//   waits, the served connection longest in its phase, past a short grace,
//   is shut down to make room (of the same address when that address is
//   at its limit, else of the address holding the most workers);
// - every phase has a limit on its whole length, not only on each read, so
//   a client that trickles bytes cannot keep a worker:
//
// | phase   | from                                  | ends when                | limit     | then                |
// |---------|---------------------------------------|--------------------------|-----------|---------------------|
// | waiting | accept                                | the first byte arrives   | firstByte | closed              |
// | ready   | the first byte                        | a worker is free for it  | head      | closed              |
// | head    | handed to a worker; the last reply    | the request's headers    | head      | shut down           |
// |         | written                               | are read                 |           | (the worker closes) |
// | body    | the headers read                      | the reply is written     | body      | shut down           |
//
// The head phase holds the TLS handshake (first request) or the keep-alive
// wait (later ones); the body phase the body, the handler and the reply.
//
// Threads: start() and stop() on one thread. The accept thread owns the
// sockets it polls; workers serve; headersRead() and replied() are called
// by the library on the workers (the server's pre-routing handler and
// logger). The connection table is behind one mutex.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class SSLServer;
struct Request;
}  // namespace httplib

namespace localserver {

struct ListenerLimits {
    typedef std::chrono::steady_clock Clock;

    size_t workers = 16;
    size_t queue = 32;              // connections ready and waiting for a worker; older ones beyond are closed
    size_t servingPerAddress = 8;   // on workers or queued for one
    size_t openPerAddress = 128;
    size_t maxOpen = 1024;          // all addresses together; the rest are closed at accept
    std::chrono::milliseconds firstByte{5000};
    std::chrono::milliseconds head{10000};
    std::chrono::milliseconds body{20000};
    // A phase longer than this gives way to a connection waiting for a
    // worker (a request on the loopback takes a few milliseconds).
    std::chrono::milliseconds grace{250};
    std::chrono::seconds keepAlive{5};   // idle wait between two requests of a connection
    size_t requestsPerConnection = 100;
    std::function<Clock::time_point()> clock;   // steady_clock::now when empty (tests set one)

    // Workers four per core (16 to 64), a queue twice that, half the
    // workers per address, and an open limit that leaves room in the
    // process's file limit (each served connection holds two descriptors).
    static ListenerLimits forMachine();
};

class Listener {
public:
    // The HTTPS server whose routes the caller registers; its connections
    // come only from this listener. `log` takes the rare lines about
    // refused connections (one per second at most).
    Listener(const std::string& certFile, const std::string& keyFile, const ListenerLimits& limits,
             std::function<void(const std::string&)> log);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    httplib::SSLServer& server();
    const ListenerLimits& limits() const;

    // Binds and listens (port 0: a free one). The port, or -1 with a
    // reason naming the address.
    int bind(const std::string& host, int port, std::string& error);
    // The accept thread and the workers; connections made since bind()
    // are served from now on.
    void start();
    // Closes the listening socket and every connection, and joins. Safe
    // twice.
    void stop();

    // The library's hooks (installed by the caller on server()).
    void headersRead(const httplib::Request& req);
    void replied(const httplib::Request& req);

    // Runs one pass of the time limits on the accept thread and returns
    // when it is done (tests move their clock, then call this).
    void sweepNow();

    struct Counts {
        size_t open = 0;      // every connection the listener holds
        size_t serving = 0;   // on workers or handed to one
        size_t inBody = 0;    // of those, past their request's headers
        size_t ready = 0;     // sent their first bytes, waiting for a worker
        size_t refused = 0;     // closed at accept, replaced or shed, since start
        size_t expired = 0;     // closed or shut down by a time limit, since start
        size_t preempted = 0;   // shut down to make room for a waiting connection, since start
    };
    Counts counts() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace localserver
