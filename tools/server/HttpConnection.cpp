/*
 * Serves HTTP/1.x over TLS on one accepted socket. TlsContext loads a server certificate and key
 * into an SSL_CTX. HttpConnection then does the handshake and loops: it reads a request head,
 * reads the body by length or in chunks, hands the request to the service and writes the reply.
 * Every OpenSSL read, write and accept goes through io, which waits with poll under the turn's
 * limits, so serve must set m_turn before any of them runs. A refused request is answered and then
 * drained, and a kept-alive connection that has no bytes waiting ends as Idle.
 */
#include "HttpConnection.h"

#include <openssl/err.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <exception>

namespace localserver {

namespace {

// Each readMore grows m_in by this much, then trims it back to what was actually read.
const size_t kReadChunk = 16 * 1024;

// Takes the oldest error on this thread's queue and clears the rest, so leftovers of one failure
// do not show up in a later report.
std::string sslReason() {
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e) return "unknown reason";
    char text[256];
    ERR_error_string_n(e, text, sizeof text);
    return text;
}

}  // namespace

TlsContext::~TlsContext() { SSL_CTX_free(m_ctx); }

bool TlsContext::load(const std::string& certFile, const std::string& keyFile, std::string& error) {
    // load may run again: the old context is freed first, and SSL_CTX_free does nothing on null.
    SSL_CTX_free(m_ctx);
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (!m_ctx) {
        error = "cannot make a TLS context: " + sslReason();
        return false;
    }
    // Refuses protocol versions below TLS 1.2, and turns off compression and renegotiation.
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(m_ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(m_ctx, certFile.c_str()) != 1) {
        error = "the certificate " + certFile + " is not usable: " + sslReason();
        return false;
    }
    // check_private_key confirms that the key pairs with the certificate's public key, so the
    // error names both files.
    if (SSL_CTX_use_PrivateKey_file(m_ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(m_ctx) != 1) {
        error = "the key " + keyFile + " is not usable with " + certFile + ": " + sslReason();
        return false;
    }
    return true;
}

HttpConnection::~HttpConnection() { SSL_free(m_ssl); }

// Only a wait for input is flagged as waiting on the client. It returns true only when poll
// reports the descriptor ready, so a timeout (0) or an error gives false. After EINTR the wait
// restarts with the full limit.
bool HttpConnection::await(short events) {
    const bool reading = events == POLLIN;
    if (reading) m_turn->waitingOnClient(true);
    pollfd p{m_fd, events, 0};
    int r;
    do {
        r = poll(&p, 1, reading ? m_turn->readLimitMs : m_turn->writeLimitMs);
    } while (r < 0 && errno == EINTR);
    if (reading) m_turn->waitingOnClient(false);
    return r > 0;   // a hang-up or an error: the next call reports it
}

// Repeats the call until it returns a positive count. WANT_READ waits for input under readLimitMs
// and WANT_WRITE waits for output under writeLimitMs. Any other error, or a wait that fails,
// returns 0, so callers cannot tell a close from a timeout.
template <class Call>
int HttpConnection::io(Call call) {
    for (;;) {
        ERR_clear_error();   // SSL_get_error reads this thread's queue: only the call's own errors may be there
        const int n = call();
        if (n > 0) return n;
        const int e = SSL_get_error(m_ssl, n);
        const bool again = e == SSL_ERROR_WANT_READ ? await(POLLIN) : e == SSL_ERROR_WANT_WRITE && await(POLLOUT);
        if (!again) {
            // A client that hung up (or is no TLS client) leaves its reason
            // here; there is nobody to tell.
            ERR_clear_error();
            return 0;
        }
    }
}

bool HttpConnection::handshake(SSL_CTX* tls) {
    m_ssl = SSL_new(tls);
    if (!m_ssl || SSL_set_fd(m_ssl, m_fd) != 1) return false;
    // SSL_accept returns 1 on success, so only that counts as a finished handshake.
    return io([this] { return SSL_accept(m_ssl); }) == 1;
}

// Example: m_in holds 100 bytes and grows to 16484; a read of 300 leaves 400. On failure n is 0,
// so m_in goes back to 100.
bool HttpConnection::readMore() {
    const size_t had = m_in.size();
    m_in.resize(had + kReadChunk);
    const int n = io([&] { return SSL_read(m_ssl, &m_in[had], static_cast<int>(kReadChunk)); });
    m_in.resize(had + static_cast<size_t>(n));
    return n > 0;
}

bool HttpConnection::write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Pieces of at most 1 MiB keep the length within SSL_write's int. For example, 2.5 MiB
        // goes out as 1, 1 and 0.5 MiB, or in more pieces if a write is partial.
        const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - done, 1 << 20));
        const int n = io([&] { return SSL_write(m_ssl, bytes.data() + done, chunk); });
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// True when bytes of another request are already here (read, decrypted
// or in the socket).
bool HttpConnection::waiting() {
    // SSL_has_pending covers decrypted bytes not yet read. The peek checks the raw socket without
    // blocking and without consuming anything.
    if (!m_in.empty() || SSL_has_pending(m_ssl)) return true;
    char byte;
    return recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

bool HttpConnection::linger() {
    // Waits only when lingerMs is positive and the turn allows it.
    if (m_turn->lingerMs <= 0 || !m_turn->mayLinger()) return false;
    pollfd p{m_fd, POLLIN, 0};
    return poll(&p, 1, m_turn->lingerMs) > 0;   // bytes, or the end (which the next read finds)
}

HttpConnection::Read HttpConnection::readHead(HttpRequest& req, HttpRefusal& refusal) {
    // scanned goes to headEnd and is reset to 0 whenever leading bytes are erased, because every
    // offset into m_in shifts.
    size_t scanned = 0;
    for (;;) {
        // Empty lines before a request are allowed and skipped.
        const size_t start = m_in.find_first_not_of("\r\n");
        if (start == std::string::npos) {
            m_in.clear();
        } else if (start > 0) {
            m_in.erase(0, start);
            scanned = 0;
        }
        const size_t end = headEnd(m_in, scanned);
        // A head that ends beyond kMaxHeadBytes is refused as oversized, and the buffer is
        // dropped.
        if (end > kMaxHeadBytes) {
            refuseOversizedHead(m_in, req, refusal);
            m_in.clear();
            return Read::Refused;
        }
        if (end) {
            const std::string head = m_in.substr(0, end);
            m_in.erase(0, end);
            return parseRequestHead(head, req, refusal) ? Read::Ok : Read::Refused;
        }
        // These limits are checked before each further read. While the first line has no newline,
        // it is bounded by kMaxRequestLineBytes, and the whole head is bounded by kMaxHeadBytes.
        const bool lineOpen = m_in.find('\n') == std::string::npos;
        if ((lineOpen && m_in.size() > kMaxRequestLineBytes) || m_in.size() > kMaxHeadBytes) {
            refuseOversizedHead(m_in, req, refusal);
            m_in.clear();
            return Read::Refused;
        }
        if (!readMore()) return Read::Closed;
    }
}

HttpConnection::Read HttpConnection::readBody(HttpRequest& req, const TurnOptions& options, HttpRefusal& refusal) {
    BodyFraming framing;
    if (!bodyFraming(req, options.maxBody, framing, refusal)) return Read::Refused;
    // Only "100-continue" is accepted, compared without regard to case; any other Expect value
    // gets 417.
    if (req.hasHeader("Expect")) {
        if (strcasecmp(req.header("Expect").c_str(), "100-continue") != 0) {
            refusal.status = 417;
            refusal.reason = req.what() + " refused: Expect \"" + printable(req.header("Expect"), 40) +
                             "\" is not supported (100-continue is)";
            return Read::Refused;
        }
        // The interim 100 is sent only to HTTP/1.1 or later clients, and only when the body is not
        // already buffered. For example, a Content-Length of 500 with 500 bytes in m_in sends
        // none.
        const bool whole = framing.kind == BodyFraming::None ||
                           (framing.kind == BodyFraming::Length && m_in.size() >= framing.length);
        if (req.minorVersion >= 1 && !whole && !write("HTTP/1.1 100 Continue\r\n\r\n")) return Read::Closed;
    }
    if (framing.kind == BodyFraming::Length) {
        // Buffered bytes come first, then the rest is read straight into req.body in pieces of up
        // to 1 MiB. A short read before the full length ends the connection.
        const size_t first = std::min(framing.length, m_in.size());
        req.body.assign(m_in, 0, first);
        m_in.erase(0, first);
        req.body.resize(framing.length);
        size_t have = first;
        while (have < framing.length) {
            const int chunk = static_cast<int>(std::min<size_t>(framing.length - have, 1 << 20));
            const int n = io([&] { return SSL_read(m_ssl, &req.body[have], chunk); });
            if (n <= 0) return Read::Closed;
            have += static_cast<size_t>(n);
        }
    } else if (framing.kind == BodyFraming::Chunked) {
        // feed moves bytes from m_in into the body. Any result other than Done, Malformed or
        // TooLarge means more input is needed.
        ChunkedBody chunks(options.maxBody);
        for (;;) {
            const ChunkedBody::Result r = chunks.feed(m_in, req.body);
            if (r == ChunkedBody::Done) break;
            if (r == ChunkedBody::Malformed) {
                refusal.status = 400;
                refusal.reason = req.what() + " refused: the chunked body is malformed";
                return Read::Refused;
            }
            if (r == ChunkedBody::TooLarge) {
                refusal.status = 413;
                // The limit is shown in whole MB by integer division: a maxBody of 2 MiB reads as
                // "2 MB".
                refusal.reason = "request body refused: " + req.what() + " takes less than " +
                                 std::to_string(options.maxBody / (1024 * 1024)) + " MB";
                return Read::Refused;
            }
            if (!readMore()) return Read::Closed;
        }
    }
    return Read::Ok;
}

// Answers the refusal, then ends the connection: what the client still
// sends is read for a moment, so closing with unread bytes does not reset
// the connection before the client has read the answer.
void HttpConnection::refuse(const HttpService& service, const TurnOptions& options, HttpRequest& req,
                            const HttpRefusal& refusal, const char* retryAfter) {
    // The service may fill in the status body, and both it and the log see the refusal. A HEAD
    // request gets only the head, always with keep-alive off.
    HttpResponse res;
    res.status = refusal.status;
    if (retryAfter) res.setHeader("Retry-After", retryAfter);
    if (service.refuse) service.refuse(req, refusal, res);
    if (service.log) service.log(req, res);
    const std::string out = responseHead(res, false, 0, 0) + (req.method == "HEAD" ? std::string() : res.body);
    // The drain runs only if the Reply and Body stages are both entered and the write succeeds.
    if (options.enter(Stage::Reply) && write(out) && options.enter(Stage::Body)) drain();
}

void HttpConnection::drain() {
    // Sends close_notify and half-closes the write side. Incoming bytes are then discarded until
    // two seconds pass, 16 MiB arrive, the client closes or a hard error occurs.
    SSL_shutdown(m_ssl);   // close_notify; the client's is not awaited
    ERR_clear_error();
    shutdown(m_fd, SHUT_WR);
    const size_t kMaxDrained = 16 * 1024 * 1024;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buf[16 * 1024];
    size_t drained = 0;
    while (drained < kMaxDrained) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const ssize_t n = recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        if (n > 0) {
            drained += static_cast<size_t>(n);
            continue;
        }
        // With nothing to read, poll waits for the rest of the two seconds.
        m_turn->waitingOnClient(true);
        pollfd p{m_fd, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        m_turn->waitingOnClient(false);
        if (r <= 0) break;
    }
}

HttpConnection::End HttpConnection::serve(SSL_CTX* tls, const HttpService& service, const TurnOptions& options) {
    m_turn = &options;
    // The handshake runs only when no SSL exists yet, so a connection that ended Idle can be
    // served again without a new one.
    if (!m_ssl && !handshake(tls)) return End::Close;
    for (;;) {
        HttpRequest req;
        HttpRefusal refusal;
        Read r = readHead(req, refusal);
        if (r == Read::Closed) return End::Close;
        // While busy is non-empty, a well-formed request gets 503 with Retry-After of one second,
        // without its body being read. The drain in refuse then takes what follows.
        if (r == Read::Ok && !options.busy.empty()) {
            refusal.status = 503;
            refusal.reason = req.what() + " refused: " + options.busy + "; try again in a second";
            refuse(service, options, req, refusal, "1");
            return End::Close;
        }
        if (r == Read::Ok) {
            if (!options.enter(Stage::Body)) return End::Close;
            r = readBody(req, options, refusal);
        }
        if (r == Read::Closed) return End::Close;
        if (r == Read::Refused) {
            refuse(service, options, req, refusal);
            return End::Close;
        }

        if (!options.enter(Stage::Work)) return End::Close;   // shut down while it read: nothing is done
        HttpResponse res;
        // If the handler throws, the response is rebuilt as a 500, and the service may fill it in
        // from the exception text.
        try {
            service.handle(req, res);
        } catch (const std::exception& e) {
            res = HttpResponse();
            refusal.status = res.status = 500;
            refusal.reason = req.what() + " failed: " + e.what();
            if (service.refuse) service.refuse(req, refusal, res);
        }
        ++m_served;
        // For example, with requestsPerConnection at 100, the 100th request makes m_served 100,
        // which is not below 100, so the reply closes the connection. The head's remaining count
        // is requestsPerConnection minus m_served.
        const bool keepAlive = req.wantsKeepAlive() && !res.close && m_served < options.requestsPerConnection &&
                               !options.stopping();
        if (service.log) service.log(req, res);
        if (!options.enter(Stage::Reply)) return End::Close;
        std::string out = responseHead(res, keepAlive, options.keepAliveSeconds, options.requestsPerConnection - m_served);
        if (req.method != "HEAD") out += res.body;
        if (!write(out)) return End::Close;
        if (!keepAlive) {
            SSL_shutdown(m_ssl);
            ERR_clear_error();
            return End::Close;
        }
        if (!options.enter(Stage::Head)) return End::Close;
        // The loop goes on at once when bytes are waiting or arrive while lingering; otherwise the
        // caller gets Idle.
        if (!waiting() && !linger()) return End::Idle;
    }
}

}  // namespace localserver
