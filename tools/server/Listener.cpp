#include "Listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace localserver {

namespace {

// cpp-httplib 0.11 runs its own accept loop and offers no public way to
// serve a socket accepted elsewhere; its per-connection entry point (TLS
// handshake, keep-alive loop, close) is a private virtual. An explicit
// instantiation may name a private member, so this one hands out a member
// pointer to it; calling through the pointer dispatches to the TLS
// server's version like the library's own loop does.
typedef bool (httplib::Server::*ServeSocket)(socket_t);
ServeSocket serveSocketMember();
template <ServeSocket Member>
struct ServeSocketKey {
    friend ServeSocket serveSocketMember() { return Member; }
};
template struct ServeSocketKey<&httplib::Server::process_and_close_socket>;

// The library's TLS server, fed by the listener. Its keep-alive loops run
// while the (protected) listening socket it knows of is valid.
class FedServer : public httplib::SSLServer {
public:
    FedServer(const char* cert, const char* key) : httplib::SSLServer(cert, key) {}
    void setListening(socket_t sock) { svr_sock_ = sock; }
    void serve(socket_t sock) { (this->*serveSocketMember())(sock); }
};

typedef ListenerLimits::Clock Clock;

// A connection's place in the table at the top of Listener.h.
enum class Phase { Waiting, Ready, Head, Body };

struct Connection {
    int fd = -1;      // the socket the library serves and closes
    int watch = -1;   // a duplicate held while on a worker: shut down through it, it is never reused meanwhile
    std::string address;
    Phase phase = Phase::Waiting;
    Clock::time_point since;      // the phase's start
    Clock::time_point deadline;
    bool shut = false;
    bool serving() const { return watch >= 0; }
};

struct AddressCount {
    size_t open = 0;
    size_t serving = 0;
};

std::string addressOf(const sockaddr_storage& ss) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr, text, sizeof text);
    return text;
}

void setTimeout(int fd, int option, std::chrono::milliseconds limit) {
    timeval tv;
    tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

void setNoDelay(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// True when the peer closed or reset without sending anything.
bool peerClosed(int fd) {
    char byte;
    const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

}  // namespace

ListenerLimits ListenerLimits::forMachine() {
    ListenerLimits l;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    l.workers = std::min<size_t>(64, std::max<size_t>(16, cores * 4));
    l.queue = l.workers * 2;
    l.servingPerAddress = l.workers / 2;
    rlimit files;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        l.maxOpen = std::min<size_t>(l.maxOpen, std::max<size_t>(64, (files.rlim_cur - 64) / 4));
    l.openPerAddress = std::min(l.openPerAddress, l.maxOpen);
    return l;
}

struct Listener::State {
    State(const std::string& cert, const std::string& key, const ListenerLimits& l,
          std::function<void(const std::string&)> logSink)
        : server(cert.c_str(), key.c_str()), limits(l), log(std::move(logSink)) {
        if (!limits.clock) limits.clock = [] { return Clock::now(); };
        limits.workers = std::max<size_t>(1, limits.workers);
        limits.servingPerAddress = std::max<size_t>(1, std::min(limits.servingPerAddress, limits.workers));
        server.set_keep_alive_max_count(std::max<size_t>(1, limits.requestsPerConnection));
        server.set_keep_alive_timeout(static_cast<time_t>(limits.keepAlive.count()));
    }

    FedServer server;
    ListenerLimits limits;
    std::function<void(const std::string&)> log;

    int listenFd = -1;
    int wakeFd = -1;
    std::thread acceptThread;
    std::vector<std::thread> workers;

    // Everything below is guarded by mutex.
    mutable std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable swept;
    bool running = false;
    std::map<unsigned long long, Connection> table;   // by id: ascending ids are oldest first
    std::unordered_map<int, unsigned long long> byFd;
    std::map<std::string, AddressCount> addresses;
    std::deque<unsigned long long> queue;
    size_t serving = 0;   // connections on workers or handed to one
    size_t freeing = 0;   // of those, shut down early to make room and not finished yet
    bool blocked = false;   // ready connections wait for a worker
    unsigned long long nextId = 1;
    unsigned long long sweepAsked = 0, sweepDone = 0;
    bool acceptPaused = false;   // out of descriptors: until a connection closes, or a while
    Clock::time_point pausedAt;
    Counts totals;
    Clock::time_point lastRefusalLog;
    size_t unloggedRefusals = 0;

    void wake() {
        uint64_t one = 1;
        if (write(wakeFd, &one, sizeof one) < 0) {
            // The counter is full only when the thread is already due to wake.
        }
    }

    // --- the accept thread ---------------------------------------------------------
    void acceptLoop();
    void acceptAll();
    void admit(int fd, const std::string& address);
    void refuse(const std::string& address, const char* why);
    void dispatch();
    void handOver(unsigned long long id, Connection& c);
    void makeRoom(const std::string& address, bool sameAddress);
    void sweep();
    void closeUnserved(std::map<unsigned long long, Connection>::iterator it);
    int pollTimeoutMs() const;

    // --- workers ------------------------------------------------------------------
    void workerLoop();
    void finished(unsigned long long id);
    void setPhase(const httplib::Request& req, Phase phase);
    void enter(Connection& c, Phase phase, std::chrono::milliseconds limit) {
        c.phase = phase;
        c.since = limits.clock();
        c.deadline = c.since + limit;
    }
};

Listener::Listener(const std::string& certFile, const std::string& keyFile, const ListenerLimits& limits,
                   std::function<void(const std::string&)> log)
    : m(new State(certFile, keyFile, limits, std::move(log))) {}

Listener::~Listener() { stop(); }

httplib::SSLServer& Listener::server() { return m->server; }

const ListenerLimits& Listener::limits() const { return m->limits; }

int Listener::bind(const std::string& host, int port, std::string& error) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + host;
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setNoDelay(fd);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        error = "cannot listen on " + host + ":" + service + ": " + std::strerror(errno);
        return -1;
    }
    sockaddr_storage bound;
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    m->listenFd = fd;
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                              : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void Listener::start() {
    if (m->listenFd < 0 || m->acceptThread.joinable()) return;
    m->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m->server.set_read_timeout(m->limits.head.count() / 1000, (m->limits.head.count() % 1000) * 1000);
    m->server.set_write_timeout(m->limits.body.count() / 1000, (m->limits.body.count() % 1000) * 1000);
    m->server.setListening(m->listenFd);
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        m->running = true;
    }
    for (size_t i = 0; i < m->limits.workers; ++i) m->workers.emplace_back([this] { m->workerLoop(); });
    m->acceptThread = std::thread([this] { m->acceptLoop(); });
}

