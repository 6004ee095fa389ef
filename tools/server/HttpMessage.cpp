/*
 * Parses and checks the request head a client sends, splits its query into decoded params, works
 * out how the body is framed and decodes a chunked body piece by piece, and builds the reply's
 * head. parseRequestHead runs on the bytes up to headEnd's offset; its checks run in a fixed order
 * and the first that fails fills an HttpRefusal with a status and a reason. splitRequestLine runs
 * before any check, so what() can name the method and path even in a refusal. bodyFraming reads
 * the fields the parse stored, and ChunkedBody keeps its place in its members between feed()
 * calls.
 */
#include "HttpMessage.h"

#include <strings.h>

#include <cstring>

#include "FormCodec.h"

namespace localserver {

namespace {

bool isTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    // OR-ing 0x20 folds an upper-case ASCII letter to lower case, so one range test covers both
    // cases.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    // strchr also finds the string's terminating NUL, so a 0 byte would match without the c != 0
    // test.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0;
}

bool isToken(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!isTokenChar(c)) return false;
    return true;
}

bool equalsNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Only spaces and tabs are stripped at either end.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// The comma-separated list of a field as lower-case tokens.
std::vector<std::string> tokenList(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= also visits the empty item after a trailing comma, and empty items are dropped:
    // "close, ,Keep-Alive" gives {"close", "keep-alive"}, and "" gives an empty list.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string item = trimmed(value.substr(start, comma - start));
        // Lower-cases ASCII letters only, so the token comparisons are case-blind.
        for (char& c : item) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (!item.empty()) out.push_back(item);
        start = comma + 1;
    }
    return out;
}

bool listHas(const std::string& value, const char* token) {
    for (const std::string& t : tokenList(value))
        if (t == token) return true;
    return false;
}

// One line of the head without its line end (a lone "\n" ends a line too).
bool nextLine(const std::string& head, size_t& pos, std::string& line) {
    if (pos >= head.size()) return false;
    size_t nl = head.find('\n', pos);
    if (nl == std::string::npos) nl = head.size();
    // The nl > pos test keeps an empty line from reading the byte before pos, and only one "\r"
    // before the "\n" is cut.
    size_t end = nl > pos && head[nl - 1] == '\r' ? nl - 1 : nl;
    line.assign(head, pos, end - pos);
    pos = nl + 1;
    return true;
}

void refuse(HttpRefusal& r, int status, const std::string& reason) {
    r.status = status;
    r.reason = reason;
}

// The method and target of a request line, as far as they go; the target
// stops at the first space or line end.
void splitRequestLine(const std::string& buf, HttpRequest& out) {
    // Runs before the line is validated. With no space before the line end, the whole first line
    // becomes the method and target stays empty.
    size_t sp = buf.find(' ');
    size_t lineEnd = buf.find_first_of("\r\n");
    if (sp == std::string::npos || (lineEnd != std::string::npos && lineEnd < sp)) {
        out.method = buf.substr(0, std::min(buf.size(), lineEnd == std::string::npos ? buf.size() : lineEnd));
        return;
    }
    out.method = buf.substr(0, sp);
    size_t targetEnd = buf.find_first_of(" \r\n", sp + 1);
    out.target = buf.substr(sp + 1, (targetEnd == std::string::npos ? buf.size() : targetEnd) - sp - 1);
    // This path is not yet %-decoded; parseRequestHead replaces it with the decoded path once
    // decoding succeeds.
    out.path = out.target.substr(0, out.target.find('?'));
}

}  // namespace

// Linear search: the first field in arrival order wins.
std::string HttpRequest::header(const char* name) const {
    for (const auto& h : headers)
        if (equalsNoCase(h.first, name)) return h.second;
    return std::string();
}

bool HttpRequest::hasHeader(const char* name) const {
    for (const auto& h : headers)
        if (equalsNoCase(h.first, name)) return true;
    return false;
}

std::string HttpRequest::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

bool HttpRequest::wantsKeepAlive() const {
    const std::string connection = header("Connection");
    // "close" wins over "keep-alive": "keep-alive, close" gives false for either version.
    if (listHas(connection, "close")) return false;
    return minorVersion >= 1 || listHas(connection, "keep-alive");
}

