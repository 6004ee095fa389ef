#pragma once
// One client connection of the local server, served on a worker thread:
// its TLS session (OpenSSL), the bytes read and not used yet, and the loop
// that reads a request, hands it to the service, logs it and writes the
// reply. The listener (Listener.h) owns the socket and decides when a
// connection gets a worker; this file owns what happens on it.
//
// The socket is non-blocking: every wait for the client is a poll() that
// the listener is told of, so it knows which turns wait on their client
// (and may give way) and which are the server's own work. A turn on a
// worker serves requests while they come without waiting. When
// a reply is written and nothing of the next request is there, the turn
// ends with Idle: the listener watches the socket off the workers and
// starts another turn when bytes arrive. Requests answered with an error
// by this layer (HttpMessage.h's refusals, a busy server) end the
// connection after the reply, reading what the client still sends for a
// moment so the close does not reset the connection under the reply.
//
// Threads: a connection is used by one thread at a time (the worker of
// its turn, or the listener between turns). The service's functions are
// called on workers, several at once.

#include <openssl/ssl.h>

#include <cstddef>
#include <functional>
#include <string>

#include "HttpMessage.h"

namespace localserver {

// What the server does with requests.
struct HttpService {
    // A request read whole: fill the reply.
    std::function<void(const HttpRequest&, HttpResponse&)> handle;
    // A request this layer refuses (res.status is the refusal's): fill the
    // body. The request holds what could be read of it.
    std::function<void(const HttpRequest&, const HttpRefusal&, HttpResponse&)> refuse;
    // Every reply once it is complete, before it is sent.
    std::function<void(const HttpRequest&, const HttpResponse&)> log;
};

// The server's certificate chain and key.
class TlsContext {
public:
    TlsContext() = default;
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // False with a reason naming the file.
    bool load(const std::string& certFile, const std::string& keyFile, std::string& error);
    SSL_CTX* get() const { return m_ctx; }

private:
    SSL_CTX* m_ctx = nullptr;
};

// Where a turn stands; the listener times each stage (Listener.h).
enum class Stage {
    Head,    // the handshake, or a request's head
    Body,    // the request's body (or, after a refusal, what the client still sends)
    Work,    // the service works on it
    Reply,   // the reply is written
};

struct TurnOptions {
    size_t maxBody = 0;                 // a body of this many bytes or more is refused
    size_t requestsPerConnection = 100;
    long keepAliveSeconds = 5;          // announced to the client; the listener keeps it
    int readLimitMs = 10000;            // one wait for the client's bytes, at most
    int writeLimitMs = 20000;           // one wait for room to write, at most
    // Each stage as it begins; false when the listener has shut the
    // connection down (the turn ends without serving what it read).
    std::function<bool(Stage)> enter;
    // True when a wait for the client begins, false when it ends.
    std::function<void(bool)> waitingOnClient;
    std::function<bool()> stopping;     // the server stops: this reply is the last
    // After a reply, how long the turn waits for the next request before
    // it ends with Idle, while mayLinger() holds (nobody waits for a
    // worker). A kept-alive client that sends at once is then served
    // without passing through the listener.
    int lingerMs = 0;
    std::function<bool()> mayLinger;
    // Non-empty: the connection is over a limit; its first request is
    // answered 503 with Retry-After and this reason, then it closes.
    std::string busy;
};

class HttpConnection {
public:
    enum class End { Idle, Close };

    explicit HttpConnection(int fd) : m_fd(fd) {}
    // Frees the TLS session; the socket is the caller's to close.
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // One turn: the handshake when the connection is new, then requests
    // while they come without waiting.
    End serve(SSL_CTX* tls, const HttpService& service, const TurnOptions& options);

private:
    enum class Read { Ok, Closed, Refused };

    // Runs a TLS call until it is done, waiting as it asks. Its result
    // when positive, else 0.
    template <class Call>
    int io(Call call);
    bool await(short events);
    bool handshake(SSL_CTX* tls);
    bool readMore();
    Read readHead(HttpRequest& req, HttpRefusal& refusal);
    Read readBody(HttpRequest& req, const TurnOptions& options, HttpRefusal& refusal);
    bool write(const std::string& bytes);
    bool waiting();
    bool linger();
    void refuse(const HttpService& service, const TurnOptions& options, HttpRequest& req, const HttpRefusal& refusal,
                const char* retryAfter = nullptr);
    void drain();

    int m_fd;
    const TurnOptions* m_turn = nullptr;   // of the turn under way
    SSL* m_ssl = nullptr;
    std::string m_in;   // read and not used yet
    size_t m_served = 0;
};

}  // namespace localserver
