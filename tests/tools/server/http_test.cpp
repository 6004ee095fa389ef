// The local server's HTTP on the wire, with requests no ordinary client
// sends: every refusal answers a status, a reason that names the method
// and the path, and one log line; chunked bodies, "Expect: 100-continue",
// several requests on one connection, HEAD; and the log line of a request
// is written before its reply leaves.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "GameWorld.h"
#include "server_kit.h"

using namespace servertest;

namespace {

// Each HTTP/1.1 case carries this Host field, so a case is refused only for the fault it is built
// around; the "no Host" case leaves it out to test that rule alone.
const std::string kHost = "Host: 127.0.0.1\r\n";

// The game-level "code" of a reply body, read through the kit's parse; -1 when the field is
// absent, so a reply that has no code fails the comparison.
int codeOf(const std::string& body) { return parse(body)->getItemIntValue("code", -1); }
std::string descOf(const std::string& body) { return parse(body)->getItemStringValue("desc"); }

// One kit is started per test. logged and lastLogLine read the kit's log lines only under
// kit.logMutex, because the server's threads append to them while the test runs.
class ServerHttp : public ::testing::Test {
protected:
    void SetUp() override { kit.start(); }
    size_t logged() {
        std::lock_guard<std::mutex> lock(kit.logMutex);
        return kit.logLines.size();
    }
    std::string lastLogLine() {
        std::lock_guard<std::mutex> lock(kit.logMutex);
        return kit.logLines.empty() ? std::string() : kit.logLines.back();
    }
    ServerKit kit;
};

// Each case is one request with one fault. Its answer must carry the HTTP status, a game code, a
// reason holding the method and path, and a fitting Connection header, and it must leave exactly
// one log line. In the cut-path case, "%0A" decodes to a line break; the reply and the log show it
// escaped again and cut after 116 'p's, so neither holds a '\n'.
TEST_F(ServerHttp, EveryRefusalNamesTheMethodAndPathAndSaysWhy) {
    const std::string multipart = "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nx\r\n--b--";
    struct Case {
        const char* what;
        std::string request;
        int status;
        int code;
        std::string desc;   // a part of the reason
        bool closes;        // the connection ends after the answer
    } cases[] = {
        {"a multipart body", "POST /game HTTP/1.1\r\n" + kHost +
             "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + std::to_string(multipart.size()) +
             "\r\n\r\n" + multipart,
         415, localserver::kCodeBadRequest, "POST /game refused: it takes a form body", false},
        {"a query of 100 KB", "GET /login?name=" + std::string(100 * 1024, 'q') + " HTTP/1.1\r\n" + kHost + "\r\n",
         414, localserver::kCodeBadRequest, "GET /login refused: the request line is longer than 8 KB", true},
        {"header fields of 40 KB", "GET /verify HTTP/1.1\r\n" + kHost + "X-Pad: " + std::string(40 * 1024, 'h') +
             "\r\n\r\n",
         431, localserver::kCodeBadRequest, "GET /verify refused: the header fields are longer than 32 KB", true},
        {"no version", "GET /verify\r\n\r\n", 400, localserver::kCodeBadRequest,
         "GET /verify refused: the request line is not", true},
        {"another protocol", "GET /verify HTTP/2.0\r\n" + kHost + "\r\n", 505, localserver::kCodeBadRequest,
         "GET /verify refused: the protocol HTTP/2.0", true},
        {"no Host", "GET /verify HTTP/1.1\r\n\r\n", 400, localserver::kCodeBadRequest,
         "GET /verify refused: an HTTP/1.1 request needs a Host field", true},
        {"a gzip body", "POST /game HTTP/1.1\r\n" + kHost + "Transfer-Encoding: gzip\r\n\r\n", 501,
         localserver::kCodeBadRequest, "POST /game refused: the transfer coding \"gzip\"", true},
        {"a length that is no number", "POST /game HTTP/1.1\r\n" + kHost + "Content-Length: 12abc\r\n\r\n", 400,
         localserver::kCodeBadRequest, "POST /game refused: Content-Length \"12abc\"", true},
        {"two lengths", "POST /game HTTP/1.1\r\n" + kHost + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nx", 400,
         localserver::kCodeBadRequest, "POST /game refused: two different Content-Length", true},
        {"a length past the limit", "POST /game HTTP/1.1\r\n" + kHost + "Content-Length: 3000000\r\n\r\n", 413,
         localserver::kCodeTooLarge, "request body of 3000000 bytes refused: POST /game takes less than 2 MB", true},
        {"an expectation other than 100-continue", "POST /game HTTP/1.1\r\n" + kHost +
             "Expect: coffee\r\nContent-Length: 1\r\n\r\nx",
         417, localserver::kCodeBadRequest, "POST /game refused: Expect \"coffee\"", true},
        {"a malformed chunk", "POST /game HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400,
         localserver::kCodeBadRequest, "POST /game refused: the chunked body is malformed", true},
        // The path is decoded, then escaped again and cut for the reply and the log.
        {"a path with a line break, cut", "GET /a%0Ab" + std::string(300, 'p') + " HTTP/1.1\r\n" + kHost + "\r\n",
         404, localserver::kCodeBadRequest, "no such address: GET /a%0Ab" + std::string(116, 'p') + "...", false},
        {"an unknown method", "BREW /game HTTP/1.1\r\n" + kHost + "\r\n", 404, localserver::kCodeBadRequest,
         "no such address: BREW /game", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count before the request; the check after the answer then proves exactly one line
        // per refusal.
        const size_t before = logged();
        // A fresh connection for every case, since most cases end theirs and a leftover byte would
        // spoil the next.
        RawClient client(kit.port);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request));
        const RawClient::Reply reply = client.read();
        EXPECT_EQ(reply.status, c.status) << reply.head;
        EXPECT_EQ(codeOf(reply.body), c.code);
        const std::string desc = descOf(reply.body);
        EXPECT_NE(desc.find(c.desc), std::string::npos) << desc;
        EXPECT_EQ(desc.find('\n'), std::string::npos) << desc;
        // Only the 415 and 404 cases leave the request fully read, so the connection can stay
        // open; every other refusal must say "close" and then shut it.
        EXPECT_EQ(reply.header("Connection"), c.closes ? "close" : "keep-alive");
        if (c.closes) {
            EXPECT_TRUE(client.closedByServer());
        }
        EXPECT_EQ(logged(), before + 1);
        const std::string line = lastLogLine();
        // The log line records the HTTP status and the game code after " -> ", whatever the reason
        // text says.
        EXPECT_NE(line.find(" -> " + std::to_string(c.status) + " code="), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

// A signed game request whose body comes in chunks, and one that waits for
// the server's "100 Continue" before sending its body.
TEST_F(ServerHttp, ChunkedBodiesAndContinuedBodiesReachTheGame) {
    // Signing in gives the kit the session that body() signs the game request with.
    kit.login("alice");
    const std::string body = kit.body("get_dailytask", "task", "{}");
    RawClient client(kit.port);
    std::string chunked = "POST /game HTTP/1.1\r\n" + kHost +
                          "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The body goes in 50-byte chunks, each with its size in hex: a 50-byte piece is sent as "32".
    // Each size line also carries the extension ";ext=1", which the server must skip.
    for (size_t at = 0; at < body.size(); at += 50) {
        const std::string piece = body.substr(at, 50);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        chunked += std::string(size) + ";ext=1\r\n" + piece + "\r\n";
    }
    // The zero-size chunk ends the body; a trailer field and a blank line follow, and the server
    // must read past them.
    ASSERT_TRUE(client.send(chunked + "0\r\nX-Trailer: t\r\n\r\n"));
    RawClient::Reply reply = client.read();
    ASSERT_EQ(reply.status, 200) << reply.head;
    EXPECT_EQ(kit.decode(reply.body)->getItemIntValue("code", -1), 0) << reply.body;

    // Headers only. The server must answer with an interim 100 before the body is sent on the same
    // connection.
    ASSERT_TRUE(client.send("POST /game HTTP/1.1\r\n" + kHost + "Expect: 100-continue\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n"));
    EXPECT_EQ(client.read().status, 100);
    ASSERT_TRUE(client.send(body));
    reply = client.read();
    ASSERT_EQ(reply.status, 200) << reply.head;
    EXPECT_EQ(kit.decode(reply.body)->getItemIntValue("code", -1), 0) << reply.body;
    // The log line names the route, then module/action and the uid, so a signed request that
    // arrived in chunks was decoded as a game call.
    EXPECT_NE(lastLogLine().find("POST /game task/get_dailytask uid="), std::string::npos) << lastLogLine();
}

// Requests sent together are answered in order on the connection; one
// sent after the connection went idle is answered too; HEAD has the
// length and no body; an HTTP/1.0 request without keep-alive ends it.
TEST_F(ServerHttp, OneConnectionCarriesRequestsInOrder) {
    RawClient client(kit.port);
    const std::string get = "GET /content/version.json HTTP/1.1\r\n" + kHost + "\r\n";
    const std::string missing = "GET /content/res/none.png HTTP/1.1\r\n" + kHost + "\r\n";
    // Three requests in one write, with an empty line before the third. The server must ignore a
    // blank line in front of a request line and answer nothing for it.
    ASSERT_TRUE(client.send(get + missing + "\r\n" + get));
    const RawClient::Reply first = client.read();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(client.read().status, 404);
    // The third reply equals the first, so the replies came back in the order the requests were
    // sent.
    EXPECT_EQ(client.read().body, first.body);
    // Nothing is left unread: the blank line produced no extra reply.
    EXPECT_FALSE(client.replyWaiting());

    ASSERT_TRUE(client.send("HEAD /content/version.json HTTP/1.1\r\n" + kHost + "\r\n"));
    // Read as a reply to HEAD, whose Content-Length announces a body that is not sent.
    const RawClient::Reply head = client.read(true);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), std::to_string(first.body.size()));
    EXPECT_TRUE(head.body.empty());
    // An HTTP/1.0 request without a Host field or keep-alive; the server answers it and then
    // closes.
    ASSERT_TRUE(client.send("GET /content/version.json HTTP/1.0\r\n\r\n"));
    const RawClient::Reply last = client.read();
    EXPECT_EQ(last.status, 200);
    // Any body bytes sent after the HEAD reply would be read as this reply, so a match shows there
    // were none.
    EXPECT_EQ(last.body, first.body) << "the HEAD reply carried no body";
    EXPECT_EQ(last.header("Connection"), "close");
    EXPECT_TRUE(client.closedByServer());
}

// While the log sink holds a request's line, its reply has not been sent:
// a test that reads the log after its answer always finds the line.
TEST_F(ServerHttp, TheLogLineIsWrittenBeforeTheReply) {
    // The mutex, the condition variable and both flags are shared by the log hook, which runs on a
    // server thread, and this test thread.
    std::mutex m;
    std::condition_variable cv;
    bool inSink = false, release = false;
    // The hook stops only for the /serverlist request's line, holding the server thread inside the
    // sink until release is set.
    kit.logHook = [&](const std::string& line) {
        if (line.find("/serverlist") == std::string::npos) return;
        std::unique_lock<std::mutex> lock(m);
        inSink = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    RawClient client(kit.port);
    ASSERT_TRUE(client.send("GET /serverlist?name=alice HTTP/1.1\r\n" + kHost + "\r\n"));
    {
        std::unique_lock<std::mutex> lock(m);
        // The 30-second wait is a safety cap; it fails only if the line never reaches the sink.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return inSink; }));
    }
    // With the server thread held in the sink, no reply byte may have arrived yet.
    EXPECT_FALSE(client.replyWaiting());
    {
        // release is set under the lock, so the hook's wait cannot miss it between checking and
        // sleeping.
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    EXPECT_EQ(client.read().status, 200);
    // The hook captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    kit.logHook = nullptr;
}

}  // namespace
