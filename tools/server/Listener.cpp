#include "Listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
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
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace localserver {

namespace {

typedef ListenerLimits::Clock Clock;
typedef unsigned long long Id;

const Id kWakeKey = 0;
const Id kListenKey = 1;   // connection ids start above these
const Clock::time_point kNever = Clock::time_point::max();

// A connection's place in the table at the top of Listener.h.
enum class Phase { Waiting, Idle, Ready, Head, Body, Work, Reply };

struct Connection {
    int fd = -1;
    std::string address;
    Phase phase = Phase::Waiting;
    Clock::time_point since;   // the phase's start
    Clock::time_point deadline = kNever;
    // On a worker: how long the phase has waited for the client, and since
    // when the wait under way has (kNever: none is).
    Clock::duration waited{0};
    Clock::time_point waitingSince = kNever;
    bool onWorker = false;   // on a worker or handed to one
    bool shut = false;       // shut down on a worker; its turn ends
    bool proven = false;     // has had a turn before
    std::string busy;        // over a limit: its request is answered 503 with this reason
    unsigned long long readyMark = 0;   // which of its ready spells a queue entry is for
    std::unique_ptr<HttpConnection> http;
};

struct AddressCount {
    size_t open = 0;
    size_t serving = 0;
};

// A connection in a ready queue; stale once the connection left that spell.
struct ReadyEntry {
    Id id;
    unsigned long long mark;
};

std::string addressOf(const sockaddr_storage& ss) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr, text, sizeof text);
    return text;
}

void setNoDelay(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// 1: bytes are waiting; 0: nothing yet; -1: the peer closed or reset.
int peek(int fd) {
    char byte;
    const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return 1;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1;
}

}  // namespace

ListenerLimits ListenerLimits::forMachine() {
    ListenerLimits l;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    l.workers = std::min<size_t>(64, std::max<size_t>(16, cores * 4));
    l.servingPerAddress = l.workers / 2;
    rlimit files;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        l.maxOpen = std::min<size_t>(l.maxOpen, std::max<size_t>(64, (files.rlim_cur - 64) / 2));
    l.openPerAddress = std::min(l.openPerAddress, l.maxOpen);
    return l;
}

struct Listener::State {
    State(const ListenerLimits& l, HttpService s, std::function<void(const std::string&)> logSink)
        : limits(l), service(std::move(s)), log(std::move(logSink)) {
        if (!limits.clock) limits.clock = [] { return Clock::now(); };
        limits.workers = std::max<size_t>(1, limits.workers);
        limits.servingPerAddress = std::max<size_t>(1, std::min(limits.servingPerAddress, limits.workers));
        limits.requestsPerConnection = std::max<size_t>(1, limits.requestsPerConnection);
        limits.maxOpen = std::max<size_t>(1, limits.maxOpen);
    }

    ListenerLimits limits;
    HttpService service;
    std::function<void(const std::string&)> log;
    TlsContext tls;

    int listenFd = -1;
    int wakeFd = -1;
    int epollFd = -1;
    std::thread acceptThread;
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};

    // Everything below is guarded by mutex.
    mutable std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable swept;
    bool running = false;
    std::map<Id, Connection> table;   // by id: ascending ids are oldest first
    std::unordered_map<std::string, AddressCount> addresses;
    std::list<ReadyEntry> freshReady;    // never served: newest first
    std::list<ReadyEntry> provenReady;   // served before: oldest first
    bool freshTurn = true;
    std::deque<Id> handed;   // to workers, not taken yet
    size_t serving = 0;   // connections on workers or handed to one
    size_t freeing = 0;   // of those, shut down and not finished yet
    std::atomic<size_t> readyCount{0};   // written under the mutex; workers read it to linger
    Id nextId = kListenKey + 1;
    unsigned long long nextMark = 1;
    unsigned long long sweepAsked = 0, sweepDone = 0;
    bool acceptPaused = false;   // at maxOpen, or out of descriptors
    Clock::time_point pausedAt;
    Clock::time_point nextMaintenance;   // real time
    Clock::time_point nearestDeadline = kNever;   // on limits.clock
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
    int timeoutMs() const;
    void acceptAll();
    void pauseAccepting(bool paused);
    void admit(int fd, const std::string& address);
    void readable(Id id);
    void note(const std::string& address, const std::string& why);
    void dispatch();
    Connection* takeReady(std::list<ReadyEntry>& queue, bool newestFirst, Id& id);
    Connection* readyConnection(const ReadyEntry& e);
    bool eligible(const Connection& c) {
        return !c.busy.empty() || addresses[c.address].serving < limits.servingPerAddress;
    }
    void handOver(Id id, Connection& c);
    void maintain(bool forced);
    void sweep();
    void makeRoom();
    void shutOnWorker(Connection& c);
    void close(std::map<Id, Connection>::iterator it);
    void watch(Id id, const Connection& c, int op);

    // --- phases ------------------------------------------------------------------------
    void enter(Id id, Connection& c, Phase phase);

    // --- workers ------------------------------------------------------------------------
    void workerLoop();
    bool stage(Id id, Stage s);
    void clientWait(Id id, bool begins);
    void finished(Id id, HttpConnection::End end);
};