void Listener::stop() {
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        if (!m->running) {
            if (m->listenFd >= 0) close(m->listenFd);   // bound, never started
            m->listenFd = -1;
            return;
        }
        m->running = false;
    }
    m->wake();
    m->acceptThread.join();   // it closes the listening socket and every connection not on a worker
    m->server.setListening(INVALID_SOCKET);   // keep-alive loops end after their current request
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        for (auto& entry : m->table)
            if (entry.second.watch >= 0) shutdown(entry.second.watch, SHUT_RDWR);
    }
    m->workReady.notify_all();
    for (std::thread& t : m->workers) t.join();
    m->workers.clear();
    close(m->wakeFd);
    m->wakeFd = -1;
    std::lock_guard<std::mutex> lock(m->mutex);
    m->sweepDone = m->sweepAsked;
    m->swept.notify_all();
}

void Listener::headersRead(const httplib::Request& req) { m->setPhase(req, Phase::Body); }

void Listener::replied(const httplib::Request& req) { m->setPhase(req, Phase::Head); }

void Listener::sweepNow() {
    std::unique_lock<std::mutex> lock(m->mutex);
    if (!m->running) return;
    const unsigned long long ticket = ++m->sweepAsked;
    m->wake();
    m->swept.wait(lock, [&] { return m->sweepDone >= ticket || !m->running; });
}

Listener::Counts Listener::counts() const {
    std::lock_guard<std::mutex> lock(m->mutex);
    Counts c = m->totals;
    c.open = m->table.size();
    c.serving = m->serving;
    for (const auto& entry : m->table) {
        c.inBody += entry.second.phase == Phase::Body ? 1 : 0;
        c.ready += entry.second.phase == Phase::Ready ? 1 : 0;
    }
    return c;
}

// --- the accept thread ------------------------------------------------------------------

