// The tests' loopback server: stop() never hangs, whenever it comes.
#include <gtest/gtest.h>

#include "loopback_server.h"

namespace {

TEST(LoopbackServerTest, StopIsSafeBeforeStartRightAfterItAndTwice) {
    testsupport::LoopbackServer idle;
    idle.stop();   // never started

    // Stopping at once used to race the accept loop and hang the join.
    for (int i = 0; i < 50; ++i) {
        testsupport::LoopbackServer server;
        server.server().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("pong", "text/plain");
        });
        ASSERT_TRUE(server.start());
        if (i == 0) {
            httplib::Client client("127.0.0.1", server.port());
            auto reply = client.Get("/ping");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->body, "pong");
            EXPECT_EQ(server.url("/ping"), "http://127.0.0.1:" + std::to_string(server.port()) + "/ping");
        }
        server.stop();
        server.stop();
    }
}

}  // namespace
