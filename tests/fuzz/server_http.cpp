// The local server's reading of HTTP requests: the head (request line,
// fields, query), the body's framing, chunked bodies, and the escaping of
// what a refusal and the log repeat.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HttpMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t scanned = 0;
    const size_t end = localserver::headEnd(bytes, scanned);
    localserver::HttpRequest req;
    localserver::HttpRefusal refusal;
    if (!end) {
        localserver::refuseOversizedHead(bytes, req, refusal);
        return 0;
    }
    if (!localserver::parseRequestHead(bytes.substr(0, end), req, refusal)) return 0;
    req.what();
    req.wantsKeepAlive();
    localserver::BodyFraming framing;
    if (!localserver::bodyFraming(req, 4096, framing, refusal)) return 0;
    std::string rest = bytes.substr(end), body;
    localserver::ChunkedBody chunks(4096);
    chunks.feed(rest, body);
    localserver::HttpResponse res;
    res.setContent(body, "text/plain");
    localserver::responseHead(res, req.wantsKeepAlive(), 5, 1);
    return 0;
}