void Listener::State::acceptLoop() {
    std::vector<pollfd> fds;
    std::vector<unsigned long long> ids;   // the connection of each polled socket after the first two
    for (;;) {
        fds.clear();
        ids.clear();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!running) break;
            // Out of descriptors with nothing of ours to close: try again
            // after a while (another part of the process may free some).
            if (acceptPaused && Clock::now() - pausedAt > std::chrono::milliseconds(100)) acceptPaused = false;
            fds.push_back(pollfd{wakeFd, POLLIN, 0});
            fds.push_back(pollfd{acceptPaused ? -1 : listenFd, POLLIN, 0});
            for (const auto& entry : table) {
                if (entry.second.phase != Phase::Waiting) continue;
                fds.push_back(pollfd{entry.second.fd, POLLIN, 0});
                ids.push_back(entry.first);
            }
        }
        poll(fds.data(), fds.size(), pollTimeoutMs());
        if (fds[0].revents) {
            uint64_t n;
            while (read(wakeFd, &n, sizeof n) > 0) {
            }
        }
        if (fds[1].revents) acceptAll();
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            auto it = table.find(ids[i - 2]);
            if (it == table.end() || it->second.phase != Phase::Waiting) continue;
            if (peerClosed(it->second.fd)) {
                closeUnserved(it);
                continue;
            }
            enter(it->second, Phase::Ready, limits.head);
        }
        sweep();
        dispatch();
        if (sweepAsked > sweepDone) {
            sweepDone = sweepAsked;
            swept.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    close(listenFd);
    listenFd = -1;
    for (auto it = table.begin(); it != table.end();) {
        auto next = std::next(it);
        if (it->second.watch < 0) closeUnserved(it);
        it = next;
    }
}

int Listener::State::pollTimeoutMs() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (acceptPaused) return 100;
    if (table.empty()) return -1;
    const Clock::time_point now = limits.clock();
    // While connections wait for a worker, look again when the grace may
    // have made room.
    Clock::duration nearest = blocked ? Clock::duration(limits.grace / 4) : Clock::duration(std::chrono::seconds(1));
    for (const auto& entry : table)
        if (!entry.second.shut) nearest = std::min(nearest, entry.second.deadline - now);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(nearest).count() + 1;
    return static_cast<int>(std::max(0LL, std::min(1000LL, ms)));
}

void Listener::State::acceptAll() {
    for (;;) {
        sockaddr_storage peer;
        socklen_t len = sizeof peer;
        int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                std::lock_guard<std::mutex> lock(mutex);
                acceptPaused = true;
                pausedAt = Clock::now();
                refuse("", "the process is out of file descriptors");
            }
            return;
        }
        setNoDelay(fd);
        setTimeout(fd, SO_RCVTIMEO, limits.head);
        setTimeout(fd, SO_SNDTIMEO, limits.body);
        std::lock_guard<std::mutex> lock(mutex);
        admit(fd, addressOf(peer));
    }
}

void Listener::State::admit(int fd, const std::string& address) {
    auto a = addresses.find(address);
    if (a != addresses.end() && a->second.open >= limits.openPerAddress) {
        // Make room by dropping this address's oldest silent connection
        // (bytes may have come since the last poll: those are ready).
        for (auto it = table.begin(); it != table.end(); ++it) {
            Connection& c = it->second;
            if (c.address != address || c.phase != Phase::Waiting) continue;
            char byte;
            const ssize_t n = recv(c.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0) {
                enter(c, Phase::Ready, limits.head);
                continue;
            }
            if (!peerClosed(c.fd)) ++totals.refused;
            closeUnserved(it);
            break;
        }
        a = addresses.find(address);
    }
    const bool addressFull = a != addresses.end() && a->second.open >= limits.openPerAddress;
    if (addressFull || table.size() >= limits.maxOpen) {
        close(fd);
        refuse(address, addressFull ? "its connections are at the limit"
                                    : "the server holds as many connections as it takes");
        return;
    }
    const unsigned long long id = nextId++;
    Connection& c = table[id];
    c.fd = fd;
    c.address = address;
    enter(c, Phase::Waiting, limits.firstByte);
    // A client usually sends its first bytes with the connection: then it
    // goes to a worker in this pass, not after another poll.
    char byte;
    if (recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0) enter(c, Phase::Ready, limits.head);
    byFd[fd] = id;
    ++addresses[address].open;
}

void Listener::State::refuse(const std::string& address, const char* why) {
    ++totals.refused;
    ++unloggedRefusals;
    const Clock::time_point now = Clock::now();
    if (!log || now - lastRefusalLog < std::chrono::seconds(1)) return;
    log("localserver: refused " + std::to_string(unloggedRefusals) + " connection(s)" +
        (address.empty() ? std::string() : " from " + address) + ": " + why);
    lastRefusalLog = now;
    unloggedRefusals = 0;
}

