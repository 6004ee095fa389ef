#pragma once
// HTTP/1.1 as the local server reads and writes it: the request head
// (request line and header fields), the query, the body's framing
// (Content-Length or chunked), and the reply's head. Pure functions on
// bytes; any thread.
//
// Everything here is outside input. A head that breaks the rules is refused
// with the status to answer and a reason that names the method and the
// path as far as they could be read (cut and escaped by printable()), so
// every refusal says what it refused.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace localserver {

const size_t kMaxRequestLineBytes = 8 * 1024;
const size_t kMaxHeadBytes = 32 * 1024;   // the request line and every field together
const size_t kMaxHeaderFields = 100;

struct HttpRequest {
    std::string method;
    std::string target;   // as sent: the path and the query
    std::string path;     // the target's path, %-decoded
    std::string query;    // what follows "?", as sent
    int minorVersion = 1;   // HTTP/1.x
    std::vector<std::pair<std::string, std::string>> headers;   // in order, names as sent
    std::multimap<std::string, std::string> params;   // the query's fields, decoded
    std::string body;

    // The first field of that name (any case); empty when there is none.
    std::string header(const char* name) const;
    bool hasHeader(const char* name) const;
    // The first value of a query field; empty when there is none.
    std::string param(const std::string& name) const;
    // True when the client asks to keep the connection (HTTP/1.1 unless
    // "Connection: close"; HTTP/1.0 only with "Connection: keep-alive").
    bool wantsKeepAlive() const;
    // "METHOD /path" for replies and the log: cut and escaped, never the query.
    std::string what() const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;   // besides the framing ones
    std::string body;
    bool close = false;   // end the connection after this reply

    // Notes for the request log; never sent.
    std::string logCode;   // the game reply's code
    std::string logCall;   // "mod/act uid=N" of a game request
    long long logRequestBytes = -1;   // the body as the game read it; -1: the request's body

    void setContent(std::string bytes, const char* type) {
        body = std::move(bytes);
        contentType = type;
    }
    void setHeader(const std::string& name, const std::string& value);
};

// A request the connection layer does not pass on: the status to answer
// and why (the reason names the request).
struct HttpRefusal {
    int status = 0;
    std::string reason;
};

// Bytes outside printable ASCII (and "%" itself) as %XX, cut to at most
// `limit` bytes of the original with "..." after a cut.
std::string printable(const std::string& text, size_t limit = 120);

// Where the head ends in buf (the offset just past the empty line), or 0
// while it has not come. `scanned` carries the search across calls (start
// at 0).
size_t headEnd(const std::string& buf, size_t& scanned);

// Reads a complete head (buf up to headEnd). False with a refusal: 400 for
// a malformed line or field, 414 for a request line over its limit, 431
// for too many or too large fields, 505 for a version other than 1.0/1.1.
bool parseRequestHead(const std::string& head, HttpRequest& out, HttpRefusal& refusal);

// For a head that never completed within its limits: the method and path
// as far as the bytes hold them, and the refusal (414 when the request
// line is the one over its limit, else 431).
void refuseOversizedHead(const std::string& buf, HttpRequest& out, HttpRefusal& refusal);

// How the body of a parsed request is framed. False with a refusal: 400
// for a malformed or conflicting length, 501 for a transfer coding other
// than chunked, 413 for a declared length of maxBody bytes or more.
struct BodyFraming {
    enum Kind { None, Length, Chunked } kind = None;
    size_t length = 0;
};
bool bodyFraming(const HttpRequest& req, size_t maxBody, BodyFraming& out, HttpRefusal& refusal);

// A chunked body, decoded as its bytes come. feed() takes what the buffer
// holds, moves the decoded data to `body` and erases what it used from the
// front of buf.
class ChunkedBody {
public:
    enum Result { NeedMore, Done, Malformed, TooLarge };
    explicit ChunkedBody(size_t maxBody) : m_max(maxBody) {}
    Result feed(std::string& buf, std::string& body);

private:
    enum State { Size, Data, DataEnd, Trailer };
    State m_state = Size;
    size_t m_left = 0;   // of the current chunk
    size_t m_max;
};

const char* statusText(int status);

// The reply's status line and header fields, up to and including the empty
// line. `keepAlive` false writes "Connection: close"; otherwise the idle
// limit and the requests left are announced. The body's length is always
// sent (also for HEAD, which sends no body).
std::string responseHead(const HttpResponse& res, bool keepAlive, long keepAliveSeconds, size_t requestsLeft);

}  // namespace localserver