Listener::Listener(const ListenerLimits& limits, HttpService service, std::function<void(const std::string&)> log)
    : m(new State(limits, std::move(service), std::move(log))) {}

Listener::~Listener() { stop(); }

bool Listener::loadTls(const std::string& certFile, const std::string& keyFile, std::string& error) {
    return m->tls.load(certFile, keyFile, error);
}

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
            ::close(fd);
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
    if (m->listenFd < 0 || m->acceptThread.joinable() || !m->tls.get()) return;
    m->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m->epollFd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = kWakeKey;
    epoll_ctl(m->epollFd, EPOLL_CTL_ADD, m->wakeFd, &e);
    e.data.u64 = kListenKey;
    epoll_ctl(m->epollFd, EPOLL_CTL_ADD, m->listenFd, &e);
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
            if (m->listenFd >= 0) ::close(m->listenFd);   // bound, never started
            m->listenFd = -1;
            return;
        }
        m->running = false;
        m->stopping = true;
        // Turns waiting on their clients end now; a request being worked
        // on or answered is finished (its reply says the connection closes).
        for (auto& entry : m->table) {
            Connection& c = entry.second;
            if (c.onWorker && !c.shut && (c.phase == Phase::Head || c.phase == Phase::Body)) m->shutOnWorker(c);
        }
    }
    m->wake();
    m->acceptThread.join();   // it closes the listening socket and every connection off the workers
    m->workReady.notify_all();
    for (std::thread& t : m->workers) t.join();
    m->workers.clear();
    ::close(m->epollFd);
    ::close(m->wakeFd);
    m->epollFd = m->wakeFd = -1;
    std::lock_guard<std::mutex> lock(m->mutex);
    m->sweepDone = m->sweepAsked;
    m->swept.notify_all();
}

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
    c.ready = m->readyCount;
    for (const auto& entry : m->table) c.inBody += entry.second.phase == Phase::Body ? 1 : 0;
    return c;
}

// --- phases -----------------------------------------------------------------------------

void Listener::State::enter(Id id, Connection& c, Phase phase) {
    if (c.phase == Phase::Ready) --readyCount;
    c.phase = phase;
    c.since = limits.clock();
    c.waited = Clock::duration(0);
    c.waitingSince = kNever;
    std::chrono::milliseconds limit{0};
    switch (phase) {
    case Phase::Waiting: limit = limits.firstByte; break;
    case Phase::Idle: limit = limits.keepAlive; break;
    case Phase::Head: limit = limits.head; break;
    case Phase::Body:
    case Phase::Reply: limit = limits.body; break;
    case Phase::Ready:
    case Phase::Work: break;
    }
    c.deadline = limit.count() > 0 ? c.since + limit : kNever;
    nearestDeadline = std::min(nearestDeadline, c.deadline);
    if (phase == Phase::Ready) {
        ++readyCount;
        c.readyMark = nextMark++;
        (c.proven ? provenReady : freshReady).push_back(ReadyEntry{id, c.readyMark});
    }
}

// --- the accept thread ------------------------------------------------------------------

void Listener::State::acceptLoop() {
    // Writes to a client that has gone fail with EPIPE instead of a signal.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    epoll_event events[128];
    std::unique_lock<std::mutex> lock(mutex);
    while (running) {
        const int timeout = timeoutMs();
        lock.unlock();
        const int n = epoll_wait(epollFd, events, 128, timeout);
        lock.lock();
        if (!running) break;
        for (int i = 0; i < n; ++i) {
            const Id key = events[i].data.u64;
            if (key == kWakeKey) {
                uint64_t count;
                while (read(wakeFd, &count, sizeof count) > 0) {
                }
            } else if (key == kListenKey) {
                acceptAll();
            } else {
                readable(key);
            }
        }
        // Hand out free workers first: only connections still waiting
        // after that may make room.
        const bool asked = sweepAsked > sweepDone;
        dispatch();
        maintain(asked);
        dispatch();
        if (asked) {
            sweepDone = sweepAsked;
            swept.notify_all();
        }
    }
    ::close(listenFd);
    listenFd = -1;
    for (auto it = table.begin(); it != table.end();) {
        auto next = std::next(it);
        if (!it->second.onWorker) close(it);
        it = next;
    }
}