std::string HttpRequest::what() const {
    // The method is cut to 16 bytes and the path to printable's default of 120; "-" stands in for
    // an empty one.
    return printable(method.empty() ? std::string("-") : method, 16) + " " +
           printable(path.empty() ? std::string("-") : path);
}

// Replaces the value of the first field with that name in any case, keeping its position;
// otherwise appends.
void HttpResponse::setHeader(const std::string& name, const std::string& value) {
    for (auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) {
            h.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

std::string printable(const std::string& text, size_t limit) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    const size_t n = std::min(text.size(), limit);
    out.reserve(n + 8);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Space, controls, DEL, bytes above 0x7e and "%" are escaped, so "a b%" becomes
        // "a%20b%25". With limit 3, "abcdef" becomes "abc...".
        if (c > 0x20 && c < 0x7f && c != '%') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

size_t headEnd(const std::string& buf, size_t& scanned) {
    // An empty line is "\n" then "\n" or "\r\n"; look from just before the
    // bytes not seen yet so a line end split across reads is found.
    size_t i = scanned > 2 ? scanned - 2 : 0;
    for (; i < buf.size(); ++i) {
        if (buf[i] != '\n') continue;
        if (i + 1 < buf.size() && buf[i + 1] == '\n') return i + 2;
        if (i + 2 < buf.size() && buf[i + 1] == '\r' && buf[i + 2] == '\n') return i + 3;
    }
    // scanned moves only while the end is missing, so the next call skips the bytes already
    // checked.
    scanned = buf.size();
    return 0;
}

bool parseRequestHead(const std::string& head, HttpRequest& out, HttpRefusal& refusal) {
    size_t pos = 0;
    std::string line;
    nextLine(head, pos, line);
    splitRequestLine(line, out);
    // Length is checked before syntax, so a long malformed line still gets 414.
    if (line.size() > kMaxRequestLineBytes) {
        refuse(refusal, 414, out.what() + " refused: the request line is longer than 8 KB");
        return false;
    }
    // METHOD SP target SP HTTP/1.x, nothing more.
    const size_t sp1 = line.find(' ');
    // When there is no first space, sp2 takes npos from sp1 and the line is refused below.
    const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    // Exactly two spaces are allowed: "GET  / HTTP/1.1" has a third and gets 400.
    if (sp2 == std::string::npos || line.find(' ', sp2 + 1) != std::string::npos || !isToken(out.method) ||
        out.target.empty()) {
        refuse(refusal, 400, out.what() + " refused: the request line is not \"METHOD /path HTTP/1.1\"");
        return false;
    }
    const std::string version = line.substr(sp2 + 1);
    if (version.size() != 8 || version.compare(0, 7, "HTTP/1.") != 0 || (version[7] != '0' && version[7] != '1')) {
        // "HTTP/2.0" gets 505, while "HTTPS/1.1" or "FOO" gets 400.
        refuse(refusal, version.compare(0, 5, "HTTP/") == 0 ? 505 : 400,
               out.what() + " refused: the protocol " + printable(version, 16) + " is not HTTP/1.0 or HTTP/1.1");
        return false;
    }
    out.minorVersion = version[7] - '0';
    for (unsigned char c : out.target) {
        if (c <= 0x20 || c >= 0x7f) {
            refuse(refusal, 400, out.what() + " refused: the address holds a byte that must be %-escaped");
            return false;
        }
    }
    if (out.target[0] != '/') {
        refuse(refusal, 400, out.what() + " refused: the address must begin with \"/\"");
        return false;
    }
    const size_t q = out.target.find('?');
    const std::string rawPath = out.target.substr(0, q);
    if (q != std::string::npos) out.query = out.target.substr(q + 1);
    // On failure the raw path is kept so the refusal's what() can still show it.
    if (!pathDecode(rawPath, out.path)) {
        out.path = rawPath;
        refuse(refusal, 400, out.what() + " refused: the path has a bad %-escape");
        return false;
    }
    if (!out.query.empty()) {
        size_t start = 0;
        // Empty pairs are skipped ("a=1&&b" gives a and b). A pair without "=" gets an empty
        // value, and repeated names are all kept in the multimap.
        while (start <= out.query.size()) {
            size_t amp = out.query.find('&', start);
            if (amp == std::string::npos) amp = out.query.size();
            const std::string pair = out.query.substr(start, amp - start);
            start = amp + 1;
            if (pair.empty()) continue;
            const size_t eq = pair.find('=');
            std::string name, value;
            if (!formDecode(pair.substr(0, eq), name) ||
                (eq != std::string::npos && !formDecode(pair.substr(eq + 1), value))) {
                refuse(refusal, 400, out.what() + " refused: the query has a bad %-escape");
                return false;
            }
            out.params.emplace(name, value);
        }
    }

    while (nextLine(head, pos, line)) {
        // The head ends at headEnd's empty line, so any line after this one is not read.
        if (line.empty()) break;   // the end of the head
        if (line[0] == ' ' || line[0] == '\t') {
            refuse(refusal, 400, out.what() + " refused: a header field is folded over two lines");
            return false;
        }
        // A line with no colon gets an empty name, which isToken rejects. So does "Name : v",
        // whose name holds a space.
        const size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? std::string() : line.substr(0, colon);
        if (!isToken(name)) {
            refuse(refusal, 400, out.what() + " refused: a header field is not \"Name: value\"");
            return false;
        }
        // colon is never npos here, because an empty name was refused above.
        const std::string value = trimmed(line.substr(colon + 1));
        for (unsigned char c : value) {
            if ((c < 0x20 && c != '\t') || c == 0x7f) {
                refuse(refusal, 400, out.what() + " refused: the header field " + printable(name, 40) +
                                         " holds a control byte");
                return false;
            }
        }
        // The 101st field is the one refused.
        if (out.headers.size() >= kMaxHeaderFields) {
            refuse(refusal, 431, out.what() + " refused: more than 100 header fields");
            return false;
        }
        out.headers.emplace_back(name, value);
    }
    // HTTP/1.0 requests may omit Host.
    if (out.minorVersion >= 1 && !out.hasHeader("Host")) {
        refuse(refusal, 400, out.what() + " refused: an HTTP/1.1 request needs a Host field");
        return false;
    }
    return true;
}

void refuseOversizedHead(const std::string& buf, HttpRequest& out, HttpRefusal& refusal) {
    splitRequestLine(buf, out);
    const size_t lineEnd = buf.find('\n');
    // With no "\n" in the buffer at all, the request line itself overran, so 414.
    if (lineEnd == std::string::npos || lineEnd > kMaxRequestLineBytes) {
        refuse(refusal, 414, out.what() + " refused: the request line is longer than 8 KB");
    } else {
        refuse(refusal, 431, out.what() + " refused: the header fields are longer than 32 KB");
    }
}

bool bodyFraming(const HttpRequest& req, size_t maxBody, BodyFraming& out, HttpRefusal& refusal) {
    out = BodyFraming();
    std::string length;
    bool lengthSeen = false;
    std::vector<std::string> codings;
    for (const auto& h : req.headers) {
        if (equalsNoCase(h.first, "Content-Length")) {
            // Repeated Content-Length fields are allowed only when their values are equal byte for
            // byte.
            if (lengthSeen && h.second != length) {
                refuse(refusal, 400, req.what() + " refused: two different Content-Length fields");
                return false;
            }
            lengthSeen = true;
            length = h.second;
        } else if (equalsNoCase(h.first, "Transfer-Encoding")) {
            // Codings are gathered from every Transfer-Encoding field, so two fields of "chunked"
            // give two codings and a 501.
            for (const std::string& c : tokenList(h.second)) codings.push_back(c);
        }
    }
    if (!codings.empty()) {
        if (lengthSeen) {
            refuse(refusal, 400, req.what() + " refused: both Content-Length and Transfer-Encoding");
            return false;
        }
        if (codings.size() != 1 || codings[0] != "chunked") {
            refuse(refusal, 501, req.what() + " refused: the transfer coding \"" + printable(codings.back(), 40) +
                                     "\" is not supported (chunked is)");
            return false;
        }
        out.kind = BodyFraming::Chunked;
        return true;
    }
    if (!lengthSeen) return true;
    // At most 18 digits keeps the value below 10^18, so stoull cannot overflow.
    if (length.empty() || length.size() > 18 || length.find_first_not_of("0123456789") != std::string::npos) {
        refuse(refusal, 400, req.what() + " refused: Content-Length \"" + printable(length, 24) + "\" is not a number");
        return false;
    }
    const unsigned long long n = std::stoull(length);
    // Example: with maxBody 10485760, a length of 10485760 is refused, while 10485759 passes. The
    // MB figure in the reason rounds down.
    if (n >= maxBody) {
        refuse(refusal, 413, "request body of " + std::to_string(n) + " bytes refused: " + req.what() +
                                 " takes less than " + std::to_string(maxBody / (1024 * 1024)) + " MB");
        return false;
    }
    // A length of 0 is framed as no body.
    out.kind = n > 0 ? BodyFraming::Length : BodyFraming::None;
    out.length = static_cast<size_t>(n);
    return true;
}

// pos counts the bytes used in this call, which are erased from buf once at the end. The state,
// the bytes left in the current chunk and the body kept so far carry over to the next call.
ChunkedBody::Result ChunkedBody::feed(std::string& buf, std::string& body) {
    const size_t kMaxLine = 4096;
    size_t pos = 0;
    Result result = NeedMore;
    while (result == NeedMore) {
        if (m_state == Data) {
            const size_t take = std::min(m_left, buf.size() - pos);
            // Data ran out mid-chunk: NeedMore, with m_left holding what is still owed.
            if (take == 0) break;
            body.append(buf, pos, take);
            pos += take;
            m_left -= take;
            if (m_left == 0) m_state = DataEnd;
            continue;
        }
        const size_t nl = buf.find('\n', pos);
        if (nl == std::string::npos) {
            // An unfinished line past 4 KB can never be valid, so waiting for more bytes stops.
            if (buf.size() - pos > kMaxLine) result = Malformed;
            break;
        }
        std::string line = buf.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = nl + 1;
        if (m_state == DataEnd) {
            // The CRLF after a chunk's data must be empty; otherwise Malformed ends the loop.
            if (!line.empty()) result = Malformed;
            m_state = Size;
        } else if (m_state == Trailer) {
            // Trailer fields are read and dropped until the empty line.
            if (line.empty()) result = Done;
        } else {
            // hex size, then optional ";extensions"
            const std::string size = trimmed(line.substr(0, line.find(';')));
            // At most 8 hex digits keeps the size within 32 bits, for stoul.
            if (size.empty() || size.size() > 8 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                result = Malformed;
                break;
            }
            const size_t n = std::stoul(size, nullptr, 16);
            if (n == 0) {
                m_state = Trailer;
            } else if (n >= m_max || body.size() >= m_max - n) {
                result = TooLarge;
            } else {
                m_left = n;
                m_state = Data;
            }
        }
    }
    buf.erase(0, pos);
    return result;
}

const char* statusText(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // Any status not listed gets this generic text.
    default: return "Status";
    }
}

std::string responseHead(const HttpResponse& res, bool keepAlive, long keepAliveSeconds, size_t requestsLeft) {
    std::string head;
    head.reserve(256);
    head += "HTTP/1.1 ";
    head += std::to_string(res.status);
    head += ' ';
    head += statusText(res.status);
    head += "\r\n";
    if (!res.contentType.empty()) {
        head += "Content-Type: ";
        head += res.contentType;
        head += "\r\n";
    }
    // The length comes from the body, so it always matches what is sent, whatever the service put
    // in res.headers.
    head += "Content-Length: ";
    head += std::to_string(res.body.size());
    head += "\r\n";
    for (const auto& h : res.headers) {
        head += h.first;
        head += ": ";
        head += h.second;
        head += "\r\n";
    }
    if (keepAlive) {
        head += "Connection: keep-alive\r\nKeep-Alive: timeout=";
        head += std::to_string(keepAliveSeconds);
        head += ", max=";
        // requestsLeft is announced to the client as the Keep-Alive max.
        head += std::to_string(requestsLeft);
        head += "\r\n\r\n";
    } else {
        head += "Connection: close\r\n\r\n";
    }
    return head;
}

}  // namespace localserver
