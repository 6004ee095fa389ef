/*
 * Tests the HTTP client against loopback servers run inside the test program. Sent requests are
 * carried out on a worker, and their responses are queued until dispatchResponses runs on the main
 * thread, either called directly or from the director's scheduler, and calls each request's
 * target. sendBlocking runs one transfer on the calling thread and bypasses the queue. Recorder
 * copies each dispatched response into a Seen row, and the fixture builds requests aimed at it,
 * then tears down the client, the CA source and the director after each test. The cases cover
 * order, failures and their log lines, size limits, target lifetime, destroy mid-transfer, script
 * handlers, timeouts, waiting and TLS verification.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCHttpClient.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCScheduler.h"
#include "loopback_server.h"
#include "lua.hpp"
#include "test_support.h"
#include "tls_cert.h"
#include "tolua_fix.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

// A bound in seconds on every wait for the worker.
const double kBound = 20.0;   // generous: the worker is asked, never timed

// A copy of what one response carried, kept after the response itself is released.
struct Seen {
    std::string tag;
    bool succeed;
    int code;
    std::string body;
    std::string error;
};

class Recorder : public CCObject {
public:
    std::vector<Seen> seen;
    // The body is copied from the response's byte vector, so zero bytes survive.
    void onResponse(CCHttpClient*, CCHttpResponse* response) {
        const std::vector<char>* data = response->getResponseData();
        seen.push_back({response->getHttpRequest()->getTag(), response->isSucceed(), response->getResponseCode(),
                        std::string(data->begin(), data->end()), response->getErrorBuffer()});
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { recorder = new Recorder(); }
    // Resets the shared state each test may have touched: the client singleton, the CA file
    // source, the recorder and the director whose scheduler dispatches responses.
    void TearDown() override {
        CCHttpClient::destroyInstance();
        CCHttpClient::setCaFileSource(nullptr);
        recorder->release();
        CCDirector::purgeSharedDirector();
    }

    // The caller owns the returned reference; the target is the fixture's recorder.
    CCHttpRequest* makeRequest(const std::string& url, CCHttpRequest::HttpRequestType type, const char* tag) {
        auto* request = new CCHttpRequest();
        request->setUrl(url.c_str());
        request->setRequestType(type);
        request->setTag(tag);
        request->setResponseCallback(recorder, httpresponse_selector(Recorder::onResponse));
        return request;
    }
    // Drops the caller's reference right after send, so the request lives on through whatever the
    // client holds.
    void sendAndRelease(CCHttpRequest* request) {
        CCHttpClient::getInstance()->send(request);
        request->release();
    }
    // Waits for the worker, then dispatches on this (the main) thread.
    void deliver(size_t count) {
        // Fails the test unless count responses are queued within kBound seconds.
        ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(count, kBound));
        CCHttpClient::getInstance()->dispatchResponses();
    }

    testsupport::LogCapture log;
    Recorder* recorder = nullptr;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndAnswerInOrder) {
    testsupport::LoopbackServer server;
    std::string postBody, postType, postHeader;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        postBody = req.body;
        postType = req.get_header_value("Content-Type");
        postHeader = req.get_header_value("X-Probe");
        res.set_content("{\"ok\":1}", "application/json");
    });
    server.start();

    sendAndRelease(makeRequest(server.url("/hello"), CCHttpRequest::kHttpGet, "get"));
    CCHttpRequest* post = makeRequest(server.url("/form"), CCHttpRequest::kHttpPost, "post");
    // Built with an explicit length of 15, so the zero byte and "three" are part of the body.
    const std::string body = std::string("a=1&b=two\0three", 15);
    post->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    post->setHeaders({"X-Probe: yes"});
    sendAndRelease(post);
    deliver(2);

    // Responses are dispatched in send order: the GET first, then the POST.
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].tag, "get");
    EXPECT_TRUE(recorder->seen[0].succeed);
    EXPECT_EQ(recorder->seen[0].code, 200);
    EXPECT_EQ(recorder->seen[0].body, "hi");
    EXPECT_EQ(recorder->seen[1].tag, "post");
    EXPECT_EQ(recorder->seen[1].body, "{\"ok\":1}");
    EXPECT_EQ(postBody, body);   // whole body, zero byte included
    // Without a type set by the request, the POST body goes out as form-urlencoded.
    EXPECT_EQ(postType, "application/x-www-form-urlencoded");
    EXPECT_EQ(postHeader, "yes");
}

TEST_F(HttpClientTest, FailedTransfersEndCleanly) {
    testsupport::LoopbackServer server;
    server.server().Get("/boom", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    // Announces 100 bytes, sends 10, then hangs up.
    server.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // The provider returns false after 10 of the 100 announced bytes. The status line arrives,
        // but the body ends short.
        res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("{\"code\":0,", 10);
            return false;
        });
    });
    server.start();
    // A port where nothing listens, so the connection is refused and no status code arrives (0).
    testsupport::RefusingPort refusing;
    const int refusedPort = refusing.port();

    struct Row {
        const char* tag;
        std::string url;
        int code;
    } rows[] = {
        {"status 500", server.url("/boom") + "?token=t0ken-9", 500},
        {"cut", server.url("/cut"), 200},
        {"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/", 0},
    };
    for (const Row& row : rows) sendAndRelease(makeRequest(row.url, CCHttpRequest::kHttpGet, row.tag));
    deliver(3);

    ASSERT_EQ(recorder->seen.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].tag);
        EXPECT_EQ(recorder->seen[i].tag, rows[i].tag);
        EXPECT_FALSE(recorder->seen[i].succeed);
        EXPECT_EQ(recorder->seen[i].code, rows[i].code);
        // Each failed transfer fills the error buffer.
        EXPECT_FALSE(recorder->seen[i].error.empty());
    }
    EXPECT_EQ(recorder->seen[0].body, "broken");
    // One line each; a query (it may carry a token) is not logged.
    EXPECT_EQ(log.count(" failed: "), 3u);
    EXPECT_TRUE(log.contains("HTTP " + server.url("/boom") + " failed: HTTP status 500"));
    EXPECT_FALSE(log.contains("t0ken-9"));
}

// A server that streams far more than any limit: the reply is cut off at
// the limit, the client holds no more than that, and the server sees the
// connection end long before its 300 MB are out.
TEST_F(HttpClientTest, RepliesPastTheSizeLimitEndAsADroppedConnection) {
    // 300 MiB, sent in 64 KiB chunks.
    const size_t kFlood = 300u << 20;
    std::atomic<size_t> sent{0};
    testsupport::LoopbackServer server;
    // Writes one chunk per call and counts the bytes sent. It stops when sink.write fails, which
    // happens once the client has dropped the connection.
    auto provide = [&sent, kFlood](size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(65536, 'x');
        if (offset >= kFlood) {
            sink.done();
            return true;
        }
        if (!sink.write(chunk.data(), chunk.size())) return false;
        sent += chunk.size();
        return true;
    };
    server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", provide);
    });
    server.server().Get("/declared", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kFlood, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    });
    server.start();

    struct Row {
        const char* tag;
        const char* path;
        // 0 means the request keeps kDefaultResponseSizeLimit.
        size_t limit;   // 0: the default
        bool blocking;
    } rows[] = {
        {"chunked, queued", "/chunked", 1u << 20, false},
        {"declared length, queued", "/declared", 0, false},
        {"chunked, blocking", "/chunked", 0, true},
        {"declared length, blocking", "/declared", 1u << 20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // The limit the checks below expect: the row's own value, or the default.
        const size_t limit = row.limit ? row.limit : CCHttpRequest::kDefaultResponseSizeLimit;
        CCHttpRequest* request = makeRequest(server.url(row.path), CCHttpRequest::kHttpGet, row.tag);
        if (row.limit) request->setResponseSizeLimit(row.limit);
        CCHttpResponse* response = nullptr;
        if (row.blocking) {
            // Waits up to 60000 ms on this thread and returns the response directly.
            response = CCHttpClient::sendBlocking(request, 60000);
            request->release();
        } else {
            recorder->seen.clear();
            sendAndRelease(request);
            deliver(1);
            ASSERT_EQ(recorder->seen.size(), 1u);
        }
        // Puts the blocking result into the same shape as a dispatched one, so both kinds are
        // checked alike.
        const Seen seen = row.blocking ? Seen{row.tag, response->isSucceed(), response->getResponseCode(),
                                              std::string(response->getResponseData()->begin(),
                                                          response->getResponseData()->end()),
                                              response->getErrorBuffer()}
                                       : recorder->seen[0];
        if (response) response->release();
        EXPECT_FALSE(seen.succeed);
        EXPECT_EQ(seen.code, 200);   // the status came; the body broke off, as when the server hangs up
        // The kept body lies between half the limit and the limit; with a 1 MiB limit that is more
        // than 524288 bytes and at most 1048576.
        EXPECT_LE(seen.body.size(), limit);
        EXPECT_GT(seen.body.size(), limit / 2);
        // The error gives the limit in bytes, e.g. "reply larger than 1048576 bytes; transfer
        // ended" for 1 MiB.
        EXPECT_EQ(seen.error, "reply larger than " + std::to_string(limit) + " bytes; transfer ended");
    }
    // Joins the server thread, so every handler has returned before the byte count is read.
    server.stop();   // every handler has seen its connection end
    // 1.2 GB were offered; what went out is the limits plus what the
    // loopback socket buffers took.
    EXPECT_LT(sent.load(), size_t(64) << 20) << "the server kept streaming";
}

TEST_F(HttpClientTest, ResponsesWaitForTheMainThreadDispatch) {
    testsupport::LoopbackServer server;
    server.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();

    sendAndRelease(makeRequest(server.url("/x"), CCHttpRequest::kHttpGet, "x"));
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, kBound));
    // waitForResponses only waits for the queue; no target has been called yet.
    EXPECT_TRUE(recorder->seen.empty());   // nothing runs on the worker
    // A timer's first tick only starts its clock; the second one fires.
    for (int frame = 0; frame < 2; ++frame) CCDirector::sharedDirector()->getScheduler()->update(1.f / 60);
    // After two frames the director's scheduler has dispatched the response.
    ASSERT_EQ(recorder->seen.size(), 1u);
    EXPECT_EQ(recorder->seen[0].body, "x");
}

// A target that says when it dies.
class Watched : public Recorder {
public:
    // The flag outlives the object and is set by its destructor.
    explicit Watched(bool* dead) : m_dead(dead) {}
    ~Watched() override { *m_dead = true; }

private:
    bool* m_dead;
};

TEST_F(HttpClientTest, TargetStaysAliveUntilItsResponseIsDispatched) {
    testsupport::LoopbackServer server;
    server.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();

    bool dead = false;
    auto* lonely = new Watched(&dead);
    auto* request = new CCHttpRequest();
    request->setUrl(server.url("/x").c_str());
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setResponseCallback(lonely, httpresponse_selector(Recorder::onResponse));
    CCHttpClient::getInstance()->send(request);
    request->release();
    lonely->release();   // the request still holds it
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, kBound));
    EXPECT_FALSE(dead);
    // dispatchResponses answers how many responses it delivered.
    EXPECT_EQ(CCHttpClient::getInstance()->dispatchResponses(), 1);
    EXPECT_TRUE(dead);   // request and response let go of it
}

TEST_F(HttpClientTest, DestroyStopsATransferInFlightWithoutCallingBack) {
    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool arrived = false, released = false;
    // The handler announces its arrival, then holds the reply until the test releases it or 60
    // seconds pass.
    server.server().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex);
        arrived = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_content("late", "text/plain");
    });
    server.start();

    sendAndRelease(makeRequest(server.url("/hang"), CCHttpRequest::kHttpGet, "hang"));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the request has reached the server, so the destroy happens mid-transfer.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return arrived; }));
    }
    CCHttpClient::destroyInstance();   // must not wait for the server
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Releasing the handler lets the server thread finish so the server can stop.
        released = true;
    }
    cv.notify_all();
    // The destroyed transfer called no target.
    EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(HttpClientTest, ScriptHandlerHearsTheBodyAfterTheTarget) {
    testsupport::LoopbackServer server;
    server.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("body", "text/plain"); });
    server.start();
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    ASSERT_EQ(luaL_dostring(L, "return function(text) HEARD = text end"), 0);
    // The handler id that the request's script handler will call.
    const int handler = toluafix_ref_function(L, -1, 0);
    lua_settop(L, 0);

    CCHttpRequest* request = makeRequest(server.url("/x"), CCHttpRequest::kHttpGet, "script");
    // The request has both a target and a script handler; the script handler receives the body
    // text.
    request->setScriptHandler(handler);
    sendAndRelease(request);
    deliver(1);
    // The target was still called once alongside the script handler.
    EXPECT_EQ(recorder->seen.size(), 1u);
    lua_getglobal(L, "HEARD");
    EXPECT_STREQ(lua_tostring(L, -1), "body");
    lua_settop(L, 0);
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

// A server that never answers: the transfer limit set before the send ends
// the request (after its one second), as a failure; the server still hangs.
TEST_F(HttpClientTest, TimeoutSettingsApplyToLaterRequests) {
    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    server.server().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_content("late", "text/plain");
    });
    server.start();
    CCHttpClient* client = CCHttpClient::getInstance();
    // The default read timeout is 60; setting 1 before the send applies to this request.
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    client->setTimeoutForRead(1);
    sendAndRelease(makeRequest(server.url("/hang"), CCHttpRequest::kHttpGet, "hang"));
    deliver(1);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The server still held the reply when the failure was dispatched, so the timeout alone
        // ended the transfer.
        EXPECT_FALSE(released);
        released = true;
    }
    cv.notify_all();
    ASSERT_EQ(recorder->seen.size(), 1u);
    EXPECT_FALSE(recorder->seen[0].succeed);
    EXPECT_NE(recorder->seen[0].error.find("Timeout was reached"), std::string::npos) << recorder->seen[0].error;
}

// Waiting for the worker to answer everything sent: not while the server
// holds a reply, at once when it lets go (tests step frames this way).
TEST_F(HttpClientTest, WaitingUntilEverySentRequestIsAnswered) {
    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_content("held", "text/plain");
    });
    server.server().Get("/now", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("now", "text/plain");
    });
    server.start();
    CCHttpClient* client = CCHttpClient::getInstance();
    // With nothing sent, even a zero wait succeeds.
    EXPECT_TRUE(client->waitUntilAnswered(0)) << "nothing sent";
    sendAndRelease(makeRequest(server.url("/now"), CCHttpRequest::kHttpGet, "now"));
    sendAndRelease(makeRequest(server.url("/hold"), CCHttpRequest::kHttpGet, "hold"));
    // 0.05 seconds is not enough while /hold is held.
    EXPECT_FALSE(client->waitUntilAnswered(0.05)) << "the server holds the second reply";
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    cv.notify_all();
    ASSERT_TRUE(client->waitUntilAnswered(kBound));
    EXPECT_EQ(2, client->dispatchResponses());
    ASSERT_EQ(recorder->seen.size(), 2u);
    // Send order is kept: "now" first, "held" second.
    EXPECT_EQ(recorder->seen[1].body, "held");
}

// --- blocking sends ----------------------------------------------------------------

TEST_F(HttpClientTest, BlockingSendAnswersOnTheCallingThreadWithTheSameResults) {
    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    server.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "text/plain");
    });
    server.server().Get("/boom", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.server().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_content("late", "text/plain");
    });
    server.start();
    testsupport::RefusingPort refusing;
    const int refusedPort = refusing.port();

    struct Row {
        const char* tag;
        std::string url;
        CCHttpRequest::HttpRequestType type;
        long limitMs;
        bool succeed;
        int code;
        const char* body;
        const char* errorStart;
    } rows[] = {
        {"get", server.url("/hello"), CCHttpRequest::kHttpGet, 10000, true, 200, "hi", ""},
        {"post", server.url("/echo"), CCHttpRequest::kHttpPost, 10000, true, 200, "a=1&b=2", ""},
        {"status 500", server.url("/boom"), CCHttpRequest::kHttpGet, 10000, false, 500, "broken", "HTTP status 500"},
        {"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/", CCHttpRequest::kHttpGet, 10000, false,
         0, "", "Couldn't connect"},
        {"out of time", server.url("/hang"), CCHttpRequest::kHttpGet, 150, false, 0, "", "Timeout"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        CCHttpRequest* request = makeRequest(row.url, row.type, row.tag);
        // Request data is set on every row; only the echo row's body shows it.
        request->setRequestData("a=1&b=2", 7);
        CCHttpResponse* response = CCHttpClient::sendBlocking(request, row.limitMs);
        request->release();
        ASSERT_NE(response, nullptr);
        const std::vector<char>* data = response->getResponseData();
        EXPECT_EQ(response->isSucceed(), row.succeed);
        EXPECT_EQ(response->getResponseCode(), row.code);
        EXPECT_EQ(std::string(data->begin(), data->end()), row.body);
        // An empty errorStart matches as a prefix of any error text, including an empty one.
        EXPECT_EQ(std::string(response->getErrorBuffer()).rfind(row.errorStart, 0), 0u) << response->getErrorBuffer();
        response->release();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    cv.notify_all();
    EXPECT_TRUE(recorder->seen.empty());   // the target is not called back
    EXPECT_EQ(CCHttpClient::getInstance()->dispatchResponses(), 0);   // nothing went through the queue
}

// --- TLS -----------------------------------------------------------------------

TEST_F(HttpClientTest, TlsPeerIsVerifiedAgainstTheConfiguredAuthority) {
    testsupport::TempDir dir;
    const std::string cert = dir.path() + "/cert.pem", key = dir.path() + "/key.pem";
    // Writes a self-signed certificate and key, which serve both as the server's pair and as the
    // authority to trust.
    ASSERT_TRUE(testsupport::writeSelfSignedPair(cert, key));
    testsupport::LoopbackServer server(cert, key);
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sealed", "text/plain");
    });
    server.start();

    // Unknown authority: refused.
    sendAndRelease(makeRequest(server.url("/secure"), CCHttpRequest::kHttpGet, "untrusted"));
    deliver(1);
    // The test authority configured: accepted.
    CCHttpClient::setCaFileSource([cert] { return cert; });
    sendAndRelease(makeRequest(server.url("/secure"), CCHttpRequest::kHttpGet, "trusted"));
    deliver(1);

    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_FALSE(recorder->seen[0].succeed);
    EXPECT_TRUE(recorder->seen[1].succeed);
    EXPECT_EQ(recorder->seen[1].body, "sealed");

    // A blocking send verifies the same way, asking the same source.
    for (const std::string& caFile : {std::string(), cert}) {
        CCHttpClient::setCaFileSource([caFile] { return caFile; });
        CCHttpRequest* request = makeRequest(server.url("/secure"), CCHttpRequest::kHttpGet, "blocking");
        CCHttpResponse* response = CCHttpClient::sendBlocking(request, 10000);
        request->release();
        EXPECT_EQ(response->isSucceed(), !caFile.empty()) << caFile;
        response->release();
    }
    // No source installed: the system store, which knows no test authority.
    CCHttpClient::setCaFileSource(nullptr);
    // With no source installed, caFile() answers an empty path.
    EXPECT_EQ(CCHttpClient::caFile(), "");
}

}  // namespace
