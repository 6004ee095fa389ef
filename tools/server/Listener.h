#pragma once
// The local server's connections: one thread accepts and watches the
// sockets (epoll), a fixed pool of workers serves requests on them
// (HttpConnection.h: TLS, HTTP/1.1, the service's handler). A worker is
// taken for a request, not for a connection's life:
//
// - every accepted socket gets TCP_NODELAY (a reply never waits for the
//   client's delayed acknowledgement) and per-call read and write limits;
// - a connection costs no worker until bytes arrive: a new one waits for
//   its first bytes, a kept-alive one for its next request, on the accept
//   thread;
// - then it is ready and waits for a worker. It waits as long as it takes:
//   the wait is the server's, not the client's, so it is never closed for
//   it. New connections are served newest first (a flood of older ones
//   cannot keep a new client out), returning ones oldest first (nobody
//   starves), the two in turns;
// - one client address may keep `openPerAddress` connections open and
//   `servingPerAddress` of them on workers (always fewer than the workers);
//   a ready connection of an address at that limit waits. At the open
//   limit a new connection replaces the address's oldest one that has sent
//   nothing yet; when there is none it is answered 503 with Retry-After.
//   With `maxOpen` connections open the server stops accepting until one
//   closes (new clients wait in the kernel's queue);
// - while connections wait (no worker free for them, or their address at
//   its limit), a served one that has waited on its client longer than the
//   grace in its phase (a handshake, head or body that does not come) is
//   shut down to make room: of the waiting one's address when that address
//   is at its limit, else of the address with the most such slow ones; and
//   only while slow ones hold more than half of those workers, so a client
//   that stalls once among healthy ones keeps its turn. Time spent waiting
//   for the server does not count, and a request the server is working on
//   or answering never gives way;
// - every phase that waits on the client has a limit on its whole length,
//   not only on each read, so a client that trickles bytes cannot keep a
//   worker:
//
// | phase   | from                               | ends when                  | limit     | then               |
// |---------|------------------------------------|----------------------------|-----------|--------------------|
// | waiting | accept                             | the first byte arrives     | firstByte | closed             |
// | idle    | a reply, no next request yet       | the next request's bytes   | keepAlive | closed             |
// | ready   | bytes arrived                      | a worker takes it          | none      |                    |
// | head    | a worker takes it; a reply written | the request's head is read | head      | shut down          |
// | body    | the head read                      | the body is read           | body      | shut down          |
// | work    | the body read                      | the reply is made          | none      |                    |
// | reply   | the reply made (and logged)        | the reply is written       | body      | shut down          |
//
// The head phase holds the TLS handshake of a new connection. "Shut
// down": the worker's reads and writes fail at once and it ends the turn.
//
// Threads: start() and stop() on one thread. The accept thread owns the
// sockets off the workers; a worker owns its connection's socket and TLS
// session during a turn. The connection table is behind one mutex.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "HttpConnection.h"

namespace localserver {

struct ListenerLimits {
    typedef std::chrono::steady_clock Clock;

    size_t workers = 16;
    size_t servingPerAddress = 8;   // on workers or handed to one
    size_t openPerAddress = 128;
    size_t maxOpen = 1024;          // all addresses together; beyond it accepting pauses
    size_t maxBody = 2 * 1024 * 1024;   // a request body of this many bytes or more is refused (413)
    std::chrono::milliseconds firstByte{5000};
    std::chrono::milliseconds head{10000};
    std::chrono::milliseconds body{20000};
    // Waiting on a client longer than this gives way to a connection
    // waiting for a worker (a request on the loopback takes a few
    // milliseconds).
    std::chrono::milliseconds grace{250};
    std::chrono::seconds keepAlive{5};   // idle wait between two requests of a connection
    // A worker waits this long for a kept-alive connection's next request
    // before handing it back to the accept thread, while no connection
    // waits for a worker (a client that sends at once costs no hand-over).
    std::chrono::milliseconds linger{2};
    size_t requestsPerConnection = 100;
    std::function<Clock::time_point()> clock;   // steady_clock::now when empty (tests set one)

    // Workers four per core (16 to 64), half of them per address, and an
    // open limit that leaves room in the process's file limit.
    static ListenerLimits forMachine();
};

class Listener {
public:
    // `service` answers the requests; `log` takes the rare lines about
    // connections over a limit (one per second at most).
    Listener(const ListenerLimits& limits, HttpService service, std::function<void(const std::string&)> log);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The certificate chain and key the connections present. False with a
    // reason naming the file.
    bool loadTls(const std::string& certFile, const std::string& keyFile, std::string& error);
    const ListenerLimits& limits() const;

    // Binds and listens (port 0: a free one). The port, or -1 with a
    // reason naming the address.
    int bind(const std::string& host, int port, std::string& error);
    // The accept thread and the workers; connections made since bind()
    // are served from now on.
    void start();
    // Closes the listening socket and every connection; a reply under way
    // is finished first. Joins. Safe twice.
    void stop();

    // Runs one pass of the time limits on the accept thread and returns
    // when it is done (tests move their clock, then call this).
    void sweepNow();

    struct Counts {
        size_t open = 0;      // every connection the listener holds
        size_t serving = 0;   // on workers or handed to one
        size_t inBody = 0;    // of those, reading their request's body
        size_t ready = 0;     // bytes arrived, waiting for a worker
        size_t refused = 0;     // replaced or answered 503 at a limit, since start
        size_t expired = 0;     // closed or shut down by a time limit, since start
        size_t preempted = 0;   // shut down to make room for a waiting connection, since start
    };
    Counts counts() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace localserver