int Listener::State::timeoutMs() const {
    long long ms = 1000;
    if (acceptPaused) ms = 100;
    // While connections wait for a worker, look again when the grace may
    // have made room.
    if (readyCount > 0) ms = std::min<long long>(ms, std::max<long long>(1, limits.grace.count() / 4));
    if (nearestDeadline != kNever) {
        const long long toDeadline =
            std::chrono::duration_cast<std::chrono::milliseconds>(nearestDeadline - limits.clock()).count() + 1;
        ms = std::min(ms, std::max(0LL, toDeadline));
    }
    return static_cast<int>(ms);
}

void Listener::State::pauseAccepting(bool paused) {
    if (paused == acceptPaused || listenFd < 0) return;
    acceptPaused = paused;
    pausedAt = Clock::now();
    epoll_event e{};
    e.events = paused ? 0u : static_cast<uint32_t>(EPOLLIN);
    e.data.u64 = kListenKey;
    epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &e);
}

void Listener::State::acceptAll() {
    while (!acceptPaused) {
        if (table.size() >= limits.maxOpen) {
            // New clients wait in the kernel's queue until one closes.
            pauseAccepting(true);
            note("", "the server holds as many connections as it takes; new ones wait");
            return;
        }
        sockaddr_storage peer;
        socklen_t len = sizeof peer;
        const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                pauseAccepting(true);
                note("", "the process is out of file descriptors; new connections wait");
            }
            return;
        }
        setNoDelay(fd);
        admit(fd, addressOf(peer));
    }
}

void Listener::State::admit(int fd, const std::string& address) {
    std::string busy;
    if (addresses[address].open >= limits.openPerAddress) {
        // Make room by dropping this address's oldest silent connection
        // (bytes may have come since the last poll: those are ready).
        bool replaced = false;
        for (auto it = table.begin(); it != table.end() && !replaced; ++it) {
            Connection& c = it->second;
            if (c.address != address || c.phase != Phase::Waiting) continue;
            const int state = peek(c.fd);
            if (state > 0) {
                enter(it->first, c, Phase::Ready);
                continue;
            }
            if (state == 0) {
                ++totals.refused;
                note(address, "its connections are at the limit; the oldest silent one was closed");
            }
            close(it);
            replaced = true;
        }
        if (!replaced) {
            busy = "the connections of " + address + " are at the limit (" + std::to_string(limits.openPerAddress) +
                   ")";
            ++totals.refused;
            note(address, "its connections are at the limit; answered 503");
        }
    }
    const Id id = nextId++;
    Connection& c = table[id];
    c.fd = fd;
    c.address = address;
    c.busy = busy;
    c.http.reset(new HttpConnection(fd));
    ++addresses[address].open;
    enter(id, c, Phase::Waiting);
    watch(id, c, EPOLL_CTL_ADD);
    // A client usually sends its first bytes with the connection: then it
    // goes to a worker in this pass, not after another poll.
    if (peek(fd) > 0) enter(id, c, Phase::Ready);
}

void Listener::State::watch(Id id, const Connection& c, int op) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    e.data.u64 = id;
    epoll_ctl(epollFd, op, c.fd, &e);
}

void Listener::State::readable(Id id) {
    auto it = table.find(id);
    if (it == table.end()) return;
    Connection& c = it->second;
    if (c.phase != Phase::Waiting && c.phase != Phase::Idle) return;   // it went on without the poll
    const int state = peek(c.fd);
    if (state < 0) {
        close(it);   // closed by the client before sending (more)
    } else if (state == 0) {
        watch(id, c, EPOLL_CTL_MOD);
    } else {
        enter(id, c, Phase::Ready);
    }
}

// One log line per second at most about connections at a limit.
void Listener::State::note(const std::string& address, const std::string& why) {
    ++unloggedRefusals;
    const Clock::time_point now = Clock::now();
    if (!log || now - lastRefusalLog < std::chrono::seconds(1)) return;
    log("localserver: " + std::to_string(unloggedRefusals) + " connection(s)" +
        (address.empty() ? std::string() : " from " + address) + ": " + why);
    lastRefusalLog = now;
    unloggedRefusals = 0;
}