// Newest first: under overload the connection that came last is the one
// whose client is most likely still waiting, and a flood of older ones
// cannot keep it out. Ready connections beyond the queue's length are shed.
void Listener::State::dispatch() {
    std::vector<unsigned long long> shed;
    size_t waiting = 0;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        Connection& c = it->second;
        if (c.phase != Phase::Ready) continue;
        const bool addressFull = addresses[c.address].serving >= limits.servingPerAddress;
        if (!addressFull && serving < limits.workers) {
            handOver(it->first, c);
            if (c.phase == Phase::Ready) break;   // out of descriptors
            continue;
        }
        if (++waiting > limits.queue) {
            shed.push_back(it->first);
            continue;
        }
        if (freeing < waiting) makeRoom(c.address, addressFull);
    }
    blocked = waiting > 0;
    for (unsigned long long id : shed) {
        closeUnserved(table.find(id));
        ++totals.refused;
    }
}

void Listener::State::handOver(unsigned long long id, Connection& c) {
    c.watch = fcntl(c.fd, F_DUPFD_CLOEXEC, 0);
    if (c.watch < 0) {
        acceptPaused = true;   // out of descriptors; try again when one closes
        pausedAt = Clock::now();
        return;
    }
    enter(c, Phase::Head, limits.head);
    ++addresses[c.address].serving;
    ++serving;
    queue.push_back(id);
    workReady.notify_one();
}

// Shuts down the served connection that has been longest in its phase,
// past the grace: of the given address when that address is at its limit,
// else of the address that holds the most workers.
void Listener::State::makeRoom(const std::string& address, bool sameAddress) {
    std::string from = address;
    if (!sameAddress) {
        size_t most = 0;
        for (const auto& a : addresses)
            if (a.second.serving > most) most = a.second.serving, from = a.first;
    }
    const Clock::time_point cutoff = limits.clock() - limits.grace;
    Connection* victim = nullptr;
    for (auto& entry : table) {
        Connection& c = entry.second;
        if (!c.serving() || c.shut || c.address != from || c.since > cutoff) continue;
        if (!victim || c.since < victim->since) victim = &c;
    }
    if (!victim) return;
    shutdown(victim->watch, SHUT_RDWR);
    victim->shut = true;
    ++freeing;
    ++totals.preempted;
}

void Listener::State::sweep() {
    const Clock::time_point now = limits.clock();
    for (auto it = table.begin(); it != table.end();) {
        auto next = std::next(it);
        Connection& c = it->second;
        if (!c.shut && now >= c.deadline) {
            ++totals.expired;
            if (c.serving()) {
                // Its reads and writes fail at once and the library closes
                // the socket.
                shutdown(c.watch, SHUT_RDWR);
                c.shut = true;
                ++freeing;
            } else {
                closeUnserved(it);
            }
        }
        it = next;
    }
}

void Listener::State::closeUnserved(std::map<unsigned long long, Connection>::iterator it) {
    Connection& c = it->second;
    close(c.fd);
    auto f = byFd.find(c.fd);
    if (f != byFd.end() && f->second == it->first) byFd.erase(f);
    auto a = addresses.find(c.address);
    if (a != addresses.end() && --a->second.open == 0) addresses.erase(a);
    table.erase(it);
    acceptPaused = false;
}

// --- workers ----------------------------------------------------------------------------

void Listener::State::workerLoop() {
    for (;;) {
        unsigned long long id = 0;
        int fd = -1;
        {
            std::unique_lock<std::mutex> lock(mutex);
            workReady.wait(lock, [&] { return !queue.empty() || !running; });
            if (queue.empty()) return;
            id = queue.front();
            queue.pop_front();
            auto it = table.find(id);
            if (it == table.end()) continue;
            fd = it->second.fd;
        }
        // After stop() a queued connection is only closed: its keep-alive
        // loop does not start without a listening socket.
        server.serve(fd);
        finished(id);
    }
}

void Listener::State::finished(unsigned long long id) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = table.find(id);
        if (it == table.end()) return;
        Connection& c = it->second;
        close(c.watch);   // the library has closed c.fd itself
        --serving;
        if (c.shut) --freeing;
        auto f = byFd.find(c.fd);
        if (f != byFd.end() && f->second == id) byFd.erase(f);
        auto a = addresses.find(c.address);
        if (a != addresses.end()) {
            --a->second.serving;
            if (--a->second.open == 0) addresses.erase(a);
        }
        table.erase(it);
        acceptPaused = false;
    }
    wake();   // the address may have ready connections waiting for this worker
}

void Listener::State::setPhase(const httplib::Request& req, Phase phase) {
    if (!req.ssl) return;
    const int fd = SSL_get_fd(req.ssl);
    std::lock_guard<std::mutex> lock(mutex);
    auto f = byFd.find(fd);
    if (f == byFd.end()) return;
    auto it = table.find(f->second);
    if (it == table.end() || it->second.shut) return;
    enter(it->second, phase, phase == Phase::Body ? limits.body : limits.head);
}

}  // namespace localserver