// Fresh connections newest first, returning ones oldest first, in turns.
void Listener::State::dispatch() {
    while (serving < limits.workers) {
        Id id = 0;
        Connection* c = nullptr;
        for (int attempt = 0; attempt < 2 && !c; ++attempt, freshTurn = !freshTurn)
            c = freshTurn ? takeReady(freshReady, true, id) : takeReady(provenReady, false, id);
        if (!c) return;
        handOver(id, *c);
    }
}

// The first eligible connection of the queue from its newest or its oldest
// end; stale entries met on the way are dropped.
Connection* Listener::State::takeReady(std::list<ReadyEntry>& queue, bool newestFirst, Id& id) {
    if (newestFirst) {
        for (auto it = queue.end(); it != queue.begin();) {
            --it;
            Connection* c = readyConnection(*it);
            if (!c) {
                it = queue.erase(it);
            } else if (eligible(*c)) {
                id = it->id;
                queue.erase(it);
                return c;
            }
        }
    } else {
        for (auto it = queue.begin(); it != queue.end();) {
            Connection* c = readyConnection(*it);
            if (!c) {
                it = queue.erase(it);
            } else if (eligible(*c)) {
                id = it->id;
                queue.erase(it);
                return c;
            } else {
                ++it;
            }
        }
    }
    return nullptr;
}

void Listener::State::handOver(Id id, Connection& c) {
    enter(id, c, Phase::Head);
    c.onWorker = true;
    ++addresses[c.address].serving;
    ++serving;
    handed.push_back(id);
    workReady.notify_one();
}

void Listener::State::maintain(bool forced) {
    const Clock::time_point real = Clock::now();
    if (acceptPaused && table.size() < limits.maxOpen && real - pausedAt > std::chrono::milliseconds(100))
        pauseAccepting(false);   // out of descriptors: try again after a while
    // Deadlines are looked at when one is due; making room (and every
    // look while connections wait) at most every 20 ms.
    if (!forced && real < nextMaintenance && limits.clock() < nearestDeadline) return;
    nextMaintenance = real + std::chrono::milliseconds(20);
    sweep();
    makeRoom();
}

void Listener::State::sweep() {
    const Clock::time_point now = limits.clock();
    nearestDeadline = kNever;
    for (auto it = table.begin(); it != table.end();) {
        auto next = std::next(it);
        Connection& c = it->second;
        if (c.shut || c.deadline == kNever) {
        } else if (now < c.deadline) {
            nearestDeadline = std::min(nearestDeadline, c.deadline);
        } else if (c.onWorker) {
            ++totals.expired;
            shutOnWorker(c);
        } else {
            if (c.phase == Phase::Waiting) ++totals.expired;   // an idle one ends as keep-alive does
            close(it);
        }
        it = next;
    }
}

// Shuts down served connections that wait on their client and have
// waited on it past the grace in their phase ("slow"), one for each
// connection waiting for a worker that nothing frees yet. Time a turn
// spends waiting for the server (a worker to run it, the store) does not
// count. Only workers that slow connections clog give way: those of an
// address (or of the server) of which more than half are slow. A client
// that stalls once, on a busy machine, among healthy ones keeps its turn.
void Listener::State::makeRoom() {
    if (readyCount <= freeing) return;
    size_t needed = readyCount - freeing;
    const Clock::time_point now = limits.clock();
    std::unordered_map<std::string, std::vector<Connection*>> victims;
    for (auto& entry : table) {
        Connection& c = entry.second;
        if (c.onWorker && !c.shut && (c.phase == Phase::Head || c.phase == Phase::Body) &&
            c.waitingSince != kNever && c.waited + (now - c.waitingSince) >= limits.grace)
            victims[c.address].push_back(&c);   // ascending ids: oldest connection first
    }
    if (victims.empty()) return;
    size_t slow = 0;
    std::string slowest;   // the address with the most slow connections
    for (auto& v : victims) {
        std::stable_sort(v.second.begin(), v.second.end(),
                         [](const Connection* a, const Connection* b) { return a->since > b->since; });
        slow += v.second.size();
        if (slowest.empty() || v.second.size() > victims[slowest].size()) slowest = v.first;
    }
    const bool serverClogged = slow * 2 > serving;
    auto preemptFor = [&](const Connection& waiting) {
        const bool full = waiting.busy.empty() && addresses[waiting.address].serving >= limits.servingPerAddress;
        auto v = victims.find(full ? waiting.address : slowest);
        if (v == victims.end() || v->second.empty()) return;
        const bool clogged = full ? v->second.size() * 2 > addresses[waiting.address].serving : serverClogged;
        if (!clogged) return;
        Connection* victim = v->second.back();   // the longest in its phase
        v->second.pop_back();
        shutOnWorker(*victim);
        ++totals.preempted;
        --needed;
    };
    for (auto it = freshReady.rbegin(); it != freshReady.rend() && needed > 0; ++it)
        if (Connection* c = readyConnection(*it)) preemptFor(*c);
    for (auto it = provenReady.begin(); it != provenReady.end() && needed > 0; ++it)
        if (Connection* c = readyConnection(*it)) preemptFor(*c);
}

// The connection a ready entry is for; null when the entry is stale (the
// connection is gone or has left the spell the entry is for).
Connection* Listener::State::readyConnection(const ReadyEntry& e) {
    auto found = table.find(e.id);
    if (found == table.end() || found->second.phase != Phase::Ready || found->second.readyMark != e.mark)
        return nullptr;
    return &found->second;
}

void Listener::State::shutOnWorker(Connection& c) {
    shutdown(c.fd, SHUT_RDWR);
    c.shut = true;
    ++freeing;
}

void Listener::State::close(std::map<Id, Connection>::iterator it) {
    Connection& c = it->second;
    if (c.phase == Phase::Ready) --readyCount;
    auto a = addresses.find(c.address);
    if (a != addresses.end() && --a->second.open == 0) addresses.erase(a);
    c.http.reset();
    ::close(c.fd);   // also leaves the epoll set
    table.erase(it);
    if (acceptPaused && table.size() < limits.maxOpen) pauseAccepting(false);
}

// --- workers ----------------------------------------------------------------------------

void Listener::State::workerLoop() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (;;) {
        Id id = 0;
        HttpConnection* http = nullptr;
        TurnOptions options;
        {
            std::unique_lock<std::mutex> lock(mutex);
            workReady.wait(lock, [&] { return !handed.empty() || !running; });
            if (handed.empty()) return;
            id = handed.front();
            handed.pop_front();
            Connection& c = table.at(id);
            http = c.http.get();
            options.busy = c.busy;
        }
        HttpConnection::End end = HttpConnection::End::Close;
        if (!stopping) {
            options.maxBody = limits.maxBody;
            options.requestsPerConnection = limits.requestsPerConnection;
            options.keepAliveSeconds = static_cast<long>(limits.keepAlive.count());
            options.readLimitMs = static_cast<int>(limits.head.count());
            options.writeLimitMs = static_cast<int>(limits.body.count());
            options.enter = [this, id](Stage s) { return stage(id, s); };
            options.waitingOnClient = [this, id](bool begins) { clientWait(id, begins); };
            options.lingerMs = static_cast<int>(limits.linger.count());
            options.mayLinger = [this] { return readyCount.load() == 0; };
            options.stopping = [this] { return stopping.load(); };
            end = http->serve(tls.get(), service, options);
        }
        finished(id, end);
    }
}

bool Listener::State::stage(Id id, Stage s) {
    static const Phase kPhases[] = {Phase::Head, Phase::Body, Phase::Work, Phase::Reply};
    std::lock_guard<std::mutex> lock(mutex);
    auto it = table.find(id);
    if (it == table.end() || it->second.shut) return false;
    enter(id, it->second, kPhases[static_cast<int>(s)]);
    return true;
}

void Listener::State::clientWait(Id id, bool begins) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = table.find(id);
    if (it == table.end()) return;
    Connection& c = it->second;
    const Clock::time_point now = limits.clock();
    if (begins) {
        c.waitingSince = now;
    } else if (c.waitingSince != kNever) {
        c.waited += now - c.waitingSince;
        c.waitingSince = kNever;
    }
}

void Listener::State::finished(Id id, HttpConnection::End end) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = table.find(id);
        if (it == table.end()) return;
        Connection& c = it->second;
        --serving;
        --addresses[c.address].serving;
        if (c.shut) --freeing;
        c.onWorker = false;
        c.proven = true;
        if (end == HttpConnection::End::Idle && running && !c.shut) {
            enter(id, c, Phase::Idle);
            watch(id, c, EPOLL_CTL_MOD);
        } else {
            close(it);
        }
    }
    wake();   // a worker is free for a waiting connection
}

}  // namespace localserver
